/*
 * Turns pointer events and the interactable flag into a look on the target image and into click
 * calls. Changes to the pressed or interactable flag in the methods here are followed by
 * ApplyState, which works the look out afresh from both. Clicking takes a separate path that
 * ignores the pressed flag.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(Button)
WK_REGISTER_COMPONENT(Mask)
WK_REGISTER_COMPONENT(RectMask)

void Mask::VisitFields(FieldVisitor& v) { v.Field("showMaskGraphic", showMaskGraphic); }

Image* Button::Target() const { return targetGraphic ? targetGraphic : GetComponent<Image>(); }

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so enabling the button again while the pointer is still held
    // shows it as normal.
    if (!on) pressed_ = false;
    ApplyState();
}

void Button::ApplyState() {
    Image* img = Target();
    if (!img) return;
    bool disabled = !interactable_;
    switch (transition) {
        case ButtonTransition::None: break;
        case ButtonTransition::ColorTint:
            // Disabled outranks pressed, here and in SpriteSwap.
            img->tint = disabled ? disabledColor : pressed_ ? pressedColor : normalColor;
            break;
        case ButtonTransition::SpriteSwap:
            img->overrideSprite = disabled ? disabledSprite : pressed_ ? pressedSprite : std::string();
            break;
    }
}

void Button::Click() {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    std::string owner = "Button '" + gameObject().Path() + "'";
    // Authored calls run before the runtime listeners.
    for (const UIActionCall& call : persistentCalls) call.Invoke(owner);
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyState();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Awake() { ApplyState(); }

void Button::OnDisable() {
    // A button hidden while held must not come back pressed when OnEnable reapplies the look.
    pressed_ = false;
    ApplyState();
}

void Button::VisitFields(FieldVisitor& v) {
    // Sets the flag without ApplyState; the look follows at its next call, such as from Awake.
    v.Field("interactable", interactable_);
    UIFields::Enum(v, "transition", transition, 3, "0 (none), 1 (colour tint) or 2 (sprite swap)");
    v.Ref("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("pressedSprite", pressedSprite);
    v.Field("disabledSprite", disabledSprite);
    v.Field("onClick", persistentCalls);
}

}  // namespace Engine
