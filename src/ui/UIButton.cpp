/*
 * Turns pointer events into clicks, press feedback and, for a spamable button, repeated clicks
 * during a hold. Awake records the resting scale and sprite that later releases return to. A press
 * sets isPointerDown and may start RepeatRoutine, which invokes the same ClickEvent as an ordinary
 * click. Release, disabling the object and switching to the disabled sprite all clear
 * isPointerDown, and the routine ends when it next wakes and sees that.
 */
#include "ui/UIButton.h"

#include "audio/GameAudioManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "ui/WiggleEffect.h"

WK_REGISTER_COMPONENT(UIButton)

void UIButton::VisitFields(Engine::FieldVisitor& v) {
    v.Field("isScaleEffect", isScaleEffect);
    v.Field("isSpriteSwap", isSpriteSwap);
    v.Field("isSpamable", isSpamable);
    v.Field("scale", scale);
    v.Field("clickDelay", clickDelay);
    v.Field("clickSpaceTime", clickSpaceTime);
    v.Field("pressedSprite", pressedSprite);
    v.Field("disableSprite", disableSprite);
    v.Ref("_Effect", _Effect);
    v.Field("interactable", _interactable);
}

void UIButton::Awake() {
    parent = gameObject().Parent();
    // Must come before UpdateSprite, whose disabled branch puts this scale back.
    localScaleOld = transform().LocalScale();
    imgButton = GetComponent<Engine::Image>();
    if (imgButton) normalSprite = imgButton->sprite;
    UpdateSprite();
}

void UIButton::interactable(bool on) {
    _interactable = on;
    UpdateSprite();
}

void UIButton::AddListener(std::function<void()> action) {
    ClickEvent.RemoveAllListeners();
    ClickEvent.AddListener(std::move(action));
}

void UIButton::ReturnParent() { gameObject().SetParent(parent, true); }

void UIButton::OnPointerDown(Engine::PointerEventData&) {
    if (!_interactable) return;
    isPointerDown = true;
    if (isScaleEffect) transform().SetLocalScale(localScaleOld * 1.1f);
    if (isSpriteSwap) UpdateSprite();
    timeDown = static_cast<float>(world().GetTime().TimeSinceStart());
    if (isSpamable) {
        // A second press without a release must not leave the first loop sounding.
        if (_HoldLoopSfx) world().Destroy(_HoldLoopSfx);
        _HoldLoopSfx = nullptr;
        if (auto* audio = Quill::Whiskerdom::Manager::GameAudioManager::Instance())
            if (Engine::AudioSource* loop = audio->PlayButtonSoundLoop()) _HoldLoopSfx = &loop->gameObject();
        // Each press gets its own number. If the player releases and presses again within the
        // delay, isPointerDown is true once more, but the first routine holds 1 while the count is
        // 2, so it ends and only one keeps clicking.
        StartRoutine(RepeatRoutine(clickDelay, ++pressCount_));
    }
}

Engine::Routine UIButton::RepeatRoutine(float delay, int press) {
    // One routine loops instead of restarting itself; the timing is the same.
    // It ends by itself once the press is over (never stopped from inside a click).
    for (;;) {
        co_await Engine::WaitSeconds{delay};
        // Checked after the wait and before the click, so a press shorter than the first delay
        // gives no repeat. With the default times, a hold clicks at about 0.2, 0.25 and 0.3
        // seconds.
        if (!isPointerDown || press != pressCount_) co_return;
        ClickEvent.Invoke();
        timeDown = static_cast<float>(world().GetTime().TimeSinceStart());
        if (_Effect) _Effect->TriggerWiggle();
        delay = clickSpaceTime;
    }
}

void UIButton::ReleaseHold() {
    transform().SetLocalScale(localScaleOld);
    isPointerDown = false;
}

void UIButton::OnPointerUp(Engine::PointerEventData&) {
    // Comes before UpdateSprite, which picks the pressed or normal sprite from isPointerDown.
    ReleaseHold();
    UpdateSprite();
    _FirstClick = false;
    if (_HoldLoopSfx) {
        world().Destroy(_HoldLoopSfx);
        _HoldLoopSfx = nullptr;
    }
}

void UIButton::OnPointerClick(Engine::PointerEventData&) {
    if (!_interactable) return;
    ClickEvent.Invoke();
    _FirstClick = true;
}

void UIButton::OnDisable() {
    // Also ends the repeat: a waiting routine that wakes later finds the press over.
    isPointerDown = false;
    transform().SetLocalScale(localScaleOld);
    // Hidden mid-hold, no release ever comes: the hold sound would loop for good.
    if (_HoldLoopSfx) {
        world().Destroy(_HoldLoopSfx);
        _HoldLoopSfx = nullptr;
    }
}

void UIButton::UpdateSprite() {
    if (!imgButton) return;
    // The disabled look wins over the pressed one, and the early return keeps the lines below from
    // replacing it.
    if (!_interactable && !disableSprite.empty()) {
        imgButton->sprite = disableSprite;
        ReleaseHold();
        return;
    }
    // With neither a pressed nor a disabled sprite set, the image is left alone, so a sprite given
    // to it elsewhere survives.
    if (!pressedSprite.empty()) imgButton->sprite = isPointerDown ? pressedSprite : normalSprite;
    else if (!disableSprite.empty()) imgButton->sprite = normalSprite;
}
