#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

class ToggleController;

// The settings popup: vibration, sound and music switches, each written to
// the save the moment it flips, and the game's version.
class SettingUI final : public Engine::Component {
    WK_COMPONENT(SettingUI)
public:
    ToggleController* vibrationToggle = nullptr;
    ToggleController* soundToggle = nullptr;
    ToggleController* musicToggle = nullptr;
    Engine::Button* closeBtn = nullptr;
    Engine::Button* bgClose = nullptr;
    Engine::Text* txtVersion = nullptr;

    void Show();
    void Hide();
    void Start() override;

    // "Version " and the application's version.
    static std::string VersionText();
    // Lays the popup out under the canvas, hidden.
    static SettingUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
