#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
//
// While preparing (the frame shows none of what is drawn, a loading screen
// covers it), a raster not made yet is not made in the frame: it is queued,
// made on a thread of its own (in slices between frames where there are no
// threads) and taken in by a later frame's Collect.
class SvgCache {
public:
    SvgCache();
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

    // Misses are queued rather than made, and draw as an empty image.
    // Urgent ones (to be shown as soon as made) go ahead of the others.
    void SetPreparing(bool preparing, bool urgent = true) {
        preparing_ = preparing;
        urgent_ = urgent;
    }
    bool Preparing() const { return preparing_; }
    // Takes in the rasters made in the background; call before a frame draws.
    // Throws Engine::ContentError for a file the background could not draw.
    void Collect();
    // Queued rasters not taken in yet.
    size_t Queued() const { return queued_.size(); }
    // Rasters asked for while preparing that were not ready, since the last reset.
    int Unready() const { return unready_; }
    void ResetUnready() { unready_ = 0; }
    // Rasters the last frame asked for and did not have, whether it made
    // them itself or drew without them.
    int MissedLastFrame() const { return missedLastFrame_; }
    // Rasters the last frame was the first to ask for: neither made nor on
    // their way before it.
    int NewLastFrame() const { return newLastFrame_; }

    // While deferring, a sprite with no raster yet is made in the background
    // and drawn a frame or two later, and new sizes of the others are made
    // only while the frame has spent less than kRasterMsPerFrame on them.
    void SetDeferring(bool deferring) { deferring_ = deferring; }
    static constexpr double kRasterMsPerFrame = 6;
    // A picture asked for whole (a screenshot) makes every raster it needs at
    // once, however many: it has no later frame to finish in.
    void SetWhole(bool whole) { whole_ = whole; }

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
    struct Background;
    const Image* Find(const Key& key);
    // Queues a raster to be made in the background (once).
    void Queue(const Key& key);
    void Store(const Key& key, Image&& img);
    void Touch(Entry& e);
    // Null while the art is not ready.
    const Image* Make(const Key& key, bool base);

    float scale_ = 1;
    SvgRaster raster_;
    std::unordered_map<Key, Entry, KeyHash> rasters_;
    size_t bytes_ = 0;
    size_t frameBytes_ = 0;  // of those, the ones drawn this frame
    uint64_t frame_ = 0;
    int madeThisFrame_ = 0;     // other than bases, against the per-frame cap
    int missedThisFrame_ = 0;
    int missedLastFrame_ = 0;
    int newThisFrame_ = 0;
    int newLastFrame_ = 0;
    bool preparing_ = false;
    bool urgent_ = false;
    int unready_ = 0;
    std::unordered_set<Key, KeyHash> queued_;
    std::unordered_map<const Engine::Sprite*, int> counts_;  // rasters of each sprite
    void Forget(const Key& key);
    std::unique_ptr<Background> background_;
    bool whole_ = false;
    double spentMs_ = 0;  // rasterising this frame
    bool deferring_ = false;
    bool OutOfTime() const { return deferring_ && spentMs_ >= kRasterMsPerFrame; }
    Key BaseKey(const Engine::Sprite& sprite) const;
    // Whether a raster of the sprite not made yet is to be queued, not made now.
    bool Later(const Engine::Sprite& sprite) const { return preparing_ || (deferring_ && !counts_.count(&sprite)); }
};

}  // namespace Platform
