#pragma once

#include "characters/Employee.h"

namespace Quill::Whiskerdom::Controller {

// The player's own cat: works like staff, with its own animation set and
// without delayed work requests.
class MainCharacter : public Employee {
    WK_COMPONENT(MainCharacter)
public:
    void OnEnable() override;
    void SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback = {}) override;
    using Employee::SetCharacterState;
    void SetCharacterState(Utils::CharacterState state, bool checkTask, float delay) override;
    void DoIdle() override;
    void LoadCharacterCosmetic() {}

    // The animations the main character's skeleton has; others fall back.
    static std::string_view MapAnimation(std::string_view animName);
};

}  // namespace Quill::Whiskerdom::Controller
