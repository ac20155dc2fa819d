#pragma once
#include <SDL.h>

#include <vector>

#include "engine/Renderer.h"
#include "engine/World.h"

namespace Engine {
class ParticleEmitter;
class SkeletonAnimation;
struct UIDrawList;
struct UIDrawItem;
}

namespace Platform {

class SvgCache;
class TextCache;

// Turns the world's drawing data into SDL draw calls. Maps are from local
// units to screen pixels (y down).
class Painter {
public:
    Painter(SDL_Renderer* r, SvgCache& sprites, TextCache& texts) : r_(r), sprites_(sprites), texts_(texts) {}

    // Clears to the camera's background and prepares the world-to-screen map.
    void BeginFrame(Engine::World& world, Engine::Vec2 output);
    // The world's renderers and world-space canvases by layer and order, then
    // the screen-overlay canvases on top.
    void DrawWorld(Engine::World& world);

    // A sprite whose pivot sits at the local origin, `size` local units big
    // (nine-sliced when it has borders and is stretched).
    // Resized, rotated or mirrored draws use a raster made for them unless
    // `transient` (particles change every frame and would only churn the cache).
    void DrawSprite(const Engine::Sprite& sprite, const Engine::Affine& toScreen, Engine::Vec2 size, Engine::Color color, bool transient = false);
    // A textured quad of a local rectangle and a part of the texture (uv, v down).
    void DrawQuad(SDL_Texture* tex, const Engine::Affine& toScreen, Engine::Rect local, Engine::Rect uv, Engine::Color color);
    // Text centred vertically on the local origin, aligned horizontally; px is the screen size.
    void DrawText(const std::string& text, const Engine::Affine& toScreen, float px, bool bold, Engine::TextAlign align, Engine::Color color,
                  float outlinePx, Engine::Color outlineColor);

    const Engine::Affine& View() const { return view_; }
    float PixelsPerUnit() const { return ppu_; }

    void DrawUIList(const Engine::UIDrawList& list);

private:
    void DrawRenderer(Engine::Renderer& r);
    void DrawUIMesh(const Engine::UIDrawItem& item, const Engine::Affine& toScreen);
    void DrawUIText(const Engine::UIDrawItem& item, const Engine::Affine& toScreen, float unitsToPx);
    void DrawParticles(const Engine::ParticleEmitter& fx);
    void DrawSkeleton(const Engine::SkeletonAnimation& sk);

    SDL_Renderer* r_;
    SvgCache& sprites_;
    TextCache& texts_;
    Engine::Affine view_;
    float ppu_ = 50;
    Engine::Vec2 output_{};
    std::vector<Engine::Renderer*> sorted_;
};

}  // namespace Platform
