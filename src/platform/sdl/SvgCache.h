#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "platform/sdl/Compositor.h"
#include "platform/sdl/SvgRaster.h"

namespace Platform {

// Sprites rasterised from their SVG, in memory for the compositor.
//
// Each sprite has a base raster at the current screen scale (screen px per
// reference px); a new scale drops every raster, so art stays sharp after a
// resize. Draws at another size ask for a raster of exactly that size (an
// unrotated sprite then copies pixel for pixel), or, rotated, for the nearest
// of a ladder of sizes √2 apart, which the compositor resamples. Rasters
// other than the base are kept while used; beyond what the last frame drew,
// only a capped amount of them stays, and only a few new ones are made per
// frame. Art the platform is still decoding draws as nothing until it is ready.
class SvgCache {
public:
    SvgCache() = default;
    ~SvgCache();
    SvgCache(const SvgCache&) = delete;
    SvgCache& operator=(const SvgCache&) = delete;

    void SetScale(float scale);
    float Scale() const { return scale_; }

    // The base raster (empty while the art is not ready). Throws
    // Engine::ContentError naming the file when it cannot be read or drawn.
    const Image& Get(const Engine::Sprite& sprite);
    // The sprite stretched to w×h px; null when this frame's budget of new
    // rasters is spent.
    const Image* GetSized(const Engine::Sprite& sprite, int w, int h);
    // A raster to resample for a draw at `scale` screen px per reference px:
    // the nearest rung of the ladder, or the base while the budget is spent.
    const Image& ForScale(const Engine::Sprite& sprite, float scale);

    // Ages the rasters; call once a frame.
    void EndFrame();

    // While deferring, art never rasterised before waits once this frame has
    // spent its time on rasterising: it is drawn a frame or two later instead
    // of one frame taking as long as all of it (a stage's art, drawn behind the
    // loading screen, is ready when the screen lifts).
    void SetDeferring(bool deferring) { deferring_ = deferring; }
    static constexpr double kRasterMsPerFrame = 6;
    // A picture asked for whole (a screenshot) makes every raster it needs at
    // once, however many: it has no later frame to finish in.
    void SetWhole(bool whole) { whole_ = whole; }
    // True when the sprite has no raster yet and must wait for a later frame.
    bool MustWait(const Engine::Sprite& sprite) const;

    size_t Count() const { return rasters_.size(); }
    size_t Bytes() const { return bytes_; }
    void Clear();
    // Art asked for that the platform is still decoding.
    int Pending() const { return raster_.Pending(); }

private:
    struct Key {
        const Engine::Sprite* sprite;
        int w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.sprite) * 1000003u ^ (static_cast<size_t>(k.w) << 20 ^ static_cast<size_t>(k.h));
        }
    };
    struct Entry {
        Image image;
        uint64_t lastUsed = 0;
        bool base = false;
    };
    const Image* Find(const Key& key);
    void Touch(Entry& e);
    // Null while the art is not ready.
    const Image* Make(const Key& key, bool base);

    float scale_ = 1;
    SvgRaster raster_;
    std::unordered_map<Key, Entry, KeyHash> rasters_;
    size_t bytes_ = 0;
    size_t frameBytes_ = 0;  // of those, the ones drawn this frame
    uint64_t frame_ = 0;
    int madeThisFrame_ = 0;
    bool whole_ = false;
    double spentMs_ = 0;  // rasterising this frame
    bool deferring_ = false;
    bool OutOfTime() const { return deferring_ && spentMs_ >= kRasterMsPerFrame; }
    Key BaseKey(const Engine::Sprite& sprite) const;
};

}  // namespace Platform
