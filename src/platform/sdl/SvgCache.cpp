#include "platform/sdl/SvgCache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace Platform {

SvgCache::~SvgCache() { Clear(); }

void SvgCache::Clear() {
    for (auto& [s, t] : textures_) SDL_DestroyTexture(t);
    textures_.clear();
}

void SvgCache::SetScale(float scale) {
    if (std::abs(scale - scale_) < 1e-4f) return;
    scale_ = scale;
    Clear();
}

SDL_Surface* SvgCache::Rasterise(const Engine::Sprite& sprite, float scale) {
    auto fail = [&](const std::string& what) { return Engine::ContentError("Sprite '" + sprite.file + "': " + what); };
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(sprite.file.c_str(), &err);
    if (!handle) {
        std::string msg = err ? err->message : "unreadable";
        if (err) g_error_free(err);
        throw fail("librsvg cannot read it (" + msg + ")");
    }
    int w = std::max(1, static_cast<int>(std::ceil(sprite.pixelSize.x * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(sprite.pixelSize.y * scale)));
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(cs);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string msg = err ? err->message : "render failed";
        if (err) g_error_free(err);
        cairo_surface_destroy(cs);
        throw fail("librsvg cannot draw it (" + msg + ")");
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
    SDL_Surface* surf = Rasterise(sprite, scale_);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (!tex) throw Engine::ContentError("Sprite '" + sprite.file + "': cannot make a texture (" + SDL_GetError() + ")");
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textures_[&sprite] = tex;
    return tex;
}

}  // namespace Platform
