#pragma once
#include <chrono>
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

    // Prepares the world-to-screen map.
    void BeginFrame(Engine::World& world, Engine::Vec2 output);
    // The camera's background, the world's renderers and world-space canvases
    // by layer and order, then the screen-overlay canvases on top. False when
    // the frame keeps the last picture instead (see SetDeferWorldArt), which
    // it may only when `pictureUp` (the target still shows the last frame).
    bool DrawWorld(Engine::World& world, bool pictureUp = false);
    // Frames of a running window may leave new world art for the next frames;
    // a picture asked for (a screenshot) is drawn whole.
    //
    // They also make the most of an opaque screen over the whole window (a
    // loading screen): what it hides is not drawn, only its art made in the
    // background. When such a screen comes or goes, the last picture stays up
    // while art the new picture shows is still being made (at most the hold
    // limit), so the new picture's first frame makes no art of its own.
    void SetDeferWorldArt(bool defer) { deferWorldArt_ = defer; }
    void SetHoldLimit(std::chrono::milliseconds limit) { holdFor_ = limit; }
    // Whether the last frame showed everything it drew (nothing hid under a cover).
    bool Uncovered() const { return uncovered_; }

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
    struct Keyed;
    // Draws the sorted world and the overlays; what lies under overlay `cover`
    // (an index into ui; none: ui.size()) only has its art prepared. Returns
    // how many rasters what shows was missing (only counted while preparing).
    int DrawAll(const std::vector<Keyed>& keyed, const std::vector<Engine::UIDrawList>& ui, size_t cover);
    // The topmost overlay whose first item is opaque colour over the whole output; ui.size() when none.
    size_t CoverOf(const std::vector<Engine::UIDrawList>& ui) const;
    // Draws that change nothing and only ask for their art; `shown`: art for
    // the picture about to show, made first.
    void SetPreparing(bool preparing, bool shown = true);
    static constexpr double kPrepareTextMs = 2;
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
    Engine::Color background_;
    std::chrono::milliseconds holdFor_{300};
    bool holding_ = false;  // the last picture may stay up for the new one's art
    std::chrono::steady_clock::time_point holdSince_;
    bool covered_ = false;
    bool preparing_ = false;
    bool uncovered_ = true;
};

}  // namespace Platform
