/*
 * Draws strings with SDL_ttf into white premultiplied images and keeps them, keyed by text, size
 * and style, with measured widths in a cache of their own. Get draws missing strings until the
 * frame's time limit is spent, then hands out an empty entry instead. EndFrame renews that time
 * and drops strings long unused, so it has to run once per frame. Fonts are opened on first use
 * and stay open until the cache is destroyed.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <chrono>

#include "engine/Sprite.h"

namespace Platform {

TextCache::TextCache(FontFiles fonts) : files_(std::move(fonts)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw Engine::ContentError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    Font(24, false, 0);  // fail at start-up, not mid-game, on a broken font file
    Font(24, true, 0);
}

TextCache::~TextCache() {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::Font(int px, bool bold, int outline, bool italic) {
    // Clamped before the key is built, so sizes 600 and 900 share the one font opened at 512.
    px = std::clamp(px, 1, 512);
    auto key = std::make_tuple(px, bold, outline, italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& file = bold ? files_.bold : files_.regular;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) throw Engine::ContentError("Font '" + file + "': cannot be opened (" + TTF_GetError() + ")");
    // Outline and style are set once, on opening: both are part of the key, so a cached font never
    // has to be switched between looks.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    if (italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

const TextCache::Entry& TextCache::Get(const std::string& text, int px, bool bold, int outline, bool italic) {
    Key key{text, px, outline, bold, italic};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.entry;
    }
    // A negative limit means none. The check comes before drawing, so a string begun just under
    // the limit may overrun it. The empty entry is not stored, so asking again in a later frame
    // can still draw the text.
    if (limitMs_ >= 0 && spentMs_ >= limitMs_ && !text.empty()) {
        static const Entry notReady;
        ++unready_;
        return notReady;
    }
    const auto started = std::chrono::steady_clock::now();
    Slot slot;
    slot.lastUsed = frame_;
    if (!text.empty()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(Font(px, bold, outline, italic), text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
            // White with coverage in alpha: premultiplied, every channel is the alpha.
            Image& img = slot.entry.image;
            img.w = s->w;
            img.h = s->h;
            img.px.resize(static_cast<size_t>(s->w) * s->h);
            for (int y = 0; y < s->h; ++y) {
                // The pitch is in bytes and may include padding, so each row's start is computed
                // from it rather than from the width.
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    uint32_t a = row[x] >> 24;
                    // Half coverage, a = 0x80, becomes 0x80808080.
                    img.px[static_cast<size_t>(y) * s->w + x] = a << 24 | a << 16 | a << 8 | a;
                }
            }
            SDL_UnlockSurface(s);
            img.MeasureContent();
        }
        if (s) SDL_FreeSurface(s);
    }
    // Includes the time taken to open a font this string was the first to need.
    spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Stored even when rendering failed: the image is then empty, and stays so until the entry
    // ages out.
    return entries_.emplace(std::move(key), slot).first->second.entry;
}

int TextCache::Measure(const std::string& text, int px, bool bold, bool italic) {
    if (text.empty()) return 0;
    // Layout measures the same words every frame; shaping them is the costly part.
    Key key{text, px, 0, bold, italic};
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    // A string that cannot be measured counts as zero wide, and that width is cached too.
    if (TTF_SizeUTF8(Font(px, bold, 0, italic), text.c_str(), &w, &h) != 0) w = 0;
    // Counters make one-off strings without end: start again rather than grow.
    if (widths_.size() >= 4096) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

int TextCache::LineHeight(int px, bool bold) { return TTF_FontLineSkip(Font(px, bold, 0)); }
int TextCache::Ascent(int px, bool bold) { return TTF_FontAscent(Font(px, bold, 0)); }

void TextCache::EndFrame() {
    ++frame_;
    spentMs_ = 0;
    // Below 256 strings nothing is dropped, however old.
    if (entries_.size() < 256) return;
    // Strings unused for two seconds go; counters and timers make many one-off strings.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A string last used in frame 100 goes once frame_ reaches 241.
        if (frame_ - it->second.lastUsed > 140) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform
