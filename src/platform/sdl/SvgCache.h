#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/Sprite.h"

namespace Platform {

// Textures of sprites rasterised from their SVG at the current screen scale
// (screen px per reference px). A new scale drops every texture and
// rasterises again on demand, so art stays sharp after a resize.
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
    size_t Count() const { return textures_.size(); }
    void Clear();

    // Rasterises an SVG file to a straight-alpha ARGB8888 surface (caller frees).
    static SDL_Surface* Rasterise(const Engine::Sprite& sprite, float scale);

private:
    SDL_Renderer* renderer_;
    float scale_ = 1;
    std::unordered_map<const Engine::Sprite*, SDL_Texture*> textures_;
};

}  // namespace Platform
