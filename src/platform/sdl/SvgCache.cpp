#include "platform/sdl/SvgCache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace Platform {

namespace {
constexpr int kNewRastersPerFrame = 8;
// Bytes of rasters other than the bases kept beyond those the last frame drew.
constexpr size_t kBudget = 24u << 20;
constexpr uint64_t kUnusedFrames = 700;  // ten seconds at 70 fps
constexpr int kMaxSide = 4096;
}  // namespace

SvgCache::~SvgCache() {
    Clear();
    for (auto& [s, h] : handles_) g_object_unref(h);
}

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

RsvgHandle* SvgCache::Handle(const Engine::Sprite& sprite) {
    if (auto it = handles_.find(&sprite); it != handles_.end()) return it->second;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(sprite.file.c_str(), &err);
    if (!handle) {
        std::string msg = err ? err->message : "unreadable";
        if (err) g_error_free(err);
        throw Engine::ContentError("Sprite '" + sprite.file + "': librsvg cannot read it (" + msg + ")");
    }
    handles_[&sprite] = handle;
    return handle;
}

Image SvgCache::Rasterise(RsvgHandle* handle, const Engine::Sprite& sprite, int w, int h, const Engine::Affine& m) {
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(cs);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
    RsvgRectangle viewport{0, 0, sprite.pixelSize.x, sprite.pixelSize.y};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
        std::string msg = err ? err->message : "render failed";
        if (err) g_error_free(err);
        cairo_surface_destroy(cs);
        throw Engine::ContentError("Sprite '" + sprite.file + "': librsvg cannot draw it (" + msg + ")");
    }
    cairo_surface_flush(cs);
    // Cairo's ARGB32 is premultiplied 0xAARRGGBB, which is what the compositor blends.
    Image out;
    out.w = w;
    out.h = h;
    out.px.resize(static_cast<size_t>(w) * h);
    const unsigned char* src = cairo_image_surface_get_data(cs);
    int stride = cairo_image_surface_get_stride(cs);
    for (int y = 0; y < h; ++y) std::memcpy(out.px.data() + static_cast<size_t>(y) * w, src + static_cast<size_t>(y) * stride, w * sizeof(uint32_t));
    cairo_surface_destroy(cs);
    out.MeasureContent();
    return out;
}

const Image* SvgCache::Find(const Key& key) {
    auto it = rasters_.find(key);
    if (it == rasters_.end()) return nullptr;
    Touch(it->second);
    return &it->second.image;
}

const Image& SvgCache::Make(const Key& key, bool base) {
    const Engine::Sprite& s = *key.sprite;
    const auto started = std::chrono::steady_clock::now();
    Image img = Rasterise(Handle(s), s, key.w, key.h, Engine::Affine{key.w / s.pixelSize.x, 0, 0, key.h / s.pixelSize.y, 0, 0});
    spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!base) {
        ++madeThisFrame_;
        bytes_ += img.Bytes();
        frameBytes_ += img.Bytes();
    }
    Entry& e = rasters_[key];
    e = {std::move(img), frame_, base};
    return e.image;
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
    return Make(key, true);
}

const Image* SvgCache::GetSized(const Engine::Sprite& sprite, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    Key key{&sprite, w, h};
    if (const Image* img = Find(key)) return img;
    if (madeThisFrame_ >= kNewRastersPerFrame || OutOfTime()) return nullptr;
    Get(sprite);  // a broken file fails here, naming it
    return &Make(key, false);
}

const Image& SvgCache::ForScale(const Engine::Sprite& sprite, float scale) {
    const Image& base = Get(sprite);
    if (!(scale > 0)) return base;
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
