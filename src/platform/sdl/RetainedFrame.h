#pragma once
#include <cstdint>
#include <vector>

#include "platform/sdl/Compositor.h"
#include "platform/sdl/DrawList.h"

namespace Platform {

// Draws each frame over the last one where they differ. A frame's draws are
// compared in order with the last frame's; a pixel is drawn again only where
// a draw came, went, changed or moved in the order, and no unchanged opaque
// draw above it hides that. A pixel comes out as a full redraw makes it,
// because the compositor's pixels do not depend on the clip.
class RetainedFrame {
public:
    // Draws the frame into the compositor's target and keeps its draws
    // (`frame` gets the last frame's, to be reused). The rectangles drawn are
    // what changed on the screen.
    const std::vector<PixelRect>& Draw(Compositor& out, DrawList& frame);
    // The target no longer holds the last frame (a new surface, a lost window).
    void Forget() { valid_ = false; }
    // Whether the last Draw drew the whole target, and what it drew.
    bool DrewWhole() const { return whole_; }
    const std::vector<PixelRect>& Changed() const { return rects_; }
    // The draws of the last frame drawn.
    const DrawList& Last() const { return last_; }
    // The frame drawn whole, from its background up, as if nothing were kept.
    static void DrawWhole(Compositor& out, const DrawList& frame);

private:
    void Damage(const PixelRect& r);
    void CollectRects(int w, int h);
    static void Paint(Compositor& out, const DrawList& frame, const std::vector<uint32_t>& covers, const PixelRect& r);

    DrawList last_;
    bool valid_ = false;
    bool whole_ = true;
    const uint32_t* target_ = nullptr;
    int pitch_ = 0;
    // Damage on a grid of tiles, then as rectangles.
    static constexpr int kTile = 16;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint8_t> tiles_;
    std::vector<PixelRect> rects_;
    // Scratch kept between frames so a frame allocates nothing.
    std::vector<std::pair<uint64_t, uint32_t>> byHash_;
    std::vector<uint8_t> oldMatched_, newMatched_;
    std::vector<uint32_t> matchOfNew_;  // old index of each matched new draw
    std::vector<uint32_t> covers_;      // new draws that hide what is under them
    struct Occluder {
        uint32_t oldIndex, newIndex;
        PixelRect cover;
    };
    std::vector<Occluder> occluders_;  // of those, the ones unchanged since the last frame
};

}  // namespace Platform
