#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "platform/sdl/Compositor.h"

namespace Platform {

// One frame's draws, kept instead of drawn, so the frame can be compared
// with the last one and only what changed drawn again. Takes the calls the
// compositor takes; each draw remembers the pixels it may change.
class DrawList {
public:
    struct Op {
        // What decides the draw's pixels, compared byte for byte: zeroed
        // before it is filled, so padding compares equal too.
        struct Key {
            uint64_t image;  // the picture's id
            Engine::Affine map;
            Engine::Color tint;
            PixelRect within, clip, reach;
            Engine::Vec2 triangle[3];
            Engine::Rect texels;
            uint8_t edge, hasWithin, hasTriangle, hasTexels;
        };
        Key key;
        uint64_t hash;
        const Image* image;  // valid for this frame only
        PixelRect cover;     // pixels it leaves opaque whatever was under them (often none)
        bool operator==(const Op& o) const;
    };

    void Reset(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // While discarding, draws are not kept (what they would draw is hidden).
    void SetDiscarding(bool discarding) { discarding_ = discarding; }
    bool Discarding() const { return discarding_; }

    void SetClip(const PixelRect& clip) { clip_ = clip.Intersect({0, 0, w_, h_}); }
    void ResetClip() { clip_ = {0, 0, w_, h_}; }
    // The whole frame's background, drawn before the first draw (opaque black
    // unless set: a frame whose first draw covers everything sets none).
    void Clear(Engine::Color c) {
        if (!discarding_) background_ = Compositor::Premultiply({c.r, c.g, c.b, 1});
    }
    void FillRect(const PixelRect& r, Engine::Color c);
    void DrawImage(const Image& image, const Engine::Affine& texToScreen, Engine::Color tint, Compositor::Edge edge,
                   const Compositor::Limits& limits = {});
    void FillTriangle(const Engine::Vec2* triangle, Engine::Color c);

    uint32_t Background() const { return background_; }
    const std::vector<Op>& Ops() const { return ops_; }
    // Draws op's pixels that lie inside `within`.
    static void Replay(Compositor& out, const Op& op, const PixelRect& within);

private:
    int w_ = 0, h_ = 0;
    PixelRect clip_;
    uint32_t background_ = 0xff000000u;
    bool discarding_ = false;
    std::vector<Op> ops_;
};

}  // namespace Platform
