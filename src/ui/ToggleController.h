#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class World;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// An on/off switch whose knob slides across its body. A tap starts the
// slide; when it ends the state flips and the finish action runs with it.
// Every switch of a world advances one shared progress.
class ToggleController final : public Engine::Component {
    WK_COMPONENT(ToggleController)
public:
    bool isOn = false;
    Engine::Color onColorBg = Engine::Color::White();
    Engine::Color offColorBg = Engine::Color::White();
    Engine::Image* toggleBgImage = nullptr;
    Engine::RectTransform* toggle = nullptr;  // the body; its width bounds the knob's travel
    Engine::GameObject* handle = nullptr;
    float handleOffset = 0;  // inset of the knob from the body's edge
    Engine::GameObject* onIcon = nullptr;
    Engine::GameObject* offIcon = nullptr;
    std::string keyToggle;  // a label for the layout; the switch never reads it
    float speed = 5;        // progress per second

    void Init(bool on, std::function<void(bool)> action);
    // The tap: starts (or keeps) the slide.
    void Switching();
    // One frame of the slide away from toggleStatus.
    void Toggle(bool toggleStatus);
    Engine::Vec3 SmoothMove(Engine::GameObject* knob, float startPosX, float endPosX);
    void StopSwitching();

    bool IsSwitching() const { return switching; }
    float OnPosX() const { return onPosX; }
    float OffPosX() const { return offPosX; }
    float HandleSize() const { return handleSize; }
    // The progress every switch of the world shares, 0 to 1.
    static float& SharedProgress(Engine::World& world);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    // The knob's positions, from the body's width and the knob's size.
    void Measure();
    void ShowState(bool on);

    Engine::RectTransform* handleTransform = nullptr;
    float handleSize = 0;
    float onPosX = 0;
    float offPosX = 0;
    bool switching = false;
    std::function<void(bool)> finishActionCall;
};

}  // namespace Quill::Whiskerdom::UI
