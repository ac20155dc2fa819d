#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UIDraw.h"
#include "platform/sdl/SvgCache.h"
#include "platform/sdl/TextCache.h"

namespace Platform {

using namespace Engine;

namespace {

bool AxisAligned(const Affine& m) { return std::abs(m.b) < 1e-3f && std::abs(m.c) < 1e-3f; }

int Round(float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); }

// Image pixels (top-left origin, y down) of a w×h image → where the unit
// square (y down) goes through `unit`.
Affine FromImage(const Affine& unit, const Image& img) { return unit * Affine{1.0f / img.w, 0, 0, 1.0f / img.h, 0, 0}; }

// The map from a triangle's uv (0..1, v up) to screen points; false when its uv are degenerate.
bool UvToScreen(const UIVertex* v, const Vec2* p, Affine& out) {
    Vec2 a = v[0].uv, d1 = v[1].uv - a, d2 = v[2].uv - a;
    float det = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(det) < 1e-9f) return false;
    Vec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
    out.a = (e1.x * d2.y - e2.x * d1.y) / det;
    out.c = (e2.x * d1.x - e1.x * d2.x) / det;
    out.b = (e1.y * d2.y - e2.y * d1.y) / det;
    out.d = (e2.y * d1.x - e1.y * d2.x) / det;
    out.tx = p[0].x - out.a * a.x - out.c * a.y;
    out.ty = p[0].y - out.b * a.x - out.d * a.y;
    return true;
}

// uv (v up) of a w×h image's pixel space (y down).
Affine UvOfImage(const Image& img) { return {1.0f / img.w, 0, 0, -1.0f / img.h, 0, 1}; }

// A turned slice of an image (texels: its part of the image): where it was cut
// it shares its pixels with its neighbours by their centres; along the
// image's own edge it fades like a whole image, so a turned panel is smooth.
void DrawTurnedSlice(DrawList& out, const Image& img, const Affine& m, Color c, const Rect& texels) {
    constexpr float kFar = 1e6f, kEps = 1e-3f;
    float x0 = texels.x <= kEps ? -kFar : texels.x, y0 = texels.y <= kEps ? -kFar : texels.y;
    float x1 = texels.x + texels.w >= img.w - kEps ? kFar : texels.x + texels.w;
    float y1 = texels.y + texels.h >= img.h - kEps ? kFar : texels.y + texels.h;
    Rect region{x0, y0, x1 - x0, y1 - y0};
    Compositor::Limits limits;
    limits.texels = &region;
    out.DrawImage(img, m, c, Compositor::Edge::Soft, limits);
}

}  // namespace

void Painter::BeginFrame(World& world, Vec2 output) {
    output_ = output;
    Camera* cam = Camera::Main(world);
    float size = cam ? cam->orthographicSize : 9.6f;
    Vec2 centre = cam ? cam->transform().Position().xy() : Vec2{};
    background_ = cam ? cam->backgroundColor : RenderSettings::Of(world).background;
    ppu_ = output.y / (2 * std::max(size, 0.001f));
    view_ = {ppu_, 0, 0, -ppu_, output.x / 2 - centre.x * ppu_, output.y / 2 + centre.y * ppu_};
    sprites_.SetScale(ppu_ / kPixelsPerUnit);
    out_.Reset(static_cast<int>(output.x), static_cast<int>(output.y));
}

struct Painter::Keyed {
    RenderSettings::DrawKey key;
    Renderer* r;
    const UIDrawList* canvas;
};

size_t Painter::CoverOf(const std::vector<UIDrawList>& ui) const {
    for (size_t i = ui.size(); i-- > 0;) {
        const UIDrawList& list = ui[i];
        if (!list.overlay || list.items.empty()) continue;
        const UIDrawItem& first = list.items.front();
        if (first.kind != UIDrawItem::Kind::Mesh || first.sprite || first.color.a < 1 || first.triangles.empty()) continue;
        // Overlay units are window pixels, y up.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const UIVertex& v : first.triangles) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        // Two triangles of an axis-aligned rectangle over the whole output.
        if (first.triangles.size() == 6 && x0 <= 0.5f && y0 <= 0.5f && x1 >= output_.x - 0.5f && y1 >= output_.y - 0.5f) return i;
    }
    return ui.size();
}

bool Painter::DrawWorld(World& world, bool pictureUp) {
    auto& settings = RenderSettings::Of(world);
    sprites_.Collect();
    std::vector<UIDrawList> ui = BuildUIDrawLists(world);
    sorted_.assign(settings.Renderers().begin(), settings.Renderers().end());
    // A world-space canvas sorts with the renderers; at equal layer and order it goes on top.
    std::vector<Keyed> keyed;
    keyed.reserve(sorted_.size() + ui.size());
    for (Renderer* r : sorted_) keyed.push_back({settings.KeyOf(*r), r, nullptr});
    uint64_t canvasSerial = UINT64_MAX - ui.size();
    for (const UIDrawList& list : ui)
        if (!list.overlay) keyed.push_back({{settings.LayerIndex(list.sortingLayer), list.sortingOrder, canvasSerial++}, nullptr, &list});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    const size_t none = ui.size();
    const size_t cover = deferWorldArt_ ? CoverOf(ui) : none;
    if (!deferWorldArt_) {
        holding_ = false;  // a picture asked for is drawn whole, now
    } else {
        if ((cover != none) != covered_) {
            holding_ = pictureUp;
            holdSince_ = std::chrono::steady_clock::now();
        }
        covered_ = cover != none;
    }
    if (!pictureUp) holding_ = false;  // nothing to keep up (a resize dropped it)
    if (holding_) {
        // Everything is asked for without drawing; while what would show is
        // still being made, the last picture stays.
        SetPreparing(true);
        const int missing = DrawAll(keyed, ui, cover);
        SetPreparing(false);
        if (missing > 0 && std::chrono::steady_clock::now() - holdSince_ < holdFor_) {
            uncovered_ = false;
            return false;
        }
        holding_ = false;
    }
    uncovered_ = cover == none;
    if (uncovered_) out_.Clear(background_);
    DrawAll(keyed, ui, cover);
    return true;
}

void Painter::SetPreparing(bool preparing, bool shown) {
    preparing_ = preparing;
    out_.SetDiscarding(preparing);
    sprites_.SetPreparing(preparing, shown);
    texts_.LimitFrameTime(preparing ? kPrepareTextMs : -1);
}

int Painter::DrawAll(const std::vector<Keyed>& keyed, const std::vector<UIDrawList>& ui, size_t cover) {
    const bool covered = cover < ui.size();
    const bool preparing = preparing_;
    // Under a cover nothing shows: art is only asked for, and made in the background.
    if (covered) SetPreparing(true, false);
    // The shop's art may wait a frame; the interface over it never does.
    else sprites_.SetDeferring(deferWorldArt_);
    sprites_.SetWhole(!deferWorldArt_);
    sprites_.ResetUnready();
    texts_.ResetUnready();
    for (auto& k : keyed) {
        if (k.r) DrawRenderer(*k.r);
        else DrawUIList(*k.canvas);
    }
    sprites_.SetDeferring(false);
    for (size_t i = 0; i < ui.size(); ++i) {
        if (i == cover) {
            SetPreparing(preparing);
            // What the cover hides does not count.
            sprites_.ResetUnready();
            texts_.ResetUnready();
        }
        if (ui[i].overlay) DrawUIList(ui[i]);
    }
    SetPreparing(preparing);
    return sprites_.Unready() + texts_.Unready();
}

void Painter::DrawUIList(const UIDrawList& list) {
    // Overlay canvases are in window pixels with y up; world-space ones in world units.
    Affine toScreen = list.overlay ? Affine{1, 0, 0, -1, 0, output_.y} : view_;
    float unitsToPx = list.overlay ? 1.0f : ppu_;
    for (const UIDrawItem& item : list.items) {
        if (item.kind == UIDrawItem::Kind::Mesh) DrawUIMesh(item, toScreen);
        else DrawUIText(item, toScreen, unitsToPx);
    }
}

void Painter::DrawUIMesh(const UIDrawItem& item, const Affine& toScreen) {
    const auto& tris = item.triangles;
    if (tris.size() < 3 || item.color.a <= 0) return;
    std::vector<Vec2> p(tris.size());
    for (size_t k = 0; k < tris.size(); ++k) p[k] = toScreen.Apply(tris[k].position);

    // Pairs of triangles that make one piece of the image through one map
    // (a simple image, a slice, a fill, a skeleton's part) are drawn as that
    // piece; anything else (cut by a mask, a radial fill) triangle by triangle.
    struct Piece {
        size_t first;     // its first vertex
        bool pair;        // two triangles making a parallelogram, else one triangle
        Affine uvMap;     // uv → screen
        Rect uv;          // the uv rectangle a pair covers
    };
    std::vector<Piece> pieces;
    pieces.reserve(tris.size() / 3);
    size_t i = 0;
    while (i + 3 <= tris.size()) {
        Piece piece{i, false, {}, {}};
        bool mapped = UvToScreen(&tris[i], &p[i], piece.uvMap);
        if (mapped && i + 6 <= tris.size()) {
            float u0 = tris[i].uv.x, u1 = u0, v0 = tris[i].uv.y, v1 = v0;
            bool same = true;
            for (size_t k = i; k < i + 6 && same; ++k) {
                Vec2 q = piece.uvMap.Apply(tris[k].uv);
                same = std::abs(q.x - p[k].x) < 0.05f && std::abs(q.y - p[k].y) < 0.05f;
                u0 = std::min(u0, tris[k].uv.x);
                u1 = std::max(u1, tris[k].uv.x);
                v0 = std::min(v0, tris[k].uv.y);
                v1 = std::max(v1, tris[k].uv.y);
            }
            // The two triangles must cover the uv rectangle, not overlap in half of it.
            auto area = [&](size_t k) {
                Vec2 a = tris[k].uv, b = tris[k + 1].uv, c = tris[k + 2].uv;
                return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            };
            float rectArea = (u1 - u0) * (v1 - v0);
            if (same && rectArea > 0 && std::abs(area(i) + area(i + 3) - rectArea) < 1e-3f * rectArea) {
                // And every corner must be a corner of the rectangle.
                for (size_t k = i; k < i + 6 && same; ++k) {
                    Vec2 t = tris[k].uv;
                    same = (std::abs(t.x - u0) < 1e-5f || std::abs(t.x - u1) < 1e-5f) && (std::abs(t.y - v0) < 1e-5f || std::abs(t.y - v1) < 1e-5f);
                }
                if (same) {
                    piece.pair = true;
                    piece.uv = {u0, v0, u1 - u0, v1 - v0};
                }
            }
        }
        if (piece.pair) i += 6;
        else {
            if (mapped || !item.sprite) pieces.push_back(piece);
            i += 3;
            continue;
        }
        pieces.push_back(piece);
    }
    if (pieces.empty()) return;

    if (!item.sprite) {
        // Plain colour: rectangles at whole pixels, other shapes by their pixels' centres.
        for (const Piece& pc : pieces) {
            const Vec2* q = &p[pc.first];
            if (pc.pair && AxisAligned(pc.uvMap)) {
                float x0 = q[0].x, x1 = x0, y0 = q[0].y, y1 = y0;
                for (int k = 0; k < 6; ++k) {
                    x0 = std::min(x0, q[k].x);
                    x1 = std::max(x1, q[k].x);
                    y0 = std::min(y0, q[k].y);
                    y1 = std::max(y1, q[k].y);
                }
                out_.FillRect({Round(x0), Round(y0), Round(x1), Round(y1)}, item.color);
            } else {
                out_.FillTriangle(q, item.color);
                if (pc.pair) out_.FillTriangle(q + 3, item.color);
            }
        }
        return;
    }

    const Sprite& s = *item.sprite;
    // The raster: exactly the size an unrotated image is drawn at (its corners'
    // size for a sliced one), else the nearest rung for the smallest scale drawn.
    bool aligned = true;
    float kx = 1e30f, ky = 1e30f, k = 1e30f;
    for (const Piece& pc : pieces) {
        const Affine& m = pc.uvMap;
        aligned = aligned && pc.pair && AxisAligned(m);
        kx = std::min(kx, std::abs(m.a) / s.pixelSize.x);
        ky = std::min(ky, std::abs(m.d) / s.pixelSize.y);
        k = std::min(k, std::sqrt(std::abs(m.Determinant()) / (s.pixelSize.x * s.pixelSize.y)));
    }
    const bool skeletonPart = dynamic_cast<const SkeletonGraphic*>(item.graphic) != nullptr;
    const Image* img = nullptr;
    if (aligned) img = sprites_.GetSized(s, Round(s.pixelSize.x * kx), Round(s.pixelSize.y * ky));
    if (!img) img = &sprites_.ForScale(s, aligned ? std::sqrt(kx * ky) : k);
    const Affine fromImage = UvOfImage(*img);

    for (const Piece& pc : pieces) {
        const Vec2* q = &p[pc.first];
        Affine m = pc.uvMap * fromImage;
        if (!pc.pair) {
            Compositor::Limits limits;
            limits.triangle = q;
            out_.DrawImage(*img, m, item.color, Compositor::Edge::Clamp, limits);
            continue;
        }
        bool whole = pc.uv.x < 1e-5f && pc.uv.y < 1e-5f && pc.uv.w > 1 - 1e-5f && pc.uv.h > 1 - 1e-5f;
        if (whole && (skeletonPart || !AxisAligned(m))) {
            // A whole picture where its map puts it: its edge fades over a texel, smooth when turned.
            out_.DrawImage(*img, m, item.color, Compositor::Edge::Soft);
            continue;
        }
        // The piece's image pixels: u left to right, v top down.
        Rect texels{pc.uv.x * img->w, (1 - pc.uv.y - pc.uv.h) * img->h, pc.uv.w * img->w, pc.uv.h * img->h};
        if (AxisAligned(m)) {
            // At whole pixels: a slice's edges fall where its neighbours' do, so they meet
            // without a seam. Rounded from the mesh's own corners, which neighbours share
            // exactly (a map derived from them may land either side of a half pixel).
            float left = q[0].x, right = left, top = q[0].y, bottom = top;
            for (int k = 1; k < 6; ++k) {
                left = std::min(left, q[k].x);
                right = std::max(right, q[k].x);
                top = std::min(top, q[k].y);
                bottom = std::max(bottom, q[k].y);
            }
            float x0 = std::round(left), x1 = std::round(right), y0 = std::round(top), y1 = std::round(bottom);
            if (whole) {
                // Alone, it keeps its drawn size: a raster of that size copies pixel for pixel.
                x1 = x0 + std::round(right - left);
                y1 = y0 + std::round(bottom - top);
            }
            // The texel rectangle's first corner goes where the map puts it (mirrored images run backwards).
            float sx0 = m.a > 0 ? x0 : x1, sx1 = m.a > 0 ? x1 : x0, sy0 = m.d > 0 ? y0 : y1, sy1 = m.d > 0 ? y1 : y0;
            if (sx0 == sx1 || sy0 == sy1) continue;
            Affine snapped{(sx1 - sx0) / texels.w, 0, 0, (sy1 - sy0) / texels.h, 0, 0};
            snapped.tx = sx0 - snapped.a * texels.x;
            snapped.ty = sy0 - snapped.d * texels.y;
            PixelRect within{static_cast<int>(std::min(sx0, sx1)), static_cast<int>(std::min(sy0, sy1)), static_cast<int>(std::max(sx0, sx1)),
                             static_cast<int>(std::max(sy0, sy1))};
            Compositor::Limits limits;
            limits.within = &within;
            out_.DrawImage(*img, snapped, item.color, Compositor::Edge::Clamp, limits);
        } else {
            DrawTurnedSlice(out_, *img, m, item.color, texels);
        }
    }
}

void Painter::DrawUIText(const UIDrawItem& item, const Affine& toScreen, float unitsToPx) {
    if (item.clipped) {
        Vec2 a = toScreen.Apply({item.clip.x, item.clip.y}), b = toScreen.Apply({item.clip.x + item.clip.w, item.clip.y + item.clip.h});
        PixelRect clip{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
                       static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y)))};
        if (clip.Empty()) return;
        out_.SetClip(clip);
    }
    float scale = item.toCanvas.ScaleY() * unitsToPx;
    for (const TextLine& line : item.layout.lines)
        for (const PlacedRun& pr : line.runs) {
            if (pr.run.text.empty() || pr.run.color.a <= 0) continue;
            int px = static_cast<int>(std::lround(pr.run.size * scale));
            if (px < 1) continue;
            const auto& e = texts_.Get(pr.run.text, px, pr.run.bold, 0, pr.run.italic);
            if (e.Empty()) continue;
            Vec2 at = toScreen.Apply(item.toCanvas.Apply(pr.baselineLeft));
            // Glyphs are rendered for their pixel grid: copied at whole pixels.
            Affine m{1, 0, 0, 1, std::round(at.x), std::round(at.y - texts_.Ascent(px, pr.run.bold))};
            out_.DrawImage(e.image, m, pr.run.color, Compositor::Edge::Soft);
        }
    if (item.clipped) out_.ResetClip();
}

void Painter::DrawRenderer(Renderer& r) {
    if (r.color.a <= 0) return;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(&r)) {
        const Sprite* s = sr->GetSprite();
        if (!s) return;
        Affine m = view_ * Affine::Of(sr->transform()) * Affine{sr->flipX ? -1.0f : 1.0f, 0, 0, sr->flipY ? -1.0f : 1.0f, 0, 0};
        DrawSprite(*s, m, sr->DrawSize(), sr->color);
    } else if (auto* tr = dynamic_cast<TextRenderer*>(&r)) {
        Affine m = view_ * Affine::Of(tr->transform());
        float scale = std::sqrt(std::abs(Affine::Of(tr->transform()).Determinant()));
        float px = tr->fontSize / kPixelsPerUnit * ppu_ * scale;
        DrawText(tr->text, Affine{1, 0, 0, 1, m.tx, m.ty}, px, tr->bold, tr->align, tr->color, tr->outline / kPixelsPerUnit * ppu_ * scale,
                 tr->outlineColor);
    } else if (auto* fx = dynamic_cast<ParticleEmitter*>(&r)) {
        DrawParticles(*fx);
    } else if (auto* sk = dynamic_cast<SkeletonAnimation*>(&r)) {
        DrawSkeleton(*sk);
    }
}

void Painter::DrawParticles(const ParticleEmitter& fx) {
    const Sprite* s = fx.GetSprite();
    if (!s || fx.Particles().empty()) return;
    Vec2 natural = s->Size();
    float side = std::max(natural.x, natural.y);
    if (side <= 0) return;
    for (const auto& p : fx.Particles()) {
        float t = Clamp01(p.age / p.lifetime);
        float size = Lerp(fx.sizeStart, fx.sizeEnd, t) / side;
        Color c{Lerp(fx.color.r, fx.colorEnd.r, t), Lerp(fx.color.g, fx.colorEnd.g, t), Lerp(fx.color.b, fx.colorEnd.b, t),
                Lerp(fx.color.a, fx.colorEnd.a, t)};
        if (c.a <= 0 || size <= 0) continue;
        DrawSprite(*s, view_ * Affine::TRS(p.position, p.rotation, {size, size}), natural, c, Placement::Transient);
    }
}

void Painter::DrawSkeleton(const SkeletonAnimation& sk) {
    // The skeleton's origin at a whole pixel and every part exactly where its
    // bone puts it: parts keep their places against each other as it moves.
    Affine root = view_ * sk.RootMatrix();
    Affine snap{1, 0, 0, 1, std::round(root.tx) - root.tx, std::round(root.ty) - root.ty};
    Affine toScreen = snap * view_;
    sk.ForEachAttachment([&](const Sprite& s, const Affine& m, Color c) { DrawSprite(s, toScreen * m, s.Size(), c, Placement::Exact); });
}

void Painter::DrawSprite(const Sprite& s, const Affine& m, Vec2 size, Color color, Placement placement) {
    if (size.x <= 0 || size.y <= 0 || color.a <= 0) return;
    Vec2 natural = s.Size();
    bool stretched = std::abs(size.x - natural.x) > 1e-4f || std::abs(size.y - natural.y) > 1e-4f;
    if (s.HasBorder() && stretched) {
        DrawSliced(s, m, size, color);
        return;
    }
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    // The unit square (y down) onto the sprite's rectangle, then to the screen.
    Affine unit = m * Affine{size.x, 0, 0, -size.y, x0, y0 + size.y};
    float det = unit.Determinant();
    if (!(std::abs(det) >= 1e-3f)) return;  // scaled to (almost) nothing
    if (AxisAligned(unit) && placement != Placement::Transient) {
        // Unrotated: a raster of exactly the drawn size.
        int w = Round(std::abs(unit.a)), h = Round(std::abs(unit.d));
        if (w >= 1 && h >= 1)
            if (const Image* img = sprites_.GetSized(s, w, h)) {
                Affine t{unit.a / w, 0, 0, unit.d / h, unit.tx, unit.ty};
                if (placement == Placement::Snapped) {
                    float left = std::round(std::min(unit.tx, unit.tx + unit.a)), top = std::round(std::min(unit.ty, unit.ty + unit.d));
                    t = {unit.a > 0 ? 1.0f : -1.0f, 0, 0, unit.d > 0 ? 1.0f : -1.0f, unit.a > 0 ? left : left + w, unit.d > 0 ? top : top + h};
                }
                out_.DrawImage(*img, t, color, Compositor::Edge::Soft);
                return;
            }
    }
    // Turned, skewed or in motion: resampled from the nearest rung.
    const Image& img = sprites_.ForScale(s, std::sqrt(std::abs(det) / (s.pixelSize.x * s.pixelSize.y)));
    out_.DrawImage(img, FromImage(unit, img), color, Compositor::Edge::Soft);
}

void Painter::DrawSliced(const Sprite& s, const Affine& m, Vec2 size, Color color) {
    // Nine slices: corners keep their size (shrunk together if the sprite is
    // smaller than its borders), edges and centre stretch.
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    float l = s.borderLeft / kPixelsPerUnit, r = s.borderRight / kPixelsPerUnit;
    float b = s.borderBottom / kPixelsPerUnit, t = s.borderTop / kPixelsPerUnit;
    float fx = l + r > size.x ? size.x / (l + r) : 1, fy = b + t > size.y ? size.y / (b + t) : 1;
    float xs[4] = {x0, x0 + l * fx, x0 + size.x - r * fx, x0 + size.x};
    float ys[4] = {y0, y0 + b * fy, y0 + size.y - t * fy, y0 + size.y};
    // The raster at the corners' scale, so they copy pixel for pixel.
    float kx = std::hypot(m.a, m.b) * fx / kPixelsPerUnit, ky = std::hypot(m.c, m.d) * fy / kPixelsPerUnit;
    const Image* img = sprites_.GetSized(s, Round(s.pixelSize.x * kx), Round(s.pixelSize.y * ky));
    if (!img) img = &sprites_.ForScale(s, std::sqrt(kx * ky));
    float rx = img->w / s.pixelSize.x, ry = img->h / s.pixelSize.y;
    // Image pixels of the slice lines: u from the left, v from the top.
    float us[4] = {0, s.borderLeft * rx, (s.pixelSize.x - s.borderRight) * rx, static_cast<float>(img->w)};
    float vs[4] = {static_cast<float>(img->h), (s.pixelSize.y - s.borderBottom) * ry, s.borderTop * ry, 0};
    const bool aligned = AxisAligned(m);
    float sx[4], sy[4];
    for (int k = 0; k < 4; ++k) {
        sx[k] = std::round(m.a * xs[k] + m.tx);
        sy[k] = std::round(m.d * ys[k] + m.ty);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float uw = us[i + 1] - us[i], vh = vs[j] - vs[j + 1];
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0 || uw <= 0 || vh <= 0) continue;
            Rect texels{us[i], vs[j + 1], uw, vh};
            Compositor::Limits limits;
            if (aligned) {
                // Whole-pixel slice edges, shared with the neighbours: no seams.
                if (sx[i] == sx[i + 1] || sy[j] == sy[j + 1]) continue;
                Affine piece{(sx[i + 1] - sx[i]) / uw, 0, 0, (sy[j] - sy[j + 1]) / vh, 0, 0};
                piece.tx = sx[i] - piece.a * us[i];
                piece.ty = sy[j + 1] - piece.d * vs[j + 1];
                PixelRect within{static_cast<int>(std::min(sx[i], sx[i + 1])), static_cast<int>(std::min(sy[j], sy[j + 1])),
                                 static_cast<int>(std::max(sx[i], sx[i + 1])), static_cast<int>(std::max(sy[j], sy[j + 1]))};
                limits.within = &within;
                out_.DrawImage(*img, piece, color, Compositor::Edge::Clamp, limits);
            } else {
                // Image pixels → local units of this slice, then through the map.
                Affine toLocal{(xs[i + 1] - xs[i]) / uw, 0, 0, -(ys[j + 1] - ys[j]) / vh, 0, 0};
                toLocal.tx = xs[i] - toLocal.a * us[i];
                toLocal.ty = ys[j + 1] - toLocal.d * vs[j + 1];
                DrawTurnedSlice(out_, *img, m * toLocal, color, texels);
            }
        }
}

void Painter::DrawText(const std::string& text, const Affine& m, float px, bool bold, TextAlign align, Color color, float outlinePx,
                       Color outlineColor) {
    if (text.empty() || px < 1 || color.a <= 0) return;
    int size = static_cast<int>(std::lround(px));
    int outline = static_cast<int>(std::lround(outlinePx));
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int lineH = texts_.LineHeight(size, bold);
    Vec2 origin = m.Apply({0, 0});
    float top = origin.y - lineH * static_cast<float>(lines.size()) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& e = texts_.Get(lines[i], size, bold);
        if (e.Empty()) continue;
        float w = static_cast<float>(e.image.w);
        float x = std::round(origin.x - (align == TextAlign::Center ? w / 2 : align == TextAlign::Right ? w : 0.0f));
        float y = std::round(top + lineH * static_cast<float>(i) + (lineH - e.image.h) / 2.0f);
        if (outline > 0) {
            const auto& o = texts_.Get(lines[i], size, bold, outline);
            if (!o.Empty()) {
                Color oc = outlineColor;
                oc.a *= color.a;
                out_.DrawImage(o.image, Affine{1, 0, 0, 1, x - outline, y - outline}, oc, Compositor::Edge::Soft);
            }
        }
        out_.DrawImage(e.image, Affine{1, 0, 0, 1, x, y}, color, Compositor::Edge::Soft);
    }
}

}  // namespace Platform
