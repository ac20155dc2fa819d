#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/FieldVisitor.h"
#include "engine/Math.h"

namespace Engine {
class Renderer;
class SpriteRenderer;
class TextRenderer;
}  // namespace Engine

namespace Quill::Whiskerdom::Controller {

// A finished product: follows the cat carrying it or sits on a counter with its price.
class ProductController : public Engine::Component {
    WK_COMPONENT(ProductController)
public:
    Engine::SpriteRenderer* productRenderer = nullptr;
    Engine::TextRenderer* costText = nullptr;
    Engine::GameObject* _TxtCoinPosition = nullptr;
    Engine::Weak<Engine::GameObject> _Follow;
    Engine::Vec3 _Offset{};
    Utils::ProductType _Type = Utils::ProductType::None;
    double _Cost = 0;

    void SetProductData(Utils::ProductType type, bool showCost, Engine::GameObject* follow, double cost);
    void SetOffset(Engine::Vec3 offset) { _Offset = offset; }
    void SetParent(Engine::GameObject* parent, Engine::GameObject* follow);
    void SetFollow(Engine::GameObject* follow) { _Follow = follow; }
    void ShowCost();
    void HideCost();
    void SetOverLap(const Engine::Renderer* surface);
    Engine::SpriteRenderer* Renderer() const { return productRenderer; }
    bool CostShown() const;

    // The picture of a product, as the product icons are named.
    static std::string ProductSprite(Utils::ProductType type);

    void VisitFields(Engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace Quill::Whiskerdom::Controller
