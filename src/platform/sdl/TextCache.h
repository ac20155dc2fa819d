#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/sdl/Compositor.h"

namespace Platform {

// The game's fonts: Quicksand (Debian fonts-quicksand), else DejaVu Sans.
// The desktop build finds them through fontconfig (FontFiles.cpp), the
// browser build in the files packed with the page. Throws
// Engine::ContentError when neither is there or a font file cannot be opened.
struct FontFiles {
    std::string regular, bold;
    static FontFiles Find();
};

// Rendered strings as white premultiplied images (tinted when drawn), kept while used.
class TextCache {
public:
    explicit TextCache(FontFiles fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        Image image;  // empty for an empty string
        bool Empty() const { return image.px.empty(); }
    };
    // px: font size in screen pixels; outline: outline width in pixels (0: none).
    const Entry& Get(const std::string& text, int px, bool bold, int outline = 0, bool italic = false);
    // Advance width of text at a size, without drawing it.
    int Measure(const std::string& text, int px, bool bold, bool italic = false);
    // Line height and ascent at a size.
    int LineHeight(int px, bool bold);
    int Ascent(int px, bool bold);
    // Drops textures not used for a while; call once a frame.
    void EndFrame();
    // While limited, a string not rendered yet is rendered only while this
    // frame has spent less than ms rendering; the others come back empty and
    // are counted as unready (ResetUnready starts the count afresh).
    void LimitFrameTime(double ms) { limitMs_ = ms; }
    int Unready() const { return unready_; }
    void ResetUnready() { unready_ = 0; }
    size_t Count() const { return entries_.size(); }
    const FontFiles& Files() const { return files_; }

private:
    TTF_Font* Font(int px, bool bold, int outline, bool italic = false);
    struct Key {
        std::string text;
        int px, outline;
        bool bold, italic;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string>()(k.text) ^ (k.px * 131 + k.outline * 7 + k.bold * 2 + k.italic); }
    };
    struct Slot {
        Entry entry;
        uint64_t lastUsed = 0;
    };
    FontFiles files_;
    std::map<std::tuple<int, bool, int, bool>, TTF_Font*> fonts_;
    std::unordered_map<Key, Slot, KeyHash> entries_;
    std::unordered_map<Key, int, KeyHash> widths_;  // measured, not drawn
    uint64_t frame_ = 0;
    double limitMs_ = -1;  // none
    double spentMs_ = 0;   // rendering, this frame
    int unready_ = 0;
};

}  // namespace Platform
