/*
 * Loads SVG sprites by path and reads their size, pivot, nine-slice borders and corner radius from
 * the root start tag; the shapes inside are not interpreted. Get relies on TryGet, which answers
 * from the map or locates the file, reads it whole and hands the text to Parse. Parse finds the
 * root tag, and the helpers above it pull out attributes and turn them into numbers. Malformed
 * content is thrown as a ContentError before the sprite enters the map, so a failed load leaves no
 * entry behind.
 */
#include "engine/Sprite.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace Engine {

namespace {

// Value of attribute `name` inside the text of one start tag, or nullopt.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // A match must follow whitespace, so a search for width does not stop at the tail of
        // stroke-width.
        bool startOk = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t after = pos + name.size();
        while (after < tag.size() && std::isspace(static_cast<unsigned char>(tag[after]))) ++after;
        if (startOk && after < tag.size() && tag[after] == '=') {
            ++after;
            while (after < tag.size() && std::isspace(static_cast<unsigned char>(tag[after]))) ++after;
            if (after < tag.size() && (tag[after] == '"' || tag[after] == '\'')) {
                char quote = tag[after];
                size_t end = tag.find(quote, after + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return std::string(tag.substr(after + 1, end - after - 1));
            }
        }
        pos = after;
    }
    return std::nullopt;
}

// Whitespace- or comma-separated numbers; false on anything else.
bool Numbers(const std::string& text, std::vector<float>& out) {
    // Empty text succeeds with no numbers, so callers check the count as well.
    out.clear();
    const char* p = text.c_str();
    while (*p) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (!*p) break;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // Nothing consumed means something other than a number: in "64px" the first pass stores 64
        // and the second stops here at the p.
        if (end == p) return false;
        out.push_back(v);
        p = end;
    }
    return true;
}

// A length in px ("64", "64px"); other units are refused so sizes stay exact.
bool Length(const std::string& text, float& out) {
    const char* p = text.c_str();
    char* end = nullptr;
    out = std::strtof(p, &end);
    if (end == p) return false;
    // What follows the number decides: "64px " passes once its trailing space is cut, while "64
    // px" and "50%" are refused.
    std::string_view rest(end);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    return (rest.empty() || rest == "px") && out > 0;
}

}  // namespace

Sprite SpriteLibrary::Parse(std::string_view svg, const std::string& file) {
    auto fail = [&](const std::string& what) { return ContentError("Sprite '" + file + "': " + what); };
    // The root is the first element after the prolog, comments and doctype.
    size_t start = 0;
    for (;;) {
        start = svg.find('<', start);
        if (start == std::string_view::npos) throw fail("no <svg> root element");
        std::string_view rest = svg.substr(start);
        size_t skipTo = std::string_view::npos;
        // A comment is skipped to its own end mark, not to the next bracket, so a root tag that is
        // commented out is not taken for the real one.
        if (rest.starts_with("<!--")) skipTo = svg.find("-->", start);
        else if (rest.starts_with("<?") || rest.starts_with("<!")) skipTo = svg.find('>', start);
        else break;
        if (skipTo == std::string_view::npos) throw fail("no <svg> root element");
        start = skipTo + 1;
    }
    {
        std::string_view rest = svg.substr(start);
        bool isSvg = rest.starts_with("<svg") && rest.size() > 4 &&
                     (std::isspace(static_cast<unsigned char>(rest[4])) || rest[4] == '>' || rest[4] == '/');
        if (!isSvg) throw fail("no <svg> root element");
    }
    size_t end = svg.find('>', start);
    if (end == std::string_view::npos) throw fail("the <svg> element is not closed");
    // A self-closing root, with a slash just before its end, needs no closing tag.
    if (svg.find("</svg>", end) == std::string_view::npos && svg[end - 1] != '/') throw fail("the document is cut short (no </svg>)");
    std::string_view tag = svg.substr(start, end - start);

    Sprite s;
    s.file = file;
    std::vector<float> nums;
    float w = 0, h = 0;
    auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
    // If either is given, both must be, and viewBox is not consulted. With neither, a viewBox of
    // "0 0 200 100" gives 200 by 100 px; its origin is dropped.
    if (width || height) {
        if (!width || !Length(*width, w)) throw fail("width must be a positive number of px, got '" + width.value_or("") + "'");
        if (!height || !Length(*height, h)) throw fail("height must be a positive number of px, got '" + height.value_or("") + "'");
    } else if (auto vb = Attribute(tag, "viewBox")) {
        if (!Numbers(*vb, nums) || nums.size() != 4 || nums[2] <= 0 || nums[3] <= 0) throw fail("viewBox must be four numbers with a positive size");
        w = nums[2];
        h = nums[3];
    } else {
        throw fail("the root <svg> has neither width/height nor viewBox");
    }
    s.pixelSize = {w, h};
    if (auto pivot = Attribute(tag, "data-pivot")) {
        if (!Numbers(*pivot, nums) || nums.size() != 2) throw fail("data-pivot must be two numbers, got '" + *pivot + "'");
        s.pivot = {nums[0], nums[1]};
    }
    if (auto border = Attribute(tag, "data-border")) {
        if (!Numbers(*border, nums) || nums.size() != 4) throw fail("data-border must be four numbers, got '" + *border + "'");
        for (float v : nums)
            if (v < 0) throw fail("data-border values must not be negative");
        // Opposite borders share an axis: on a 64 px wide sprite, left 40 and right 30 make 70 and
        // are refused, while 32 and 32 just fit.
        if (nums[0] + nums[2] > w || nums[1] + nums[3] > h) throw fail("data-border is larger than the sprite");
        s.borderLeft = nums[0];
        s.borderBottom = nums[1];
        s.borderRight = nums[2];
        s.borderTop = nums[3];
    }
    // Without the attribute the radius stays at -1, not given, which differs from an explicit 0.
    if (auto radius = Attribute(tag, "data-radius")) {
        if (!Numbers(*radius, nums) || nums.size() != 1 || nums[0] < 0) throw fail("data-radius must be one number not below 0, got '" + *radius + "'");
        s.cornerRadius = nums[0];
    }
    return s;
}

// A missing file is not remembered, so a later call for the same path asks Locate again.
const Sprite* SpriteLibrary::TryGet(World& world, std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    auto file = world.GetResources().Locate(path, {".svg"});
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw ContentError("Sprite '" + *file + "': cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    auto sprite = std::make_unique<Sprite>(Parse(ss.str(), *file));
    sprite->path = std::string(path);
    // Taken before the move empties sprite. The object lives on the heap, so the pointer stays
    // valid as the map grows.
    const Sprite* raw = sprite.get();
    sprites_.emplace(std::string(path), std::move(sprite));
    return raw;
}

const Sprite* SpriteLibrary::Get(World& world, std::string_view path) {
    if (const Sprite* s = TryGet(world, path)) return s;
    throw ContentError("Sprite '" + std::string(path) + "': no file " + world.GetResources().Root() + "/" + std::string(path) + ".svg");
}

SpriteLibrary& SpriteLibrary::Of(World& world) {
    if (auto* s = world.GetSystem<SpriteLibrary>()) return *s;
    return world.AddSystem(std::make_unique<SpriteLibrary>());
}

}  // namespace Engine
