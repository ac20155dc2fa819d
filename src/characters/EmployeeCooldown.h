#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/FieldVisitor.h"

namespace Engine { class Renderer; }

namespace Quill::Whiskerdom::Controller {

// The progress bar over a working cat; calls its action once when full.
class EmployeeCooldown : public Engine::Component {
    WK_COMPONENT(EmployeeCooldown)
public:
    // The fill: its object is stretched along x by the fill amount (pivot at its left end).
    Engine::GameObject* img = nullptr;
    Engine::GameObject* canvas = nullptr;  // the whole bar, shown while running
    Engine::Renderer* followRenderer = nullptr;
    std::function<void()> finishAction;
    float duration = 0;

    float FillAmount() const { return fill_; }
    bool Running() const { return canvas ? canvas->ActiveSelf() : running_; }

    void SetCooldown(float duration, std::function<void()> finishAction);
    void Hide();

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetFill(float f);
    float fill_ = 0;
    bool running_ = false;
};

}  // namespace Quill::Whiskerdom::Controller
