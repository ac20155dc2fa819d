#pragma once

#include "core/ProductData.h"
#include "core/SingletonMono.h"
#include "core/StageConfigData.h"
#include "engine/Math.h"

namespace Quill::Whiskerdom::UI {
class LevelUpProductUI;
class NewProductUI;
}  // namespace Quill::Whiskerdom::UI

namespace Quill::Whiskerdom::Manager {

// The two product popups of the stage, on a world-space canvas that moves
// next to the label tapped.
class ProductUIManager final : public Utils::SingletonMono<ProductUIManager> {
    WK_COMPONENT(ProductUIManager)
public:
    UI::NewProductUI* newProductUI = nullptr;
    UI::LevelUpProductUI* levelProductUI = nullptr;

    Engine::GameObject* iconGem() const;
    UI::NewProductUI* NewProductUI() const { return newProductUI; }
    UI::LevelUpProductUI* LevelProductUI() const { return levelProductUI; }

    void ShowNewProductUI(Engine::Vec2 pos, const Config::StageProductConfigData& productConfig);
    void ShowUpgradeProductUI(Engine::Vec2 pos, const Data::ProductData& productData);
    void RefreshProductUI(const Data::ProductData& productData);
    void HideProductUI();
    // The gem stays hidden while a star's diamond flies from it, whatever the
    // popup refreshes meanwhile; released, it shows again after a moment if
    // the product can still earn a star.
    void HoldGem();
    void ReleaseGem();
    static constexpr float kGemBackSeconds = 0.1f;
    void UpdateButtonState();
    bool AnyOpen() const;

    void Awake() override;
    void Update() override;

private:
    void Build();
    void ShowGem();
    bool gemHeld_ = false;
};

}  // namespace Quill::Whiskerdom::Manager
