// The browser build's fonts: Debian's Quicksand files, packed with the page
// under /fonts (there is no fontconfig in a browser).
#include <filesystem>

#include "engine/Sprite.h"
#include "platform/sdl/TextCache.h"

namespace Platform {

FontFiles FontFiles::Find() {
    std::error_code ec;
    const FontFiles f{"/fonts/Quicksand-Medium.ttf", "/fonts/Quicksand-Bold.ttf"};
    if (std::filesystem::is_regular_file(f.regular, ec) && std::filesystem::is_regular_file(f.bold, ec)) return f;
    throw Engine::ContentError("No font found: the page's data has no /fonts/Quicksand-Medium.ttf");
}

}  // namespace Platform
