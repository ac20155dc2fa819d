/*
 * Create builds the widgets once, Start wires the buttons, and Show refills the content from the
 * current stage. Hide just deactivates the object, so widgets and listeners are kept between
 * showings.
 */
#pragma once

#include "engine/Component.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// Moving on: this stage beside the next, the reward and the requirement.
class ExpandUI final : public Engine::Component {
    // Pairs with WK_REGISTER_COMPONENT(ExpandUI) in the source file, so a rename must change both.
    WK_COMPONENT(ExpandUI)
public:
    Engine::Button* expandBtn = nullptr;
    Engine::Button* closeBtn = nullptr;
    Engine::Button* closeBg = nullptr;
    Engine::Button* worldMapBtn = nullptr;
    Engine::Image* currentImg = nullptr;
    Engine::Image* nextImg = nullptr;
    Engine::Image* rewardIcon = nullptr;
    Engine::Text* currentNameText = nullptr;
    Engine::Text* nextNameText = nullptr;
    Engine::Text* rewardCountText = nullptr;
    Engine::Text* requireText = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* expandText = nullptr;

    void Show();
    void Hide() { gameObject().SetActive(false); }
    void Start() override;

    // Returns the component with its object still inactive; call Show to open it.
    static ExpandUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
