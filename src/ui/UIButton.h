/*
 * Declares a button that receives its input through the engine's pointer interfaces, with its
 * settings and press state as public fields. Whoever uses it registers an action on ClickEvent and
 * switches it with interactable, which refreshes the sprite as well as the flag.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Image;
class AudioSource;
}

class WiggleEffect;

// A pressable image with scale and sprite feedback that can repeat its click
// while held (the product level-up button).
class UIButton final : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerClickHandler,
                       public Engine::IInteractable {
    WK_COMPONENT(UIButton)
public:
    Engine::GameObject* parent = nullptr;
    // The resting scale, read in Awake; releases and OnDisable write it back, so a scale set later
    // is lost at the next release.
    Engine::Vec3 localScaleOld{1, 1, 1};
    Engine::Image* imgButton = nullptr;
    bool isScaleEffect = false;
    bool isSpriteSwap = false;
    bool isSpamable = false;
    float scale = 1.1f;
    // Seconds held before the first repeated click; clickSpaceTime is the wait between those that
    // follow.
    float clickDelay = 0.2f;
    float clickSpaceTime = 0.05f;
    // Overwritten in Awake with the image's own sprite when there is an image.
    std::string normalSprite;
    std::string pressedSprite;
    std::string disableSprite;
    WiggleEffect* _Effect = nullptr;
    // The object playing the hold sound, destroyed by this button and null when no loop is held.
    Engine::GameObject* _HoldLoopSfx = nullptr;
    bool _FirstClick = false;
    bool isPointerDown = false;
    float timeDown = 0;
    Engine::UIEvent<> ClickEvent;

    bool interactable() const { return _interactable; }
    bool IsInteractable() const override { return _interactable; }
    // Also swaps to the disabled sprite (which ends a hold at once).
    void interactable(bool on);
    // Replaces every listener with this one.
    void AddListener(std::function<void()> action);
    void ReturnParent();

    void OnPointerDown(Engine::PointerEventData&) override;
    void OnPointerUp(Engine::PointerEventData&) override;
    void OnPointerClick(Engine::PointerEventData&) override;

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void UpdateSprite();
    void ReleaseHold();
    Engine::Routine RepeatRoutine(float delay, int press);
    bool _interactable = false;
    // Number of the latest spamable press, by which a repeat routine knows whether it is still
    // current.
    int pressCount_ = 0;
};
