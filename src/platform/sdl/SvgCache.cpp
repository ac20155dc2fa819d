#include "platform/sdl/SvgCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform {

namespace {
constexpr int kNewRastersPerFrame = 8;
// Bytes of rasters other than the bases kept beyond those the last frame drew.
constexpr size_t kBudget = 24u << 20;
constexpr uint64_t kUnusedFrames = 700;  // ten seconds at 70 fps
constexpr int kMaxSide = 4096;

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

// The thread that makes queued rasters. It draws with files of its own: a
// librsvg handle is used by one thread only.
struct SvgCache::Background {
    struct Job {
        Key key;
    };
    struct Done {
        Key key;
        Image image;
        bool drawn = false;
        std::string error;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<Done> done;
    // What the thread draws from: copies, so it never reads the world's own
    // sprites, which may go before it stops. Node-based: entries stay put.
    std::unordered_map<const Engine::Sprite*, Engine::Sprite> copies;
    bool stop = false;
    std::thread thread;

    Background() {
        try {
            thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No threads here (a browser build without them): Collect makes them in slices.
        }
    }
    ~Background() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }
    bool Threaded() const { return thread.joinable(); }

    static Done Make(SvgRaster& raster, const Engine::Sprite& sprite, const Key& key) {
        Done d{key, {}, false, {}};
        try {
            d.drawn = raster.Draw(sprite, key.w, key.h, d.image);
        } catch (const std::exception& e) {
            d.error = e.what();
        }
        return d;
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (stop) return;
            // Files are read afresh for each batch and let go of once it is
            // done, so parsed art is not kept twice for the whole game.
            SvgRaster raster;
            while (!jobs.empty() && !stop) {
                Job job = jobs.front();
                jobs.pop_front();
                const Engine::Sprite& sprite = copies.at(job.key.sprite);
                lock.unlock();
                Done d = Make(raster, sprite, job.key);
                lock.lock();
                done.push_back(std::move(d));
            }
        }
    }
};

SvgCache::SvgCache() = default;
SvgCache::~SvgCache() = default;

void SvgCache::Clear() {
    rasters_.clear();
    counts_.clear();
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
    spentMs_ += MsSince(started);
    if (!drawn) return nullptr;
    ++newThisFrame_;
    if (!base) {
        ++madeThisFrame_;
        bytes_ += img.Bytes();
        frameBytes_ += img.Bytes();
    }
    auto [it, added] = rasters_.try_emplace(key);
    if (added) ++counts_[key.sprite];
    it->second = {std::move(img), frame_, base};
    return &it->second.image;
}

void SvgCache::Forget(const Key& key) {
    auto it = counts_.find(key.sprite);
    if (it != counts_.end() && --it->second <= 0) counts_.erase(it);
}

void SvgCache::Queue(const Key& key) {
    // Every raster still to come counts, even of a sprite the last picture
    // showed at another size: the frame has nothing to draw in its place.
    ++unready_;
    const bool urgent = urgent_ || !preparing_;  // wanted by what shows
    const bool fresh = queued_.insert(key).second;
    newThisFrame_ += fresh;
    if (!fresh && !urgent) return;
    if (!background_) background_ = std::make_unique<Background>();
    {
        std::lock_guard lock(background_->mutex);
        background_->copies.try_emplace(key.sprite, *key.sprite);
        auto& jobs = background_->jobs;
        if (!fresh) {
            // Wanted on screen now: ahead of what is only wanted later.
            auto it = std::find_if(jobs.begin(), jobs.end(), [&](const Background::Job& j) { return j.key == key; });
            if (it == jobs.end() || it == jobs.begin()) return;  // being made, or next
            jobs.erase(it);
        }
        if (urgent) jobs.push_front({key});
        else jobs.push_back({key});
    }
    background_->wake.notify_one();
}

void SvgCache::Store(const Key& key, Image&& img) {
    if (rasters_.count(key)) return;  // made in a frame meanwhile
    const bool base = key == BaseKey(*key.sprite);
    // Counted as drawn this frame: what was prepared is not pushed out before it is shown.
    if (!base) {
        bytes_ += img.Bytes();
        frameBytes_ += img.Bytes();
    }
    rasters_[key] = {std::move(img), frame_, base};
    ++counts_[key.sprite];
}

void SvgCache::Collect() {
    if (!background_) return;
    std::vector<Background::Done> done;
    if (background_->Threaded()) {
        std::lock_guard lock(background_->mutex);
        done.swap(background_->done);
    } else {
        // One raster at least, then as many as fit the frame's time.
        const auto started = std::chrono::steady_clock::now();
        while (!background_->jobs.empty() && (done.empty() || MsSince(started) < kRasterMsPerFrame)) {
            const Key& key = background_->jobs.front().key;
            done.push_back(Background::Make(raster_, *key.sprite, key));
            background_->jobs.pop_front();
        }
    }
    std::string error;
    for (Background::Done& d : done) {
        queued_.erase(d.key);
        if (!d.error.empty()) error = d.error;
        // Not ready (still decoding): a later frame that still wants it asks again.
        else if (d.drawn) Store(d.key, std::move(d.image));
    }
    if (!error.empty()) throw Engine::ContentError(error);
}

SvgCache::Key SvgCache::BaseKey(const Engine::Sprite& sprite) const {
    return {&sprite, std::max(1, static_cast<int>(std::lround(sprite.pixelSize.x * scale_))),
            std::max(1, static_cast<int>(std::lround(sprite.pixelSize.y * scale_)))};
}

namespace {
const Image kNotReady;
}

const Image& SvgCache::Get(const Engine::Sprite& sprite) {
    const Key key = BaseKey(sprite);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        Entry& e = it->second;
        if (!e.base) {
            e.base = true;  // made as a sized raster first; the base is never aged out
            bytes_ -= e.image.Bytes();
            if (e.lastUsed == frame_) frameBytes_ -= e.image.Bytes();
        }
        e.lastUsed = frame_;
        return e.image;
    }
    if (!preparing_) ++missedThisFrame_;
    if (Later(sprite)) {
        Queue(key);
        return kNotReady;
    }
    if (queued_.count(key)) return kNotReady;  // on its way: not made twice
    const Image* made = Make(key, true);
    return made ? *made : kNotReady;
}

const Image* SvgCache::GetSized(const Engine::Sprite& sprite, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    Key key{&sprite, w, h};
    if (const Image* img = Find(key)) return img;
    if (!preparing_) ++missedThisFrame_;
    if (Later(sprite)) {
        // Only this size is wanted: the caller must not fall back to others.
        Queue(key);
        return &kNotReady;
    }
    if (queued_.count(key)) return nullptr;
    if (key == BaseKey(sprite)) {
        const Image& base = Get(sprite);
        return base.px.empty() ? nullptr : &base;
    }
    if (!whole_ && (madeThisFrame_ >= kNewRastersPerFrame || OutOfTime())) return nullptr;
    return Make(key, false);
}

const Image& SvgCache::ForScale(const Engine::Sprite& sprite, float scale) {
    const Image& base = Get(sprite);
    if (!(scale > 0) || (base.px.empty() && !Later(sprite))) return base;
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
    if (Later(sprite)) return kNotReady;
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
    missedLastFrame_ = missedThisFrame_;
    missedThisFrame_ = 0;
    newLastFrame_ = newThisFrame_;
    newThisFrame_ = 0;
    spentMs_ = 0;
    // Sizes that have not come back for a while (a tween that ended, a zoom) go.
    if (frame_ % 70 == 0) {
        for (auto it = rasters_.begin(); it != rasters_.end();) {
            if (!it->second.base && frame_ - it->second.lastUsed > kUnusedFrames) {
                bytes_ -= it->second.image.Bytes();
                Forget(it->first);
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
        Forget(k);
        rasters_.erase(it);
    }
}

}  // namespace Platform
