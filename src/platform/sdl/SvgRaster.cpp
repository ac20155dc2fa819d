/*
 * Turns a sprite's SVG into pixels: librsvg parses the file, Cairo renders it into a temporary
 * surface, and the rows are copied into the caller's image. Parsed files stay open for the life of
 * the object, so drawing a sprite again at another size costs only the rendering.
 */
#include "platform/sdl/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <string>
#include <unordered_map>


namespace Platform {

struct SvgRaster::Files {
    std::unordered_map<const Engine::Sprite*, RsvgHandle*> handles;
    ~Files() {
        for (auto& [s, h] : handles) g_object_unref(h);
    }
    // Handles are keyed by the sprite's address, so two sprites naming one file each parse it. A
    // failed read is not remembered: the next call tries again.
    RsvgHandle* Handle(const Engine::Sprite& sprite) {
        if (auto it = handles.find(&sprite); it != handles.end()) return it->second;
        GError* err = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(sprite.file.c_str(), &err);
        if (!handle) {
            std::string msg = err ? err->message : "unreadable";
            if (err) g_error_free(err);
            throw Engine::ContentError("Sprite '" + sprite.file + "': librsvg cannot read it (" + msg + ")");
        }
        handles[&sprite] = handle;
        return handle;
    }
};

SvgRaster::SvgRaster() : files_(std::make_unique<Files>()) {}
SvgRaster::~SvgRaster() = default;

int SvgRaster::Pending() const { return 0; }  // librsvg reads a file when it is first drawn

bool SvgRaster::Draw(const Engine::Sprite& sprite, int w, int h, Image& out) {
    RsvgHandle* handle = files_->Handle(sprite);
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(cs);
    // The axes scale separately, so the art stretches to fill w×h: a 100×50 sprite drawn at 200×50
    // gets factors 2 and 1.
    cairo_scale(cr, w / sprite.pixelSize.x, h / sprite.pixelSize.y);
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
    // Cairo may still hold pending drawing; its pixels may be read directly only after a flush.
    cairo_surface_flush(cs);
    // Cairo's ARGB32 is premultiplied 0xAARRGGBB, which is what the compositor blends.
    out.w = w;
    out.h = h;
    out.px.resize(static_cast<size_t>(w) * h);
    const unsigned char* src = cairo_image_surface_get_data(cs);
    int stride = cairo_image_surface_get_stride(cs);
    // Cairo may pad its rows, so stride can exceed w * 4 bytes, while out.px is packed; hence a
    // copy per row.
    for (int y = 0; y < h; ++y) std::memcpy(out.px.data() + static_cast<size_t>(y) * w, src + static_cast<size_t>(y) * stride, w * sizeof(uint32_t));
    cairo_surface_destroy(cs);
    out.MeasureContent();
    return true;
}

}  // namespace Platform
