#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace Platform {

// A new number for each picture made, never reused: a frame's draws name
// their pictures by it when compared with the last frame's.
uint64_t NextImageId();

// A picture in memory: premultiplied ARGB, one uint32_t (0xAARRGGBB) a pixel,
// rows top to bottom. Whoever fills its pixels measures its content after,
// which gives it a new id; pixels never change behind a drawn picture's id.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // The texels that are not transparent, x0 ≤ x < x1, y0 ≤ y < y1; draws skip
    // the rest. Unmeasured (x1 < 0): the whole image.
    int contentX0 = 0, contentY0 = 0, contentX1 = -1, contentY1 = -1;
    uint64_t id = NextImageId();
    size_t Bytes() const { return px.size() * sizeof(uint32_t); }
    void MeasureContent();
};

// Whole-pixel rectangle on the target: x0 ≤ x < x1, y0 ≤ y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// What a draw may cover besides the clip, each optional: a whole-pixel
// rectangle; a triangle of target points; a rectangle of image pixels. A
// pixel is inside a triangle or image rectangle when its centre is, with
// shared edges given to one side only.
struct DrawLimits {
    const PixelRect* within = nullptr;
    const Engine::Vec2* triangle = nullptr;
    const Engine::Rect* texels = nullptr;
};

// Draws images into a 32-bit ARGB target with our own sampling, so every
// path (scaled, rotated, skewed, mirrored, part of a mesh) is filtered the
// same way and nothing depends on what the SDL renderer in use does.
//
// Images are sampled bilinearly at the exact sub-pixel position. A whole
// image's edge fades over one texel (texels outside it are transparent), so
// rotated edges are smooth; a slice of an image cut by a whole-pixel
// rectangle extends its edge texels instead, so neighbouring slices meet
// without a seam. Blending is premultiplied "over", so half-transparent
// edges never darken what lies under them.
class Compositor {
public:
    enum class Edge { Soft, Clamp };

    void SetTarget(uint32_t* pixels, int w, int h, int pitchPixels);
    int Width() const { return w_; }
    int Height() const { return h_; }
    const uint32_t* Pixels() const { return px_; }
    int Pitch() const { return pitch_; }
    // Later draws stay inside this rectangle (clipped to the target).
    void SetClip(const PixelRect& clip);
    void ResetClip() { clip_ = {0, 0, w_, h_}; }
    const PixelRect& Clip() const { return clip_; }

    // While discarding, draws change nothing (what they would draw is hidden).
    void SetDiscarding(bool discarding) { discarding_ = discarding; }
    bool Discarding() const { return discarding_; }

    void Clear(Engine::Color c);
    void FillRect(const PixelRect& r, Engine::Color c);
    using Limits = DrawLimits;
    // texToScreen maps image pixel space ((0, 0) the top-left corner of the
    // image, y down) to target pixels.
    void DrawImage(const Image& image, const Engine::Affine& texToScreen, Engine::Color tint, Edge edge, const Limits& limits = {});
    // The pixels such a draw may change inside `clip`; empty when none. What
    // a draw puts in a pixel does not depend on the clip, so a picture can be
    // redrawn in parts.
    static PixelRect Reach(const Image& image, const Engine::Affine& texToScreen, Engine::Color tint, Edge edge, const Limits& limits,
                           const PixelRect& clip);
    // A solid colour over a triangle of target points.
    void FillTriangle(const Engine::Vec2* triangle, Engine::Color c);

    // Premultiplied 0xAARRGGBB of a straight-alpha colour.
    static uint32_t Premultiply(Engine::Color c);
    // The 1×1 white picture solid triangles are drawn with.
    static const Image& White();

private:
    uint32_t* px_ = nullptr;
    int w_ = 0, h_ = 0, pitch_ = 0;
    PixelRect clip_;
    bool discarding_ = false;
};

}  // namespace Platform
