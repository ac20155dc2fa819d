#include "platform/sdl/Compositor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Platform {

using Engine::Affine;
using Engine::Color;
using Engine::Vec2;

namespace {

// Multipliers 0..256 of a premultiplied tint: colour times alpha, and alpha.
struct Tint {
    uint32_t r, g, b, a;
    bool Identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};

uint32_t Unit(float v) { return static_cast<uint32_t>(std::lround(Engine::Clamp01(v) * 256)); }
Tint TintOf(Color c) { return {Unit(c.r * c.a), Unit(c.g * c.a), Unit(c.b * c.a), Unit(c.a)}; }

inline uint32_t Modulate(uint32_t s, const Tint& t) {
    uint32_t a = (s >> 24) * t.a >> 8, r = ((s >> 16) & 0xff) * t.r >> 8, g = ((s >> 8) & 0xff) * t.g >> 8, b = (s & 0xff) * t.b >> 8;
    return a << 24 | r << 16 | g << 8 | b;
}

// Premultiplied s over d.
inline void Over(uint32_t& d, uint32_t s) {
    uint32_t sa = s >> 24;
    if (sa == 0) return;  // premultiplied: no coverage, no colour
    if (sa == 255) {
        d = s;
        return;
    }
    uint32_t k = 256 - sa;
    uint32_t rb = ((d & 0x00ff00ffu) * k >> 8) & 0x00ff00ffu;
    uint32_t ag = (((d >> 8) & 0x00ff00ffu) * k) & 0xff00ff00u;
    d = s + (rb | ag);
}

// p·(256 − w) + q·w over 256, all four channels at once (w in 0..256).
inline uint32_t Lerp(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((p & 0x00ff00ffu) * iw + (q & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    uint32_t ag = (((p >> 8) & 0x00ff00ffu) * iw + ((q >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// The four texels around a sample, weighted by its position between them (0..255).
inline uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
#ifdef __SSE2__
    // Both columns at once in 16-bit lanes, then across.
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)), _mm_cvtsi32_si128(static_cast<int>(p10))), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)), _mm_cvtsi32_si128(static_cast<int>(p11))), zero);
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)), iwy = _mm_set1_epi16(static_cast<short>(256 - fy));
    __m128i cols = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iwy), _mm_mullo_epi16(bottom, wy)), 8);
    __m128i right = _mm_unpackhi_epi64(cols, cols);
    const __m128i wx = _mm_set1_epi16(static_cast<short>(fx)), iwx = _mm_set1_epi16(static_cast<short>(256 - fx));
    __m128i out = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(cols, iwx), _mm_mullo_epi16(right, wx)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
#else
    return Lerp(Lerp(p00, p10, fx), Lerp(p01, p11, fx), fy);
#endif
}

bool Invert(const Affine& m, Affine& inv) {
    double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    if (std::abs(det) < 1e-9) return false;
    double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    inv = {static_cast<float>(ia), static_cast<float>(ib), static_cast<float>(ic), static_cast<float>(id),
           static_cast<float>(-(ia * m.tx + ic * m.ty)), static_cast<float>(-(ib * m.tx + id * m.ty))};
    return true;
}

// Narrows [lo, hi) (pixel columns) to the columns whose centre x + 0.5 has
// k·(x + 0.5) + c inside (minV, maxV).
void Narrow(double k, double c, double minV, double maxV, double& lo, double& hi) {
    if (std::abs(k) < 1e-12) {
        if (c <= minV || c >= maxV) hi = lo;
        return;
    }
    double a = (minV - c) / k - 0.5, b = (maxV - c) / k - 0.5;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Narrows [x0, x1) to the columns whose centre has k·(x + 0.5) + c in [lo, hi):
// neighbours that share a bound share out its pixels, none twice, none left out.
void NarrowHalfOpen(double k, double c, double lo, double hi, int& x0, int& x1) {
    if (std::abs(k) < 1e-12) {
        if (c < lo || c >= hi) x1 = x0;
        return;
    }
    double a = (lo - c) / k - 0.5, b = (hi - c) / k - 0.5;
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    if (k > 0) {
        x0 = std::max(x0, clampInt(std::ceil(a)));
        x1 = std::min(x1, clampInt(std::ceil(b)));
    } else {
        x0 = std::max(x0, clampInt(std::floor(b) + 1));
        x1 = std::min(x1, clampInt(std::floor(a) + 1));
    }
}

struct RowArgs {
    uint32_t* row;
    int x0, x1;
    int32_t u, v, du, dv;  // 16.16 texel coordinates of the first pixel, less half a texel, and their steps
    const uint32_t* tex;
    int w, h;
    Tint tint;
};

// The four texels around (x, y)..(x + 1, y + 1) where they leave the image:
// transparent (soft) or the nearest edge texel.
template <bool kSoft>
[[gnu::noinline]] void EdgeTaps(const RowArgs& a, int x, int y, uint32_t* taps) {
    for (int k = 0; k < 4; ++k) {
        int tx = x + (k & 1), ty = y + (k >> 1);
        if (kSoft) {
            taps[k] = tx < 0 || ty < 0 || tx >= a.w || ty >= a.h ? 0 : a.tex[static_cast<size_t>(ty) * a.w + tx];
        } else {
            tx = std::clamp(tx, 0, a.w - 1);
            ty = std::clamp(ty, 0, a.h - 1);
            taps[k] = a.tex[static_cast<size_t>(ty) * a.w + tx];
        }
    }
}

// One row of a resampled draw, bilinear. Kept out of line: on its own the
// loop keeps everything in registers.
template <bool kSoft, bool kPlain>
[[gnu::noinline]] void SampleRow(const RowArgs& a) {
    uint32_t* row = a.row;
    const uint32_t* tex = a.tex;
    const int w = a.w, h = a.h;
    const Tint tint = a.tint;
    int32_t u = a.u, v = a.v;
    const int32_t du = a.du, dv = a.dv;
    for (int x = a.x0; x < a.x1; ++x, u += du, v += dv) {
        const int ix = u >> 16, iy = v >> 16;
        uint32_t p00, p10, p01, p11;
        if (static_cast<unsigned>(ix) < static_cast<unsigned>(w - 1) && static_cast<unsigned>(iy) < static_cast<unsigned>(h - 1)) {
            const uint32_t* t = tex + static_cast<size_t>(iy) * w + ix;
            p00 = t[0];
            p10 = t[1];
            p01 = t[w];
            p11 = t[w + 1];
        } else {
            uint32_t taps[4];
            EdgeTaps<kSoft>(a, ix, iy, taps);
            p00 = taps[0];
            p10 = taps[1];
            p01 = taps[2];
            p11 = taps[3];
        }
        // Flat-coloured art: most pixels lie wholly outside it or wholly inside one colour.
        if ((p00 | p10 | p01 | p11) == 0) continue;
        uint32_t s;
        if (p00 == p10 && p01 == p11 && p00 == p01) {
            s = p00;
        } else {
            const uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xff, fy = (static_cast<uint32_t>(v) >> 8) & 0xff;
            s = Bilinear(p00, p10, p01, p11, fx, fy);
            if (s == 0) continue;
        }
        Over(row[x], kPlain ? s : Modulate(s, tint));
    }
}

}  // namespace

uint64_t NextImageId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Image::MeasureContent() {
    id = NextImageId();  // new pixels: a picture no earlier frame drew
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.data() + static_cast<size_t>(y) * w;
        int first = 0;
        while (first < w && row[first] == 0) ++first;
        if (first == w) continue;
        int last = w;
        while (row[last - 1] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (x1 <= x0) x0 = y0 = x1 = y1 = 0;  // nothing to draw
    contentX0 = x0;
    contentY0 = y0;
    contentX1 = x1;
    contentY1 = y1;
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

uint32_t Compositor::Premultiply(Color c) {
    float a = Engine::Clamp01(c.a);
    auto ch = [&](float v) { return static_cast<uint32_t>(std::lround(Engine::Clamp01(v) * a * 255)); };
    return static_cast<uint32_t>(std::lround(a * 255)) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

void Compositor::SetTarget(uint32_t* pixels, int w, int h, int pitchPixels) {
    px_ = pixels;
    w_ = w;
    h_ = h;
    pitch_ = pitchPixels;
    ResetClip();
}

void Compositor::SetClip(const PixelRect& clip) { clip_ = clip.Intersect({0, 0, w_, h_}); }

void Compositor::Clear(Color c) {
    if (discarding_) return;
    uint32_t v = Premultiply({c.r, c.g, c.b, 1});
    for (int y = 0; y < h_; ++y) std::fill_n(px_ + static_cast<size_t>(y) * pitch_, w_, v);
}

void Compositor::FillRect(const PixelRect& r, Color c) {
    PixelRect a = r.Intersect(clip_);
    uint32_t s = Premultiply(c);
    if (discarding_ || a.Empty() || (s >> 24) == 0) return;
    for (int y = a.y0; y < a.y1; ++y) {
        uint32_t* row = px_ + static_cast<size_t>(y) * pitch_;
        for (int x = a.x0; x < a.x1; ++x) Over(row[x], s);
    }
}

namespace {

// What every draw of an image works out first: the inverse map, the tint,
// the content's texels and the target pixels it can reach, before any clip.
struct Prepared {
    Affine inv;
    Tint tint;
    float cx0, cy0, cx1, cy1;
    PixelRect area;
};

bool Prepare(const Image& img, const Affine& m, Color tintColor, Compositor::Edge edge, const DrawLimits& limits, Prepared& p) {
    const PixelRect* within = limits.within;
    const Vec2* tri = limits.triangle;
    if (img.w <= 0 || img.h <= 0 || tintColor.a <= 0) return false;
    if (!Invert(m, p.inv)) return false;
    p.tint = TintOf(tintColor);
    if (p.tint.a == 0) return false;

    // Soft edges: only the image's content (and a texel of fade around it) can show.
    const bool measured = img.contentX1 >= 0;
    p.cx0 = measured ? img.contentX0 : 0;
    p.cy0 = measured ? img.contentY0 : 0;
    p.cx1 = measured ? img.contentX1 : img.w;
    p.cy1 = measured ? img.contentY1 : img.h;
    if (edge == Compositor::Edge::Soft && (p.cx1 <= p.cx0 || p.cy1 <= p.cy0)) return false;

    // Rows the draw can reach: the image (and a texel of fade around it) through the map.
    constexpr int kFar = 100000000;
    PixelRect area{-kFar, -kFar, kFar, kFar};
    if (within) area = area.Intersect(*within);
    // A clamped image extends past its edges: only `within` and the triangle bound it.
    float minX = -1e8f, maxX = 1e8f, minY = -1e8f, maxY = 1e8f;
    if (edge == Compositor::Edge::Soft) {
        Vec2 corners[4] = {m.Apply({p.cx0 - 1, p.cy0 - 1}), m.Apply({p.cx1 + 1, p.cy0 - 1}), m.Apply({p.cx0 - 1, p.cy1 + 1}),
                           m.Apply({p.cx1 + 1, p.cy1 + 1})};
        minX = maxX = corners[0].x;
        minY = maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    }
    if (tri) {
        float tx0 = std::min({tri[0].x, tri[1].x, tri[2].x}), tx1 = std::max({tri[0].x, tri[1].x, tri[2].x});
        float ty0 = std::min({tri[0].y, tri[1].y, tri[2].y}), ty1 = std::max({tri[0].y, tri[1].y, tri[2].y});
        minX = std::max(minX, tx0);
        maxX = std::min(maxX, tx1);
        minY = std::max(minY, ty0);
        maxY = std::min(maxY, ty1);
    }
    if (!(maxX > minX && maxY > minY)) return false;
    auto lo = [](float v) { return static_cast<int>(std::max(-1e8f, std::floor(v))); };
    auto hi = [](float v) { return static_cast<int>(std::min(1e8f, std::ceil(v))); };
    p.area = area.Intersect({lo(minX), lo(minY), hi(maxX), hi(maxY)});
    return !p.area.Empty();
}

}  // namespace

const Image& Compositor::White() {
    static const Image white{1, 1, {0xffffffffu}};
    return white;
}

PixelRect Compositor::Reach(const Image& img, const Affine& m, Color tint, Edge edge, const Limits& limits, const PixelRect& clip) {
    Prepared p;
    if (!Prepare(img, m, tint, edge, limits, p)) return {};
    PixelRect r = p.area.Intersect(clip);
    return r.Empty() ? PixelRect{} : r;
}

void Compositor::DrawImage(const Image& img, const Affine& m, Color tintColor, Edge edge, const Limits& limits) {
    const Vec2* tri = limits.triangle;
    const Engine::Rect* region = limits.texels;
    Prepared prep;
    if (discarding_ || !Prepare(img, m, tintColor, edge, limits, prep)) return;
    const Affine& inv = prep.inv;
    const Tint tint = prep.tint;
    const bool plainTint = tint.Identity();
    const float cx0 = prep.cx0, cy0 = prep.cy0, cx1 = prep.cx1, cy1 = prep.cy1;
    // Texel steps are counted from a column the clip does not move, so a
    // pixel comes out the same however the picture is cut into parts.
    const int anchorX = std::clamp(prep.area.x0, -(1 << 24), 1 << 24);
    const PixelRect area = prep.area.Intersect(clip_);
    if (area.Empty()) return;

    // A copy at whole pixels, unscaled (mirrored or not): no filtering needed.
    auto unit = [](float v) { return std::abs(std::abs(v) - 1) < 1e-4f; };
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    if (!tri && !region && unit(m.a) && unit(m.d) && std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f && whole(m.tx) && whole(m.ty)) {
        const int sx = m.a > 0 ? 1 : -1, sy = m.d > 0 ? 1 : -1;
        const int tx = static_cast<int>(std::lround(m.tx)), ty = static_cast<int>(std::lround(m.ty));
        // Texel column of pixel x: x − tx, or tx − 1 − x mirrored.
        const int u0 = static_cast<int>(cx0), u1 = static_cast<int>(cx1), v0 = static_cast<int>(cy0), v1 = static_cast<int>(cy1);
        PixelRect r = area.Intersect(sx > 0 ? PixelRect{tx + u0, 0, tx + u1, h_} : PixelRect{tx - u1, 0, tx - u0, h_});
        r = r.Intersect(sy > 0 ? PixelRect{0, ty + v0, w_, ty + v1} : PixelRect{0, ty - v1, w_, ty - v0});
        for (int y = r.y0; y < r.y1; ++y) {
            uint32_t* row = px_ + static_cast<size_t>(y) * pitch_;
            const int v = sy > 0 ? y - ty : ty - 1 - y;
            const int u = sx > 0 ? r.x0 - tx : tx - 1 - r.x0;
            const uint32_t* src = img.px.data() + static_cast<size_t>(v) * img.w + u;
            for (int x = r.x0; x < r.x1; ++x, src += sx) Over(row[x], plainTint ? *src : Modulate(*src, tint));
        }
        return;
    }

    // Triangle edges as k·x + c ≥ 0 per row, oriented so the inside is positive.
    double ex[3] = {}, ey[3] = {}, ec[3] = {};
    if (tri) {
        double area2 = (static_cast<double>(tri[1].x) - tri[0].x) * (static_cast<double>(tri[2].y) - tri[0].y) -
                       (static_cast<double>(tri[2].x) - tri[0].x) * (static_cast<double>(tri[1].y) - tri[0].y);
        if (std::abs(area2) < 1e-9) return;
        double sign = area2 > 0 ? 1 : -1;
        for (int i = 0; i < 3; ++i) {
            const Vec2& p = tri[i];
            const Vec2& q = tri[(i + 1) % 3];
            // cross(q − p, x − p) ≥ 0
            ex[i] = -sign * (static_cast<double>(q.y) - p.y);
            ey[i] = sign * (static_cast<double>(q.x) - p.x);
            ec[i] = -(ex[i] * p.x + ey[i] * p.y);
        }
    }

    constexpr double kOne = 65536.0;
    const int64_t du = std::llround(inv.a * kOne), dv = std::llround(inv.b * kOne);
    constexpr double pad = 0.5;  // past this all four taps lie outside the content
    for (int y = area.y0; y < area.y1; ++y) {
        const double cy = y + 0.5;
        double lo = area.x0, hi = area.x1;
        const double cu = inv.c * cy + inv.tx, cv = inv.d * cy + inv.ty;
        if (edge == Edge::Soft) {
            Narrow(inv.a, cu, cx0 - pad, cx1 + pad, lo, hi);
            Narrow(inv.b, cv, cy0 - pad, cy1 + pad, lo, hi);
        }
        int x0 = std::max(area.x0, static_cast<int>(std::floor(std::max(lo, -1e8)))), x1 = std::min(area.x1, static_cast<int>(std::ceil(std::min(hi, 1e8))));
        if (tri)
            // Inside when ex·x + ey·y + ec ≥ 0 on the edges that face left or up, > 0 on
            // the others: triangles that share an edge share out its pixels.
            for (int i = 0; i < 3; ++i) {
                const double c = ey[i] * cy + ec[i];
                const bool inclusive = ex[i] > 0 || (ex[i] == 0 && ey[i] > 0);
                NarrowHalfOpen(ex[i], c, inclusive ? 0.0 : 1e-12, 1e300, x0, x1);
            }
        if (region) {
            NarrowHalfOpen(inv.a, cu, region->x, region->x + region->w, x0, x1);
            NarrowHalfOpen(inv.b, cv, region->y, region->y + region->h, x0, x1);
        }
        if (x1 <= x0) continue;
        // Texel coordinates of the first pixel's centre, less half a texel (bilinear taps).
        const double ua = inv.a * (anchorX + 0.5) + cu - 0.5, va = inv.b * (anchorX + 0.5) + cv - 0.5;
        const int64_t U = std::llround(ua * kOne) + du * (x0 - anchorX), V = std::llround(va * kOne) + dv * (x0 - anchorX);
        // The whole row's texel coordinates must fit the 16.16 steps (a map all but flat does not).
        const int64_t n = x1 - x0 - 1, limit = int64_t{1} << 30;
        if (std::max({std::abs(U), std::abs(V), std::abs(U + du * n), std::abs(V + dv * n)}) >= limit) continue;
        RowArgs args{px_ + static_cast<size_t>(y) * pitch_, x0, x1, static_cast<int32_t>(U), static_cast<int32_t>(V), static_cast<int32_t>(du),
                     static_cast<int32_t>(dv), img.px.data(), img.w, img.h, tint};
        if (edge == Edge::Soft) plainTint ? SampleRow<true, true>(args) : SampleRow<true, false>(args);
        else plainTint ? SampleRow<false, true>(args) : SampleRow<false, false>(args);
    }
}

void Compositor::FillTriangle(const Vec2* tri, Color c) {
    // Any map will do: clamped, a 1×1 white image is white everywhere.
    Limits limits;
    limits.triangle = tri;
    DrawImage(White(), Affine{}, c, Edge::Clamp, limits);
}

}  // namespace Platform
