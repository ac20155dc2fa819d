#pragma once
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/World.h"
#include "platform/sdl/Compositor.h"
#include "platform/sdl/DrawList.h"

namespace Engine {
class ParticleEmitter;
class SkeletonAnimation;
struct Sprite;
struct UIDrawList;
struct UIDrawItem;
}

namespace Platform {

class SvgCache;
class TextCache;

// Turns the world's drawing data into compositor draws, listed for the frame
// to be drawn from. Maps are from local units to screen pixels (y down).
class Painter {
public:
    Painter(DrawList& out, SvgCache& sprites, TextCache& texts) : out_(out), sprites_(sprites), texts_(texts) {}

    // Clears to the camera's background and prepares the world-to-screen map.
    void BeginFrame(Engine::World& world, Engine::Vec2 output);
    // The world's renderers and world-space canvases by layer and order, then
    // the screen-overlay canvases on top.
    void DrawWorld(Engine::World& world);
    // Frames of a running window may leave new world art for the next frames;
    // a picture asked for (a screenshot) is drawn whole.
    void SetDeferWorldArt(bool defer) { deferWorldArt_ = defer; }

    // How a sprite lands on the pixel grid.
    enum class Placement {
        Snapped,   // a still picture: whole pixels, so an unrotated one copies pixel for pixel
        Exact,     // a part of something larger (a skeleton): where the map puts it, so parts keep their places
        Transient  // changes every frame (particles): exact, and no raster made for its size
    };
    // A sprite whose pivot sits at the local origin, `size` local units big
    // (nine-sliced when it has borders and is stretched).
    void DrawSprite(const Engine::Sprite& sprite, const Engine::Affine& toScreen, Engine::Vec2 size, Engine::Color color,
                    Placement placement = Placement::Snapped);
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
    void DrawSliced(const Engine::Sprite& s, const Engine::Affine& m, Engine::Vec2 size, Engine::Color color);

    DrawList& out_;
    SvgCache& sprites_;
    TextCache& texts_;
    Engine::Affine view_;
    float ppu_ = 50;
    Engine::Vec2 output_{};
    std::vector<Engine::Renderer*> sorted_;
    bool deferWorldArt_ = false;
};

}  // namespace Platform
