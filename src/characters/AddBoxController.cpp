/*
 * Runs a box that plays a drop animation, then loops a jump until it is opened. SetData() stores
 * the callback and arranges when canOpen becomes true; until then OnExcute() does nothing. Opening
 * passes the box's position to the callback once and returns the object to its pool, and
 * OnDisable() clears what the next use must not inherit.
 */
#include "characters/AddBoxController.h"

#include "tutorial/TutorialManager.h"

#include <cmath>

#include "audio/GameAudioManager.h"
#include "core/Constants.h"
#include "core/ObjectPoolManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/Skeleton.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(AddBoxController)

void AddBoxController::VisitFields(Engine::FieldVisitor& v) { v.Ref("skeleton", skeleton); }

void AddBoxController::SetData(std::function<void(Engine::Vec3)> onOpen) {
    callback = std::move(onOpen);
    canOpen = false;
    // The tutorial's box opens on a fixed clock, so its overlay and the box agree.
    const bool tutorialBox = Manager::TutorialManager::SavedStep() == 1004;
    if (tutorialBox) {
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
        // Registered under this object so that OnDisable() can cancel it; otherwise a late call
        // could unlock the box's next use.
        Engine::DelayedCalls::Of(world()).After(1.5f, [this] { canOpen = true; }, this);
    }
    if (skeleton) {
        // Opening normally waits for this animation to complete; without a track entry there is
        // nothing to wait for, so the box opens at once.
        auto entry = skeleton->SetAnimation("Down", false);
        if (entry)
            entry->onComplete = [this, tutorialBox](Engine::TrackEntry&) {
                if (!tutorialBox) canOpen = true;
                if (skeleton) skeleton->SetAnimation("Jump", true);
            };
        else if (!tutorialBox)
            canOpen = true;
    } else if (!tutorialBox) {
        // A box without its animation can be opened at once.
        canOpen = true;
    }
    SetOrder();
}

// Each call lifts the box another half unit, so call it once per placement. Starting at y 2, the
// order is 500 - 2.5 * 20 = 450.
void AddBoxController::SetOrder() {
    Engine::Vec3 p = transform().Position();
    p.y += 0.5f;
    transform().SetPosition(p);
    if (skeleton) skeleton->sortingOrder = 500 - static_cast<int>(std::trunc(p.y * 20.0f));
}

void AddBoxController::OnExcute() {
    if (!canOpen) return;
    canOpen = false;
    if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
    // The member is emptied before the action runs, so the action cannot fire twice.
    auto action = std::move(callback);
    callback = nullptr;
    if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::UnlockStash);
    const Engine::Vec3 at = transform().Position();
    if (action) action(at);
    if (auto* pools = Manager::ObjectPoolManager::Instance()) pools->ReturnObject(&gameObject(), Utils::Constants::ADDBOX_POOL_NAME);
}

void AddBoxController::OnDisable() {
    Engine::DelayedCalls::Of(world()).CancelTarget(this);
    callback = nullptr;
    canOpen = false;
}

}  // namespace Quill::Whiskerdom::Controller
