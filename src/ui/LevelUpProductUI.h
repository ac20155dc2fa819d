#pragma once

#include <vector>

#include "core/ProductData.h"
#include "engine/Component.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

class UIButton;

namespace Quill::Whiskerdom::UI {

// A product's level, price, time, star progress and the level-up button
// that repeats while held.
class LevelUpProductUI final : public Engine::Component {
    WK_COMPONENT(LevelUpProductUI)
public:
    Engine::GameObject* background = nullptr;
    Engine::Text* levelText = nullptr;
    Engine::Text* nameText = nullptr;
    Engine::Image* progress = nullptr;
    Engine::Text* productCostText = nullptr;
    Engine::Text* productTimeText = nullptr;
    Engine::Text* upgradeCostText = nullptr;
    Engine::GameObject* coinObj = nullptr;
    UIButton* upgradeBtn = nullptr;
    std::vector<Engine::GameObject*> stars;
    Data::ProductData productData;
    bool maxLevel = false;
    Engine::GameObject* gemIcon = nullptr;

    Engine::GameObject* GemIcon() const { return gemIcon; }
    Engine::GameObject* BackGround() const { return background; }
    bool MaxLevel() const { return maxLevel; }
    UIButton* UpgradeBtn() const { return upgradeBtn; }

    // Without data the current product is shown again.
    void Show(const Data::ProductData* data);
    void UpdateButtonState();
    // Which star slots and stars show for a stage whose products reach
    // maxProductLevel, at `earned` stars: (slot shown, star shown) per slot.
    static std::vector<std::pair<bool, bool>> StarRow(int32_t maxProductLevel, int32_t earned, size_t slots);
    void Start() override;

    static LevelUpProductUI* Create(Engine::GameObject* root);
};

}  // namespace Quill::Whiskerdom::UI
