/*
 * Fills a bar over a given number of seconds and fires a callback at the end. SetCooldown arms it,
 * Update advances and finishes it, and LateUpdate keeps its renderers in front of the followed
 * one. Both per-frame steps depend on running_, so Hide stops the progress without calling the
 * stored action.
 */
#include "characters/EmployeeCooldown.h"

#include <algorithm>

#include "characters/RendererRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/Renderer.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(EmployeeCooldown)

void EmployeeCooldown::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("img", img);
    v.Ref("canvas", canvas);
    Quill::Whiskerdom::Controller::RefRenderer(v, "followRenderer", followRenderer);
}

void EmployeeCooldown::Awake() {
    // A bar armed before Awake runs must stay visible.
    if (canvas && !running_) canvas->SetActive(false);
}

void EmployeeCooldown::SetFill(float f) {
    fill_ = f;
    if (img) {
        Engine::Vec3 s = img->transform().LocalScale();
        // Only the drawn scale is clamped; fill_ itself may pass 1.
        s.x = std::clamp(f, 0.0f, 1.0f);
        img->transform().SetLocalScale(s);
    }
}

void EmployeeCooldown::SetCooldown(float d, std::function<void()> action) {
    SetFill(0);
    running_ = true;
    if (canvas) canvas->SetActive(true);
    duration = d;
    finishAction = std::move(action);
}

void EmployeeCooldown::Hide() {
    running_ = false;
    if (canvas) canvas->SetActive(false);
}

void EmployeeCooldown::Update() {
    if (!running_) return;
    const float dt = world().GetTime().DeltaTime();
    // With a duration of 2, a frame of 0.5 adds 0.25. A zero or negative duration finishes on the
    // first update.
    SetFill(duration > 0 ? fill_ + dt / duration : 1.0f);
    if (fill_ < 1.0f) return;
    // Hidden before the action runs, so an action that starts a new bar keeps it.
    auto action = std::move(finishAction);
    finishAction = nullptr;
    Hide();
    if (action) action();
}

void EmployeeCooldown::LateUpdate() {
    if (!running_ || !followRenderer || !canvas) return;
    for (Engine::Renderer* r : canvas->GetComponentsInChildren<Engine::Renderer>(true)) {
        r->sortingLayer = followRenderer->sortingLayer;
        r->sortingOrder = followRenderer->sortingOrder + (&r->gameObject() == canvas ? 1 : 2);
    }
}

}  // namespace Quill::Whiskerdom::Controller
