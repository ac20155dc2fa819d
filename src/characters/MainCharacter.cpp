/*
 * Gives the player's cat its own handling of animations and states. An animation request is mapped
 * to a name, checked against the inherited rules and then handed to ChangeAnimation. State changes
 * skip the mapping and, when asked, report to the stage at once, ignoring the delay.
 */
#include "characters/MainCharacter.h"

#include <array>

#include "core/Constants.h"
#include "engine/ComponentRegistry.h"
#include "engine/Skeleton.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;
using Utils::Constants;

WK_REGISTER_COMPONENT(MainCharacter)

void MainCharacter::OnEnable() {
    // Calls Character directly, so Employee::OnEnable does not run for this cat.
    Character::OnEnable();
    SetCharacterState(State::Idle, false, 0);
}

std::string_view MainCharacter::MapAnimation(std::string_view animName) {
    static constexpr std::array<std::string_view, 9> own = {"Idle", "Walk2_Carry_Back", "Cook", "Walk2_Back", "Walk2_Carry_Side",
                                                            "Cook_Back", "Cook_Front", "Walk2_Front", "Walk2_Side"};
    // Returns the table's view, not the argument, so the result does not depend on the caller's
    // string staying alive.
    for (std::string_view n : own)
        if (n == animName) return n;
    return Constants::ANIMNAME_CARRYFOOD_FRONT;
}

void MainCharacter::SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback) {
    if (!skeleton || !skeleton->GetAnimationState()) return;
    const std::string_view mapped = MapAnimation(animName);
    if (!ApplyAnimationRules(mapped, true)) return;
    ChangeAnimation(mapped, loop, std::move(finishCallback));
}

void MainCharacter::SetCharacterState(State state, bool checkTask, float) {
    // Idle requested while already idle does not restart the animation but still reaches the stage
    // call below. Order also plays the idle animation, yet returns before that call.
    if (!(state == State::Idle && CharacterState == State::Idle)) {
        CharacterState = state;
        if (state != State::Idle && state != State::Order) return;
        ChangeAnimation(Constants::ANIMNAME_IDLE_FRONT, true);
        if (state != State::Idle) return;
    }
    if (checkTask)
        if (StageController* stage = Stage()) stage->CharacterAction(this);
}

void MainCharacter::DoIdle() { ChangeAnimation(Constants::ANIMNAME_IDLE_FRONT, true); }

}  // namespace Quill::Whiskerdom::Controller
