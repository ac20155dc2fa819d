#pragma once

#include <functional>

#include "core/Enums.h"
#include "engine/Component.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
}  // namespace Engine

// A currency icon that flies from a point of the scene to its HUD counter.
class PopCurrency final : public Engine::Component {
    WK_COMPONENT(PopCurrency)
public:
    Quill::Whiskerdom::Utils::CurrencyType type = Quill::Whiskerdom::Utils::CurrencyType::Diamond;
    Engine::Image* iconGold = nullptr;
    Engine::Image* iconDiamond = nullptr;
    Engine::Image* iconCurrency = nullptr;
    Engine::GameObject* target = nullptr;
    std::function<void()> OnComplete;
    Engine::Camera* cameraMain = nullptr;
    Engine::GameObject* fromPos = nullptr;

    void Show(Engine::GameObject* from, Quill::Whiskerdom::Utils::CurrencyType currency, std::function<void()> onComplete);
    void Awake() override;
    void OnEnable() override;
};
