#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/World.h"

namespace Engine {

// Content that cannot be loaded (broken SVG, skeleton, font, sound); the text
// names the file and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reference resolution of the art: 100 px per world unit.
inline constexpr float kPixelsPerUnit = 100.0f;

// One picture: an SVG under content/Sprites. The engine knows its size and
// pivot (read from the SVG's root element); the backend rasterises it.
struct Sprite {
    std::string path;   // resource path without extension, e.g. "Sprites/UI/Button"
    std::string file;   // the SVG file
    Vec2 pixelSize;     // px at the reference resolution
    Vec2 pivot{0.5f, 0.5f};  // normalised, x from the left, y from the bottom
    // Nine-slice borders in px: left, bottom, right, top (all zero: none).
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Corner radius in px of the rounded rectangle, at the picture's edges,
    // that its outline follows (data-radius; a round picture: half its size),
    // for whatever is drawn around it to follow. Negative: not given.
    float cornerRadius = -1;

    // Size in world units.
    Vec2 Size() const { return pixelSize / kPixelsPerUnit; }
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

// The sprites of a world by path, loaded on first use and kept.
class SpriteLibrary final : public System {
public:
    // Throws ContentError naming the file when it is missing or broken.
    const Sprite* Get(World& world, std::string_view path);
    // Null when missing; a broken file still throws.
    const Sprite* TryGet(World& world, std::string_view path);
    size_t Count() const { return sprites_.size(); }

    // Reads size, pivot and borders from SVG text; throws ContentError naming file.
    static Sprite Parse(std::string_view svgText, const std::string& file);

    static SpriteLibrary& Of(World& world);

private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace Engine
