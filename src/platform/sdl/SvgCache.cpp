#include "platform/sdl/SvgCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace Platform {

namespace {
constexpr int kNewRastersPerFrame = 8;
// Bytes of rasters other than the bases kept beyond those the last frame drew.
constexpr size_t kBudget = 24u << 20;
constexpr uint64_t kUnusedFrames = 700;  // ten seconds at 70 fps
constexpr int kMaxSide = 4096;
}  // namespace

SvgCache::~SvgCache() = default;

void SvgCache::Clear() {
    rasters_.clear();
    bytes_ = 0;
    frameBytes_ = 0;
}

void SvgCache::SetScale(float scale) {
    if (std::abs(scale - scale_) < 1e-4f) return;
    scale_ = scale;
    Clear();
}

const Image* SvgCache::Find(const Key& key) {
    auto it = rasters_.find(key);
    if (it == rasters_.end()) return nullptr;
    Touch(it->second);
    return &it->second.image;
}

const Image* SvgCache::Make(const Key& key, bool base) {
    Image img;
    const auto started = std::chrono::steady_clock::now();
    const bool drawn = raster_.Draw(*key.sprite, key.w, key.h, img);
    spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!drawn) return nullptr;
    if (!base) {
        ++madeThisFrame_;
        bytes_ += img.Bytes();
        frameBytes_ += img.Bytes();
    }
    Entry& e = rasters_[key];
    e = {std::move(img), frame_, base};
    return &e.image;
}

SvgCache::Key SvgCache::BaseKey(const Engine::Sprite& sprite) const {
    return {&sprite, std::max(1, static_cast<int>(std::lround(sprite.pixelSize.x * scale_))),
            std::max(1, static_cast<int>(std::lround(sprite.pixelSize.y * scale_)))};
}

bool SvgCache::MustWait(const Engine::Sprite& sprite) const { return OutOfTime() && !rasters_.count(BaseKey(sprite)); }

const Image& SvgCache::Get(const Engine::Sprite& sprite) {
    const Key key = BaseKey(sprite);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        Entry& e = it->second;
        e.lastUsed = frame_;
        if (!e.base) {
            e.base = true;  // made as a sized raster first; the base is never aged out
            bytes_ -= e.image.Bytes();
        }
        return e.image;
    }
    static const Image notReady;
    const Image* made = Make(key, true);
    return made ? *made : notReady;
}

const Image* SvgCache::GetSized(const Engine::Sprite& sprite, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    Key key{&sprite, w, h};
    if (const Image* img = Find(key)) return img;
    if (!whole_ && (madeThisFrame_ >= kNewRastersPerFrame || OutOfTime())) return nullptr;
    if (Get(sprite).px.empty()) return nullptr;  // a broken file fails here, naming it
    return Make(key, false);
}

const Image& SvgCache::ForScale(const Engine::Sprite& sprite, float scale) {
    const Image& base = Get(sprite);
    if (!(scale > 0) || base.px.empty()) return base;
    int rung = static_cast<int>(std::lround(2 * std::log2(scale / scale_)));
    if (rung == 0) return base;
    rung = std::clamp(rung, -16, 8);
    auto key = [&](int r) {
        float k = scale_ * std::exp2(r / 2.0f);
        return Key{&sprite, std::max(1, static_cast<int>(std::lround(sprite.pixelSize.x * k))),
                   std::max(1, static_cast<int>(std::lround(sprite.pixelSize.y * k)))};
    };
    Key want = key(rung);
    if (const Image* img = GetSized(sprite, want.w, want.h)) return *img;
    // This frame's budget is spent: the nearest rung already made, towards the base.
    for (int r = rung > 0 ? rung - 1 : rung + 1; r != 0; r += rung > 0 ? -1 : 1)
        if (const Image* img = Find(key(r))) return *img;
    return base;
}

void SvgCache::Touch(Entry& e) {
    if (!e.base && e.lastUsed != frame_) frameBytes_ += e.image.Bytes();
    e.lastUsed = frame_;
}

void SvgCache::EndFrame() {
    // What this frame drew is never dropped: the budget grows with it, so a
    // large window's frame cannot push out its own rasters and remake them
    // every frame. Memory stays bounded by dropping what the frame did not use.
    const uint64_t ended = frame_;
    const size_t inUse = frameBytes_;
    frameBytes_ = 0;
    ++frame_;
    madeThisFrame_ = 0;
    spentMs_ = 0;
    // Sizes that have not come back for a while (a tween that ended, a zoom) go.
    if (frame_ % 70 == 0) {
        for (auto it = rasters_.begin(); it != rasters_.end();) {
            if (!it->second.base && frame_ - it->second.lastUsed > kUnusedFrames) {
                bytes_ -= it->second.image.Bytes();
                it = rasters_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (bytes_ <= kBudget + inUse) return;
    // Over budget: drop the rasters unused longest until three quarters remain.
    std::vector<std::pair<uint64_t, Key>> byAge;
    byAge.reserve(rasters_.size());
    for (auto& [k, e] : rasters_)
        if (!e.base && e.lastUsed < ended) byAge.push_back({e.lastUsed, k});
    std::sort(byAge.begin(), byAge.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [age, k] : byAge) {
        if (bytes_ <= kBudget * 3 / 4 + inUse) break;
        auto it = rasters_.find(k);
        bytes_ -= it->second.image.Bytes();
        rasters_.erase(it);
    }
}

}  // namespace Platform
