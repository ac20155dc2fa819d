#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/Skeleton.h"
#include "engine/ui/UIDraw.h"
#include "platform/sdl/SvgCache.h"
#include "platform/sdl/TextCache.h"

namespace Platform {

using namespace Engine;

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
}  // namespace

void Painter::BeginFrame(World& world, Vec2 output) {
    output_ = output;
    Camera* cam = Camera::Main(world);
    float size = cam ? cam->orthographicSize : 9.6f;
    Vec2 centre = cam ? cam->transform().Position().xy() : Vec2{};
    Color bg = cam ? cam->backgroundColor : RenderSettings::Of(world).background;
    ppu_ = output.y / (2 * std::max(size, 0.001f));
    view_ = {ppu_, 0, 0, -ppu_, output.x / 2 - centre.x * ppu_, output.y / 2 + centre.y * ppu_};
    sprites_.SetScale(ppu_ / kPixelsPerUnit);
    SDL_SetRenderDrawColor(r_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(r_);
}

void Painter::DrawWorld(World& world) {
    auto& settings = RenderSettings::Of(world);
    std::vector<UIDrawList> ui = BuildUIDrawLists(world);
    sorted_.assign(settings.Renderers().begin(), settings.Renderers().end());
    // A world-space canvas sorts with the renderers; at equal layer and order it goes on top.
    struct Keyed { int layer; int order; uint64_t serial; Renderer* r; const UIDrawList* canvas; };
    std::vector<Keyed> keyed;
    keyed.reserve(sorted_.size() + ui.size());
    for (Renderer* r : sorted_) keyed.push_back({settings.LayerIndex(r->sortingLayer), r->sortingOrder, r->LiveSerial(), r, nullptr});
    uint64_t canvasSerial = UINT64_MAX - ui.size();
    for (const UIDrawList& list : ui)
        if (!list.overlay) keyed.push_back({settings.LayerIndex(list.sortingLayer), list.sortingOrder, canvasSerial++, nullptr, &list});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    for (auto& k : keyed) {
        if (k.r) DrawRenderer(*k.r);
        else DrawUIList(*k.canvas);
    }
    for (const UIDrawList& list : ui)
        if (list.overlay) DrawUIList(list);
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
    SDL_Texture* tex = item.sprite ? sprites_.Get(*item.sprite) : nullptr;
    SDL_Color c = ToSdl(item.color);
    std::vector<SDL_Vertex> rest;
    size_t i = 0;
    // Pairs of triangles that make an axis-aligned rectangle with a straight uv
    // mapping (simple, sliced and straight-filled images) are copied, not rasterised.
    for (; i + 6 <= tris.size(); i += 6) {
        float x0 = tris[i].position.x, x1 = x0, y0 = tris[i].position.y, y1 = y0;
        for (size_t k = i; k < i + 6; ++k) {
            x0 = std::min(x0, tris[k].position.x);
            x1 = std::max(x1, tris[k].position.x);
            y0 = std::min(y0, tris[k].position.y);
            y1 = std::max(y1, tris[k].position.y);
        }
        bool rect = x1 > x0 && y1 > y0 && std::abs(toScreen.b) < 1e-6f && std::abs(toScreen.c) < 1e-6f;
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
        for (size_t k = i; rect && k < i + 6; ++k) {
            const UIVertex& v = tris[k];
            bool left = std::abs(v.position.x - x0) < 1e-4f, right = std::abs(v.position.x - x1) < 1e-4f;
            bool bottom = std::abs(v.position.y - y0) < 1e-4f, top = std::abs(v.position.y - y1) < 1e-4f;
            if (!(left || right) || !(bottom || top)) { rect = false; break; }
            auto same = [&](bool& have, float& slot, float value) {
                if (!have) { have = true; slot = value; return true; }
                return std::abs(slot - value) < 1e-5f;
            };
            if (!(left ? same(haveU0, u0, v.uv.x) : same(haveU1, u1, v.uv.x))) rect = false;
            if (!(bottom ? same(haveV0, v0, v.uv.y) : same(haveV1, v1, v.uv.y))) rect = false;
        }
        // The two triangles must cover the rectangle, not overlap in half of it.
        auto area = [&](size_t k) {
            Vec2 a = tris[k].position, b = tris[k + 1].position, d = tris[k + 2].position;
            return std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        };
        if (rect && std::abs(area(i) + area(i + 3) - (x1 - x0) * (y1 - y0)) > 1e-3f * (x1 - x0) * (y1 - y0)) rect = false;
        if (rect) {
            Affine m = toScreen;
            if (tex) {
                // A mirrored image (scale -1) has its uv running backwards: copy
                // the slice the right way round and let the map mirror it.
                if (u1 < u0) {
                    m.tx += m.a * (x0 + x1);
                    m.a = -m.a;
                    std::swap(u0, u1);
                }
                if (v1 < v0) {
                    m.ty += m.d * (y0 + y1);
                    m.d = -m.d;
                    std::swap(v0, v1);
                }
                DrawQuad(tex, m, {x0, y0, x1 - x0, y1 - y0}, {u0, 1 - v1, u1 - u0, v1 - v0}, item.color);
            } else {
                Vec2 a = m.Apply({x0, y1}), b = m.Apply({x1, y0});
                SDL_FRect r{std::round(a.x), std::round(a.y), std::round(b.x) - std::round(a.x), std::round(b.y) - std::round(a.y)};
                SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(r_, &r);
            }
            continue;
        }
        for (size_t k = i; k < i + 6; ++k) {
            Vec2 p = toScreen.Apply(tris[k].position);
            rest.push_back({{p.x, p.y}, c, {tris[k].uv.x, 1 - tris[k].uv.y}});
        }
    }
    for (; i + 3 <= tris.size(); ++i) {
        Vec2 p = toScreen.Apply(tris[i].position);
        rest.push_back({{p.x, p.y}, c, {tris[i].uv.x, 1 - tris[i].uv.y}});
    }
    if (!rest.empty()) {
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(r_, tex, rest.data(), static_cast<int>(rest.size()), nullptr, 0);
    }
}

void Painter::DrawUIText(const UIDrawItem& item, const Affine& toScreen, float unitsToPx) {
    if (item.clipped) {
        Vec2 a = toScreen.Apply({item.clip.x, item.clip.y}), b = toScreen.Apply({item.clip.x + item.clip.w, item.clip.y + item.clip.h});
        SDL_Rect clip{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
                      static_cast<int>(std::ceil(std::abs(b.x - a.x))), static_cast<int>(std::ceil(std::abs(b.y - a.y)))};
        if (clip.w <= 0 || clip.h <= 0) return;
        SDL_RenderSetClipRect(r_, &clip);
    }
    float scale = item.toCanvas.ScaleY() * unitsToPx;
    for (const TextLine& line : item.layout.lines)
        for (const PlacedRun& pr : line.runs) {
            if (pr.run.text.empty() || pr.run.color.a <= 0) continue;
            int px = static_cast<int>(std::lround(pr.run.size * scale));
            if (px < 1) continue;
            const auto& e = texts_.Get(pr.run.text, px, pr.run.bold, 0, pr.run.italic);
            if (!e.texture) continue;
            Vec2 at = toScreen.Apply(item.toCanvas.Apply(pr.baselineLeft));
            SDL_Color c = ToSdl(pr.run.color);
            SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(e.texture, c.a);
            SDL_FRect dst{std::round(at.x), std::round(at.y - texts_.Ascent(px, pr.run.bold)), static_cast<float>(e.w), static_cast<float>(e.h)};
            SDL_RenderCopyF(r_, e.texture, nullptr, &dst);
        }
    if (item.clipped) SDL_RenderSetClipRect(r_, nullptr);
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
        DrawSprite(*s, view_ * Affine::TRS(p.position, p.rotation, {size, size}), natural, c, true);
    }
}

void Painter::DrawSkeleton(const SkeletonAnimation& sk) {
    sk.ForEachAttachment([&](const Sprite& s, const Affine& m, Color c) { DrawSprite(s, view_ * m, s.Size(), c); });
}

void Painter::DrawSprite(const Sprite& s, const Affine& m, Vec2 size, Color color, bool transient) {
    if (size.x <= 0 || size.y <= 0 || color.a <= 0) return;
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    Vec2 natural = s.Size();
    bool stretched = std::abs(size.x - natural.x) > 1e-4f || std::abs(size.y - natural.y) > 1e-4f;
    if (!s.HasBorder() || !stretched) {
        // The whole sprite through the linear part of the map (its size folded in).
        Affine lin{m.a * size.x / natural.x, m.b * size.x / natural.x, m.c * size.y / natural.y, m.d * size.y / natural.y, 0, 0};
        if (std::abs(lin.Determinant()) < 1e-6f) return;  // scaled to nothing
        bool plain = std::abs(lin.a - ppu_) < 0.05f && std::abs(lin.d + ppu_) < 0.05f && std::abs(lin.b) < 0.05f && std::abs(lin.c) < 0.05f;
        if (!plain && !transient) {
            if (const SvgCache::Raster* r = sprites_.GetTransformed(s, lin)) {
                SDL_Color c = ToSdl(color);
                SDL_SetTextureColorMod(r->texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(r->texture, c.a);
                SDL_FRect dst{std::round(m.tx - r->originX), std::round(m.ty - r->originY), static_cast<float>(r->w), static_cast<float>(r->h)};
                SDL_RenderCopyF(r_, r->texture, nullptr, &dst);
                return;
            }
        }
        DrawQuad(sprites_.Get(s), m, {x0, y0, size.x, size.y}, {0, 0, 1, 1}, color);
        return;
    }
    SDL_Texture* tex = sprites_.Get(s);
    // Nine slices: corners keep their size (shrunk together if the sprite is
    // smaller than its borders), edges and centre stretch.
    float l = s.borderLeft / kPixelsPerUnit, r = s.borderRight / kPixelsPerUnit;
    float b = s.borderBottom / kPixelsPerUnit, t = s.borderTop / kPixelsPerUnit;
    float fx = l + r > size.x ? size.x / (l + r) : 1, fy = b + t > size.y ? size.y / (b + t) : 1;
    float xs[4] = {x0, x0 + l * fx, x0 + size.x - r * fx, x0 + size.x};
    float ys[4] = {y0, y0 + b * fy, y0 + size.y - t * fy, y0 + size.y};
    float us[4] = {0, s.borderLeft / s.pixelSize.x, 1 - s.borderRight / s.pixelSize.x, 1};
    float vs[4] = {1, 1 - s.borderBottom / s.pixelSize.y, s.borderTop / s.pixelSize.y, 0};  // v runs down the texture
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            DrawQuad(tex, m, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, color);
        }
}

void Painter::DrawQuad(SDL_Texture* tex, const Affine& m, Rect local, Rect uv, Color color) {
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Color c = ToSdl(color);
    if (std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f) {
        // Axis-aligned: a plain (possibly mirrored) copy is far cheaper in software.
        float sx0 = m.a * local.x + m.tx, sx1 = m.a * (local.x + local.w) + m.tx;
        float sy0 = m.d * local.y + m.ty, sy1 = m.d * (local.y + local.h) + m.ty;
        // Whole pixels, so slices and tiles that share an edge leave no seam.
        float left = std::round(std::min(sx0, sx1)), right = std::round(std::max(sx0, sx1));
        float topY = std::round(std::min(sy0, sy1)), bottom = std::round(std::max(sy0, sy1));
        if (right <= left || bottom <= topY) return;
        SDL_FRect dst{left, topY, right - left, bottom - topY};
        if (dst.x > output_.x || dst.y > output_.y || dst.x + dst.w < 0 || dst.y + dst.h < 0) return;
        SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                     std::max(1, static_cast<int>(std::lround(uv.w * tw))), std::max(1, static_cast<int>(std::lround(uv.h * th)))};
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d > 0) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyExF(r_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    Vec2 ax{m.a, m.b}, ay{m.c, m.d};
    float lx = ax.Length(), ly = ay.Length();
    if (lx > 1e-6f && ly > 1e-6f && std::abs(ax.x * ay.x + ax.y * ay.y) < 1e-3f * lx * ly) {
        // Rotated without skew: a rotated copy, filtered like the rest.
        Vec2 centre = m.Apply({local.x + local.w / 2, local.y + local.h / 2});
        float w = lx * local.w, h = ly * local.h;
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                     std::max(1, static_cast<int>(std::lround(uv.w * tw))), std::max(1, static_cast<int>(std::lround(uv.h * th)))};
        double angle = std::atan2(ax.y, ax.x) * Rad2Deg;
        // Screen space has y down, so an unmirrored map has a negative determinant.
        SDL_RendererFlip flip = m.Determinant() > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyExF(r_, tex, &src, &dst, angle, nullptr, flip);
        return;
    }
    // Skewed (a rotated bone under a stretched parent): two textured triangles.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    Vec2 corners[4] = {{local.x, local.y}, {local.x + local.w, local.y}, {local.x + local.w, local.y + local.h}, {local.x, local.y + local.h}};
    SDL_FPoint uvs[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.Apply(corners[i]);
        v[i].position = {p.x, p.y};
        v[i].color = c;
        v[i].tex_coord = uvs[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, indices, 6);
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
    SDL_Color c = ToSdl(color), oc = ToSdl(outlineColor);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& e = texts_.Get(lines[i], size, bold);
        if (!e.texture) continue;
        float x = origin.x - (align == TextAlign::Center ? e.w / 2.0f : align == TextAlign::Right ? e.w : 0.0f);
        float y = top + lineH * static_cast<float>(i) + (lineH - e.h) / 2.0f;
        if (outline > 0) {
            const auto& o = texts_.Get(lines[i], size, bold, outline);
            if (o.texture) {
                SDL_SetTextureColorMod(o.texture, oc.r, oc.g, oc.b);
                SDL_SetTextureAlphaMod(o.texture, static_cast<Uint8>(oc.a * c.a / 255));
                SDL_FRect od{x - outline, y - outline, static_cast<float>(o.w), static_cast<float>(o.h)};
                SDL_RenderCopyF(r_, o.texture, nullptr, &od);
            }
        }
        SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e.texture, c.a);
        SDL_FRect dst{x, y, static_cast<float>(e.w), static_cast<float>(e.h)};
        SDL_RenderCopyF(r_, e.texture, nullptr, &dst);
    }
}

}  // namespace Platform
