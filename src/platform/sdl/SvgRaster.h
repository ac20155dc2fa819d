#pragma once
#include <memory>

#include "engine/Sprite.h"
#include "platform/sdl/Compositor.h"

namespace Platform {

// Draws a sprite's SVG into pixels. The desktop build draws with librsvg;
// the browser build (platform/web) has the page draw it, which needs the
// file decoded first.
class SvgRaster {
public:
    SvgRaster();
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    // The sprite's SVG stretched to w×h px, premultiplied ARGB, into out.
    // False while the art is not ready yet (ask again next frame). Throws
    // Engine::ContentError naming the file when it cannot be read or drawn.
    bool Draw(const Engine::Sprite& sprite, int w, int h, Image& out);

    // Files asked for and still being decoded.
    int Pending() const;

private:
    struct Files;
    std::unique_ptr<Files> files_;
};

}  // namespace Platform
