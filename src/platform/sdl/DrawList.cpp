/*
 * Turns fill and image calls into a list of ops and later plays single ops back into a Compositor.
 * Each accepted call works out the pixels it can reach under the current clip, packs its inputs
 * into a zeroed key and hashes that; calls that reach nothing leave no op. Reset comes first,
 * since the clip is cut to the frame size it sets. Ops keep call order, and blending depends on
 * it, so replay has to follow it too.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Platform {

using Engine::Affine;
using Engine::Color;
using Engine::Vec2;

namespace {

enum : uint8_t { kFill = 2 };  // edge value of a plain fill (the compositor's edges are 0 and 1)

uint64_t HashBytes(const void* data, size_t n) {
    // FNV-1a, a word at a time.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    // Multiplication carries differences only towards higher bits, so the top bits are folded back
    // into the low ones.
    return h ^ (h >> 29);
}

// Whether every texel a clamped, axis-aligned draw samples for the pixels of
// `r` is opaque: then, untinted, it leaves those pixels opaque.
bool OpaqueUnder(const Image& img, const Affine& m, const PixelRect& r) {
    // Rotated or skewed maps simply count as not opaque; a zero scale would divide by zero below.
    if (std::abs(m.b) > 1e-6f || std::abs(m.c) > 1e-6f || m.a == 0 || m.d == 0) return false;
    // Pixel centres of r back to texels, then the bilinear taps around them.
    float u0 = (r.x0 + 0.5f - m.tx) / m.a, u1 = (r.x1 - 0.5f - m.tx) / m.a;
    float v0 = (r.y0 + 0.5f - m.ty) / m.d, v1 = (r.y1 - 0.5f - m.ty) / m.d;
    // Min and max handle mirrored maps, where u0 > u1. The extra texel each side allows for
    // rounding: at scale 2 with tx 0, pixels 10 to 19 sample texels 4 to 10, and 3 to 11 are
    // checked. Clamping matches the draw, which repeats edge texels.
    int x0 = std::clamp(static_cast<int>(std::floor(std::min(u0, u1) - 0.5f)) - 1, 0, img.w - 1);
    int x1 = std::clamp(static_cast<int>(std::ceil(std::max(u0, u1) - 0.5f)) + 1, 0, img.w - 1);
    int y0 = std::clamp(static_cast<int>(std::floor(std::min(v0, v1) - 0.5f)) - 1, 0, img.h - 1);
    int y1 = std::clamp(static_cast<int>(std::ceil(std::max(v0, v1) - 0.5f)) + 1, 0, img.h - 1);
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* row = img.px.data() + static_cast<size_t>(y) * img.w;
        for (int x = x0; x <= x1; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// These tolerances must equal those of the compositor's whole-pixel copy, or DrawImage below would
// expect a different path from the one that runs.
bool Unit(float v) { return std::abs(std::abs(v) - 1) < 1e-4f; }
bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

}  // namespace

// The key's bytes up to its last field: what follows is padding, which copies need not keep.
constexpr size_t kKeyBytes = offsetof(DrawList::Op::Key, hasTexels) + 1;

// The hash only rejects quickly; the byte comparison decides, so a collision cannot make two
// different draws equal.
bool DrawList::Op::operator==(const Op& o) const { return hash == o.hash && std::memcmp(&key, &o.key, kKeyBytes) == 0; }

void DrawList::Reset(int width, int height) {
    w_ = width;
    h_ = height;
    background_ = 0xff000000u;
    ops_.clear();
    ResetClip();
}

void DrawList::FillRect(const PixelRect& r, Color c) {
    if (discarding_) return;
    PixelRect reach = r.Intersect(clip_);
    if (reach.Empty() || (Compositor::Premultiply(c) >> 24) == 0) return;
    Op op;
    std::memset(static_cast<void*>(&op.key), 0, sizeof op.key);
    op.key.tint = c;
    op.key.within = r;
    op.key.clip = clip_;
    op.key.reach = reach;
    op.key.edge = kFill;
    op.hash = HashBytes(&op.key, kKeyBytes);
    op.image = nullptr;
    // Full alpha premultiplies to 255, which replaces the target pixel instead of blending.
    op.cover = c.a >= 1 ? reach : PixelRect{};
    ops_.push_back(op);
}

void DrawList::DrawImage(const Image& image, const Affine& m, Color tint, Compositor::Edge edge, const Compositor::Limits& limits) {
    if (discarding_) return;
    PixelRect reach = Compositor::Reach(image, m, tint, edge, limits, clip_);
    if (reach.Empty()) return;
    Op op;
    std::memset(static_cast<void*>(&op.key), 0, sizeof op.key);
    op.key.image = image.id;
    op.key.map = m;
    op.key.tint = tint;
    op.key.clip = clip_;
    op.key.reach = reach;
    op.key.edge = static_cast<uint8_t>(edge);
    if (limits.within) {
        op.key.hasWithin = 1;
        op.key.within = *limits.within;
    }
    if (limits.triangle) {
        // The points are copied because the limits hold only pointers to the caller's data.
        op.key.hasTriangle = 1;
        std::copy(limits.triangle, limits.triangle + 3, op.key.triangle);
    }
    if (limits.texels) {
        op.key.hasTexels = 1;
        op.key.texels = *limits.texels;
    }
    op.hash = HashBytes(&op.key, kKeyBytes);
    op.image = &image;
    op.cover = {};
    // A large clamped piece (a panel's middle): worth knowing whether it hides what is under it.
    constexpr int kWorthChecking = 64 * 64;
    if (edge == Compositor::Edge::Clamp && !limits.triangle && !limits.texels && tint.a >= 1 &&
        (reach.x1 - reach.x0) * (reach.y1 - reach.y0) >= kWorthChecking) {
        PixelRect covered = reach;
        if (Unit(m.a) && Unit(m.d) && std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f && Whole(m.tx) && Whole(m.ty)) {
            // Copied pixel for pixel: only the image's own rectangle is drawn.
            int tx = static_cast<int>(std::lround(m.tx)), ty = static_cast<int>(std::lround(m.ty));
            PixelRect placed{m.a > 0 ? tx : tx - image.w, m.d > 0 ? ty : ty - image.h, m.a > 0 ? tx + image.w : tx, m.d > 0 ? ty + image.h : ty};
            // OpaqueUnder clamps to the image, so pixels beyond it, which the copy leaves alone,
            // would otherwise pass as covered. Mirrored with tx 50 and width 20, the image
            // occupies columns 30 to 49.
            covered = covered.Intersect(placed);
        }
        if (!covered.Empty() && OpaqueUnder(image, m, covered)) op.cover = covered;
    }
    ops_.push_back(op);
}

void DrawList::FillTriangle(const Vec2* triangle, Color c) {
    Compositor::Limits limits;
    limits.triangle = triangle;
    // White is one static image with a constant id, so an unchanged triangle gives an equal key in
    // the next frame.
    DrawImage(Compositor::White(), Affine{}, c, Compositor::Edge::Clamp, limits);
}

void DrawList::Replay(Compositor& out, const Op& op, const PixelRect& within) {
    // Narrowing the clip, not the draw's own geometry, keeps each pixel's value the same when a
    // frame is replayed in parts. The target's clip stays changed afterwards.
    PixelRect clip = op.key.clip.Intersect(within);
    if (clip.Intersect(op.key.reach).Empty()) return;
    out.SetClip(clip);
    if (op.key.edge == kFill) {
        out.FillRect(op.key.within, op.key.tint);
        return;
    }
    Compositor::Limits limits;
    if (op.key.hasWithin) limits.within = &op.key.within;
    if (op.key.hasTriangle) limits.triangle = op.key.triangle;
    if (op.key.hasTexels) limits.texels = &op.key.texels;
    out.DrawImage(*op.image, op.key.map, op.key.tint, static_cast<Compositor::Edge>(op.key.edge), limits);
}

}  // namespace Platform
