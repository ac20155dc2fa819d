/*
 * Declares the popup component, which refers to its parts by raw pointers that stay null until
 * Create fills them.
 */
#pragma once

#include "core/StageConfigData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// Offers a locked product for its unlock cost.
class NewProductUI final : public Engine::Component {
    WK_COMPONENT(NewProductUI)
public:
    Engine::Text* costText = nullptr;
    Engine::Text* nameText = nullptr;
    Engine::GameObject* backGround = nullptr;
    Engine::Button* unlockBtn = nullptr;
    // A copy of the product last given to Show; the tap and the price check both read it.
    Config::StageProductConfigData productConfig;

    Engine::GameObject* BackGround() const { return backGround; }
    Engine::Button* UnlockBtn() const { return unlockBtn; }
    void Show(const Config::StageProductConfigData& config);
    // Call after Show and whenever the gold changes, as the button does not follow either by
    // itself.
    void UpdateButtonState();
    void Start() override;

    static NewProductUI* Create(Engine::GameObject* root);
};

}  // namespace Quill::Whiskerdom::UI
