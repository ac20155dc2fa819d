#include "platform/sdl/SvgCache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr int kNewRastersPerFrame = 8;
constexpr size_t kTransformedBudget = 24u << 20;  // bytes
constexpr uint64_t kUnusedFrames = 700;          // ten seconds at 70 fps
constexpr float kQuantum = 4;                    // steps per screen px per local unit
}  // namespace

SvgCache::~SvgCache() {
    Clear();
    for (auto& [s, h] : handles_) g_object_unref(h);
}

void SvgCache::Clear() {
    for (auto& [s, t] : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    for (auto& [k, r] : transformed_) SDL_DestroyTexture(r.texture);
    transformed_.clear();
    transformedBytes_ = 0;
}

void SvgCache::SetScale(float scale) {
    if (std::abs(scale - scale_) < 1e-4f) return;
    scale_ = scale;
    Clear();
}

RsvgHandle* SvgCache::Handle(const Engine::Sprite& sprite) {
    if (auto it = handles_.find(&sprite); it != handles_.end()) return it->second;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(sprite.file.c_str(), &err);
    if (!handle) {
        std::string msg = err ? err->message : "unreadable";
        if (err) g_error_free(err);
        throw Engine::ContentError("Sprite '" + sprite.file + "': librsvg cannot read it (" + msg + ")");
    }
    handles_[&sprite] = handle;
    return handle;
}

SDL_Surface* SvgCache::Rasterise(RsvgHandle* handle, const Engine::Sprite& sprite, int w, int h, const Engine::Affine& m) {
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(cs);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
    RsvgRectangle viewport{0, 0, sprite.pixelSize.x, sprite.pixelSize.y};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
        std::string msg = err ? err->message : "render failed";
        if (err) g_error_free(err);
        cairo_surface_destroy(cs);
        throw Engine::ContentError("Sprite '" + sprite.file + "': librsvg cannot draw it (" + msg + ")");
    }
    cairo_surface_flush(cs);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const unsigned char* src = cairo_image_surface_get_data(cs);
    int srcStride = cairo_image_surface_get_stride(cs);
    // Cairo keeps colour premultiplied; SDL's blending expects straight alpha.
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src + y * srcStride);
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t p = s[x];
            uint32_t a = p >> 24;
            if (a == 0) { d[x] = 0; continue; }
            if (a == 255) { d[x] = p; continue; }
            uint32_t r = ((p >> 16) & 0xff) * 255 / a, g = ((p >> 8) & 0xff) * 255 / a, b = (p & 0xff) * 255 / a;
            d[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    cairo_surface_destroy(cs);
    return out;
}

SDL_Texture* SvgCache::Get(const Engine::Sprite& sprite) {
    if (auto it = textures_.find(&sprite); it != textures_.end()) return it->second;
    int w = std::max(1, static_cast<int>(std::ceil(sprite.pixelSize.x * scale_)));
    int h = std::max(1, static_cast<int>(std::ceil(sprite.pixelSize.y * scale_)));
    SDL_Surface* surf = Rasterise(Handle(sprite), sprite, w, h, Engine::Affine{w / sprite.pixelSize.x, 0, 0, h / sprite.pixelSize.y, 0, 0});
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (!tex) throw Engine::ContentError("Sprite '" + sprite.file + "': cannot make a texture (" + SDL_GetError() + ")");
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textures_[&sprite] = tex;
    return tex;
}

const SvgCache::Raster* SvgCache::GetTransformed(const Engine::Sprite& sprite, const Engine::Affine& l) {
    auto q = [](float v) { return static_cast<int32_t>(std::lround(v * kQuantum)); };
    Key key{&sprite, q(l.a), q(l.b), q(l.c), q(l.d)};
    if (auto it = transformed_.find(key); it != transformed_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (madeThisFrame_ >= kNewRastersPerFrame) return nullptr;
    // Rasterise with the quantised map, so every draw that shares the key looks the same.
    Engine::Affine lin{key.a / kQuantum, key.b / kQuantum, key.c / kQuantum, key.d / kQuantum, 0, 0};
    // Nearly flat (a part scaling up from nothing): too thin to rasterise, the plain copy draws it.
    if (std::abs(lin.Determinant()) < 1) return nullptr;
    Get(sprite);  // a broken file fails here, naming it
    Engine::Vec2 size = sprite.Size();
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    Engine::Vec2 corners[4] = {{x0, y0}, {x0 + size.x, y0}, {x0, y0 + size.y}, {x0 + size.x, y0 + size.y}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto c : corners) {
        Engine::Vec2 p = lin.Apply(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    float ox = std::ceil(-minX) + 1, oy = std::ceil(-minY) + 1;  // a pixel of room for the edge's smoothing
    int w = static_cast<int>(std::ceil(maxX + ox)) + 1, h = static_cast<int>(std::ceil(maxY + oy)) + 1;
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > 4096 * 4096) return nullptr;
    // SVG px (y down from the top-left) to local units (pivot at the origin, y up), then to the texture.
    Engine::Affine svgToLocal{1 / Engine::kPixelsPerUnit, 0, 0, -1 / Engine::kPixelsPerUnit, x0, y0 + size.y};
    Engine::Affine toTexture = Engine::Affine{lin.a, lin.b, lin.c, lin.d, ox, oy} * svgToLocal;
    SDL_Surface* surf = nullptr;
    try {
        surf = Rasterise(Handle(sprite), sprite, w, h, toTexture);
    } catch (const Engine::ContentError&) {
        return nullptr;  // the file drew at its own size, so this is the map's fault: copy instead
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++madeThisFrame_;
    transformedBytes_ += static_cast<size_t>(w) * h * 4;
    Raster& r = transformed_[key];
    r = {tex, w, h, ox, oy, frame_};
    return &r;
}

void SvgCache::EndFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    // Poses that have not come back for a while (an animation no longer played) go.
    if (frame_ % 70 == 0) {
        for (auto it = transformed_.begin(); it != transformed_.end();) {
            if (frame_ - it->second.lastUsed > kUnusedFrames) {
                transformedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
                SDL_DestroyTexture(it->second.texture);
                it = transformed_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (transformedBytes_ <= kTransformedBudget) return;
    // Over budget: drop the rasters unused longest until three quarters remain.
    std::vector<std::pair<uint64_t, Key>> byAge;
    byAge.reserve(transformed_.size());
    for (auto& [k, r] : transformed_) byAge.push_back({r.lastUsed, k});
    std::sort(byAge.begin(), byAge.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [age, k] : byAge) {
        if (transformedBytes_ <= kTransformedBudget * 3 / 4) break;
        auto it = transformed_.find(k);
        transformedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        SDL_DestroyTexture(it->second.texture);
        transformed_.erase(it);
    }
}

}  // namespace Platform
