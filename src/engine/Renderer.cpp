/*
 * Keeps the live renderers of a world and puts them in draw order, and flattens transforms into 2D
 * matrices. Enabling a renderer enters it in its world's RenderSettings, made on first use, and
 * disabling removes it. InDrawOrder then builds a sorted copy from each one's layer, order and
 * serial, leaving the registration list untouched.
 */
#include "engine/Renderer.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Engine {

WK_REGISTER_COMPONENT(SpriteRenderer)
WK_REGISTER_COMPONENT(TextRenderer)

Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
    // Zero degrees skips the trigonometry, so an unrotated matrix has exact zeros off the
    // diagonal.
    float c = 1, sn = 0;
    if (degrees != 0) {
        float r = degrees * Deg2Rad;
        c = std::cos(r);
        sn = std::sin(r);
    }
    return {c * s.x, sn * s.x, -sn * s.y, c * s.y, t.x, t.y};
}

Affine Affine::Of(const Transform& t) {
    Vec3 p = t.LocalPosition(), s = t.LocalScale();
    Affine m = TRS(p.xy(), t.LocalRotation(), s.xy());
    for (Transform* up = t.Parent(); up; up = up->Parent()) {
        Vec3 pp = up->LocalPosition(), ps = up->LocalScale();
        // Multiplying each parent on the left applies the child's own mapping first and the root's
        // last.
        m = TRS(pp.xy(), up->LocalRotation(), ps.xy()) * m;
    }
    return m;
}

RenderSettings::RenderSettings() : layers_{"Default"} {}

int RenderSettings::LayerIndex(const std::string& name) {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    auto it = std::find(warned_.begin(), warned_.end(), name);
    if (it == warned_.end()) {
        LogWarning("Sorting layer '" + name + "' is not in the layer list; drawn above the known layers");
        warned_.push_back(name);
        it = warned_.end() - 1;
    }
    // Unknown names take slots in the order they were first asked for: with two layers listed, the
    // first gets 2 and the next 3.
    return static_cast<int>(layers_.size() + (it - warned_.begin()));
}

RenderSettings::DrawKey RenderSettings::KeyOf(const Renderer& r) { return {LayerIndex(r.sortingLayer), r.sortingOrder, r.LiveSerial()}; }

std::vector<Renderer*> RenderSettings::InDrawOrder() {
    std::vector<std::pair<DrawKey, Renderer*>> keyed;
    keyed.reserve(renderers_.size());
    // Keys are taken once per renderer before sorting, since LayerIndex searches by name and can
    // add to warned_.
    for (Renderer* r : renderers_) keyed.emplace_back(KeyOf(*r), r);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Renderer*> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

RenderSettings& RenderSettings::Of(World& world) {
    if (auto* s = world.GetSystem<RenderSettings>()) return *s;
    return world.AddSystem(std::make_unique<RenderSettings>());
}

void RenderSettings::Add(Renderer* r) {
    // Going live again gives a new serial, so a renderer switched off and on draws after its
    // equals in layer and order.
    r->serial_ = ++nextSerial_;
    renderers_.push_back(r);
}
void RenderSettings::Remove(Renderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it != renderers_.end()) renderers_.erase(it);
}

void Renderer::OnEnable() { RenderSettings::Of(world()).Add(this); }
void Renderer::OnDisable() { RenderSettings::Of(world()).Remove(this); }

void Renderer::VisitFields(FieldVisitor& v) {
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingOrder", sortingOrder);
    v.Field("color", color);
}

const Sprite* SpriteRenderer::GetSprite() const {
    if (sprite.empty()) return nullptr;
    return SpriteLibrary::Of(world()).Get(world(), sprite);
}

Vec2 SpriteRenderer::DrawSize() const {
    // Both sides must be positive; a size of (2, 0) falls back to the sprite's own size, or to
    // zero with no sprite.
    if (size.x > 0 && size.y > 0) return size;
    const Sprite* s = GetSprite();
    return s ? s->Size() : Vec2{};
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("size", size);
}

void TextRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("bold", bold);
    v.Field("align", align);
    v.Field("outline", outline);
    v.Field("outlineColor", outlineColor);
}

}  // namespace Engine
