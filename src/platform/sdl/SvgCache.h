#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Renderer.h"
#include "engine/Sprite.h"

typedef struct _RsvgHandle RsvgHandle;

namespace Platform {

// Textures of sprites rasterised from their SVG at the current screen scale
// (screen px per reference px). A new scale drops every texture and
// rasterises again on demand, so art stays sharp after a resize.
//
// Sprites drawn rotated, mirrored or resized are also rasterised as drawn
// (the SVG through the draw's own 2×2 map), so the software renderer only
// copies pixels and edges stay smooth. Those rasters are kept while used, up
// to a memory cap, and only a few new ones are made per frame.
class SvgCache {
public:
    explicit SvgCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SvgCache();
    SvgCache(const SvgCache&) = delete;
    SvgCache& operator=(const SvgCache&) = delete;

    void SetScale(float scale);
    float Scale() const { return scale_; }
    // Throws Engine::ContentError naming the file when librsvg cannot render it.
    SDL_Texture* Get(const Engine::Sprite& sprite);

    struct Raster {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float originX = 0, originY = 0;  // where the sprite's pivot lies in the texture
        uint64_t lastUsed = 0;
    };
    // The sprite through a linear map from its local units (origin at the
    // pivot) to screen pixels; null when this frame's budget of new rasters is spent.
    const Raster* GetTransformed(const Engine::Sprite& sprite, const Engine::Affine& linear);
    // Ages the transformed rasters; call once a frame.
    void EndFrame();

    size_t Count() const { return textures_.size(); }
    size_t TransformedCount() const { return transformed_.size(); }
    void Clear();

    // Rasterises an SVG to a straight-alpha ARGB8888 surface (caller frees);
    // toPixels maps the SVG's own px to the surface's.
    static SDL_Surface* Rasterise(RsvgHandle* handle, const Engine::Sprite& sprite, int w, int h, const Engine::Affine& toPixels);

private:
    RsvgHandle* Handle(const Engine::Sprite& sprite);
    struct Key {
        const Engine::Sprite* sprite;
        int32_t a, b, c, d;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.sprite);
            for (int32_t v : {k.a, k.b, k.c, k.d}) h = h * 1000003u ^ static_cast<uint32_t>(v);
            return h;
        }
    };
    SDL_Renderer* renderer_;
    float scale_ = 1;
    std::unordered_map<const Engine::Sprite*, SDL_Texture*> textures_;
    std::unordered_map<const Engine::Sprite*, RsvgHandle*> handles_;
    std::unordered_map<Key, Raster, KeyHash> transformed_;
    size_t transformedBytes_ = 0;
    uint64_t frame_ = 0;
    int madeThisFrame_ = 0;
};

}  // namespace Platform
