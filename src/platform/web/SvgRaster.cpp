// The browser build's SVG drawing: the page decodes each file once (the
// first time it is drawn, behind whatever covers it), then draws it into a
// canvas at the size asked. librsvg does not build for WebAssembly.
#include "platform/sdl/SvgRaster.h"

#include <emscripten.h>

#include <string>

// 1 drawn into out (RGBA bytes), 0 still decoding, -1 the browser cannot read it.
EM_JS(int, wk_art_draw, (const char* file, int w, int h, void* out), {
    return Module.whiskerdomArt.draw(UTF8ToString(file), w, h, out);
});
EM_JS(int, wk_art_pending, (), { return Module.whiskerdomArt.pending(); });

namespace Platform {

struct SvgRaster::Files {};

SvgRaster::SvgRaster() = default;
SvgRaster::~SvgRaster() = default;

int SvgRaster::Pending() const { return wk_art_pending(); }

bool SvgRaster::Draw(const Engine::Sprite& sprite, int w, int h, Image& out) {
    out.w = w;
    out.h = h;
    out.px.assign(static_cast<size_t>(w) * h, 0);
    const int status = wk_art_draw(sprite.file.c_str(), w, h, out.px.data());
    if (status < 0) throw Engine::ContentError("Sprite '" + sprite.file + "': the browser cannot draw it");
    if (status == 0) {
        out = Image{};
        return false;
    }
    // The canvas gives straight RGBA bytes; the compositor blends premultiplied 0xAARRGGBB.
    for (uint32_t& p : out.px) {
        const uint32_t r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff, a = p >> 24;
        auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
        p = a << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
    }
    out.MeasureContent();
    return true;
}

}  // namespace Platform
