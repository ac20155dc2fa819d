/*
 * Runs a switch from tap to finished state. Switching only raises a flag; Update then calls Toggle
 * each frame, which asks SmoothMove for the knob's place and shows the look of the target state.
 * SmoothMove advances the world's shared progress and lets StopSwitching end the slide, flip isOn
 * and call the finish action. OnDisable drives the same path in one step, so an interrupted slide
 * ends like a full one.
 */
#include "ui/ToggleController.h"

#include <algorithm>

#include "audio/GameAudioManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(ToggleController)
WK_REGISTER_UI_ACTION(ToggleController, Switching)

namespace {
// Kept as a system of the world, so the progress belongs to that world rather than to one switch.
struct SwitchProgress final : Engine::System {
    float t = 0;
};
}  // namespace

float& ToggleController::SharedProgress(Engine::World& world) {
    auto* p = world.GetSystem<SwitchProgress>();
    if (!p) p = &world.AddSystem(std::make_unique<SwitchProgress>());
    return p->t;
}

void ToggleController::Awake() { Measure(); }

void ToggleController::Measure() {
    // A layout built in code sets the parts after the component exists, so
    // Init measures again.
    handleTransform = handle ? handle->GetComponent<Engine::RectTransform>() : nullptr;
    // With a part missing, the positions from the last successful measure stay as they are.
    if (!handleTransform || !toggle) return;
    handleSize = handleTransform->Size().x;
    const float w = toggle->Size().x;
    // A body 160 wide with a 60 wide knob and an offset of 5 gives 80 - 30 - 5 + 1 = 46 for on,
    // and -46 for off.
    onPosX = w / 2 - handleSize / 2 - handleOffset + 1;
    offPosX = -onPosX;
}

void ToggleController::ShowState(bool on) {
    if (onIcon) onIcon->SetActive(on);
    if (offIcon) offIcon->SetActive(!on);
    if (toggleBgImage) toggleBgImage->SetColor(on ? onColorBg : offColorBg);
}

void ToggleController::Init(bool on, std::function<void(bool)> action) {
    isOn = on;
    finishActionCall = std::move(action);
    // Measured before the knob is placed, because the next line uses the fresh positions.
    Measure();
    if (handle) handle->transform().SetLocalPosition({isOn ? onPosX : offPosX, 0, 0});
    ShowState(isOn);
}

void ToggleController::Switching() {
    switching = true;
    if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlayButtonSound();
}

void ToggleController::Update() {
    if (switching) Toggle(isOn);
}

void ToggleController::Toggle(bool toggleStatus) {
    const Engine::Vec3 at = toggleStatus ? SmoothMove(handle, onPosX, offPosX) : SmoothMove(handle, offPosX, onPosX);
    if (handle) handle->transform().SetLocalPosition(at);
    // The look of the state it is moving to.
    ShowState(!toggleStatus);
}

Engine::Vec3 ToggleController::SmoothMove(Engine::GameObject*, float startPosX, float endPosX) {
    float& t = SharedProgress(world());
    // Settings stay lively whatever the game's time scale.
    t += world().GetTime().UnscaledDeltaTime() * speed;
    // The progress can overshoot 1 on the last frame; the clamp stops the knob exactly at its end.
    const float x = startPosX + (endPosX - startPosX) * std::clamp(t, 0.0f, 1.0f);
    // This may flip isOn and run the finish action before the knob is moved. Toggle works from its
    // own copy of the old state, so it still shows the right look afterwards.
    StopSwitching();
    return {x, 0, 0};
}

void ToggleController::StopSwitching() {
    float& t = SharedProgress(world());
    if (t <= 1) return;
    switching = false;
    t = 0;
    isOn = !isOn;
    if (finishActionCall) finishActionCall(isOn);
}

void ToggleController::OnDisable() {
    // Closed mid-slide: the tap still counts, and is saved now rather than
    // finishing when the popup opens again.
    if (!switching || world().ShuttingDown()) return;
    float& t = SharedProgress(world());
    // StopSwitching needs a progress strictly above 1, so the small extra makes this single Toggle
    // call finish the slide.
    t = std::max(t, 1.0f) + 1e-3f;
    Toggle(isOn);
}

void ToggleController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("isOn", isOn);
    v.Field("onColorBg", onColorBg);
    v.Field("offColorBg", offColorBg);
    v.Ref("toggleBgImage", toggleBgImage);
    v.Ref("toggle", toggle);
    v.Ref("handle", handle);
    v.Field("handleOffset", handleOffset);
    v.Ref("onIcon", onIcon);
    v.Ref("offIcon", offIcon);
    v.Field("keyToggle", keyToggle);
    v.Field("speed", speed);
}

}  // namespace Quill::Whiskerdom::UI
