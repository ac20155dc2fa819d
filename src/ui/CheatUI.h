#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace Engine

// The developer panel: sets the current stage's gold, or jumps to another
// stage with a fresh record. Its HUD button shows only in a developer run.
class CheatUI final : public Engine::Component {
    WK_COMPONENT(CheatUI)
public:
    Engine::InputField* input = nullptr;  // stage id
    Engine::Text* message = nullptr;
    Engine::InputField* inputGold = nullptr;
    Engine::Button* confirmBtn = nullptr;
    Engine::Button* closeBtn = nullptr;
    Engine::Button* bgClose = nullptr;

    static constexpr const char* kInvalid = "Input not valid";

    // A gold entry wins over a stage entry; see the .cpp for the rules.
    void OnConfirm();
    void Show();
    void Hide();
    void OnEnable() override;
    void Start() override;

    // A whole number that fits 32 bits, nothing else around it.
    static std::optional<int32_t> ParseStageId(std::string_view text);
    // A finite amount of at least 0.
    static std::optional<double> ParseGold(std::string_view text);
    // A stage this build can open: it has its configuration and its template.
    bool StageExists(int32_t stageId);

    // Lays the panel out under the canvas, hidden.
    static CheatUI* Create(Engine::GameObject* canvas);
};
