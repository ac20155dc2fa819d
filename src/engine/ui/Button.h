#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Image;

enum class ButtonTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };

// A clickable button. Its look follows its state on the target image: a
// colour tint or, with SpriteSwap, the pressed or disabled sprite shown over
// the image's own sprite (the image's sprite itself is never replaced, so a
// screen may change it freely). A button that is not interactable still
// catches the pointer but never clicks.
class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler, public IInteractable {
    WK_COMPONENT(Button)
public:
    ButtonTransition transition = ButtonTransition::ColorTint;
    Image* targetGraphic = nullptr;  // null: the image on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string pressedSprite;   // SpriteSwap; empty: keep the image's sprite
    std::string disabledSprite;

    // Runtime listeners; RemoveAllListeners leaves the layout's bound calls.
    UIEvent<> onClick;
    std::vector<UIActionCall> persistentCalls;  // authored as "onClick"

    bool Interactable() const { return interactable_; }
    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }
    // Clicks as a pointer would: does nothing when not interactable or inactive.
    void Click();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;

    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Image* Target() const;
    void ApplyState();
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace Engine
