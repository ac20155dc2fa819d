#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace Engine {

class Transform;

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this ∘ o: applies o first.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    static Affine TRS(Vec2 t, float degrees, Vec2 s);
    // World matrix of a transform (position, rotation and scale of every parent).
    static Affine Of(const Transform& t);
};

// Order of the named sorting layers (first is drawn first) and the renderers
// that are live, kept in one place so the backend need not search the tree.
class RenderSettings final : public System {
public:
    RenderSettings();
    void SetSortingLayers(std::vector<std::string> names) { layers_ = std::move(names); }
    const std::vector<std::string>& SortingLayers() const { return layers_; }
    // Unknown names sort after every known layer, once warned about.
    int LayerIndex(const std::string& name);
    Color background{0.96f, 0.90f, 0.80f, 1};

    static RenderSettings& Of(World& world);

    // Live renderers in the order they went live; the draw sorts a copy.
    const std::vector<class Renderer*>& Renderers() const { return renderers_; }
    // Where a renderer falls in the draw: by sorting layer, then order, then
    // the order it went live. Lower keys are drawn first.
    struct DrawKey {
        int layer = 0;
        int order = 0;
        uint64_t serial = 0;
        auto operator<=>(const DrawKey&) const = default;
    };
    DrawKey KeyOf(const class Renderer& r);
    // The live renderers, first drawn first.
    std::vector<class Renderer*> InDrawOrder();
    void Add(Renderer* r);
    void Remove(Renderer* r);

private:
    std::vector<std::string> layers_;
    std::vector<std::string> warned_;
    std::vector<Renderer*> renderers_;
    uint64_t nextSerial_ = 0;
};

// Something drawn in the world, sorted by sorting layer, then order, then the
// order it went live.
class Renderer : public Component {
public:
    std::string sortingLayer = "Default";
    int32_t sortingOrder = 0;
    Color color = Color::White();

    void SetSortingLayer(std::string name) { sortingLayer = std::move(name); }
    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetAlpha(float a) { color.a = a; }
    float Alpha() const { return color.a; }
    uint64_t LiveSerial() const { return serial_; }
    void VisitFields(FieldVisitor& v) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSettings;
    uint64_t serial_ = 0;
};

// A sprite drawn at the object's transform; `size` (world units) stretches it,
// nine-sliced when the sprite has borders. A zero size draws it at its own size.
class SpriteRenderer : public Renderer {
    WK_COMPONENT(SpriteRenderer)
public:
    std::string sprite;  // resource path, "Sprites/Products/HPPotion"
    bool flipX = false, flipY = false;
    Vec2 size{};

    void SetSprite(std::string path) { sprite = std::move(path); }
    void SetSprite(const Sprite* s) { sprite = s ? s->path : std::string(); }
    // The loaded sprite, or null when none is set. A missing file throws.
    const Sprite* GetSprite() const;
    // Drawn size in local units.
    Vec2 DrawSize() const;
    void VisitFields(FieldVisitor& v) override;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// Text in the world, e.g. a price over a product. fontSize is in canvas px at
// the reference resolution (100 per world unit), so 36 is 0.36 units high.
class TextRenderer : public Renderer {
    WK_COMPONENT(TextRenderer)
public:
    std::string text;
    float fontSize = 36;
    bool bold = true;
    TextAlign align = TextAlign::Center;
    // Outline in px at the reference resolution; 0 for none.
    float outline = 0;
    Color outlineColor{0.23f, 0.16f, 0.13f, 1};

    void SetText(std::string t) { text = std::move(t); }
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace Engine
