/*
 * Plays two short scale animations on its object, a wiggle and a press, each as a routine spread
 * over frames or fixed steps. Both multiply the scale stored in Start, so repeated runs do not add
 * up. A wiggle request is dropped while the button is not interactable or another wiggle runs.
 */
#include "ui/WiggleEffect.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

WK_REGISTER_COMPONENT(WiggleEffect)
WK_REGISTER_UI_ACTION(WiggleEffect, TriggerPress)

void WiggleEffect::Start() {
    _BtnMain = GetComponent<Engine::Button>();
    _OriginScale = transform().LocalScale();
}

void WiggleEffect::TriggerWiggle() {
    // An object without a button still wiggles.
    if (_BtnMain && !_BtnMain->Interactable()) return;
    if (_OnPerforming) return;
    StartRoutine(Wiggle());
}

Engine::Routine WiggleEffect::Wiggle() {
    _OnPerforming = true;
    transform().SetLocalScale(_OriginScale * 0.95f);
    float t = 0;
    while (t < 0.2f) {
        co_await Engine::NextFrame{};
        t += world().GetTime().DeltaTime();
        // Through 0.95, 1.05, 0.97 and 1.00 at x = 0, 1, 2, 3.
        const float x = 15 * t;
        transform().SetLocalScale(_OriginScale * (0.95f + 0.28666666f * x - 0.235f * x * x + 0.048333332f * x * x * x));
    }
    _OnPerforming = false;
    // The last frame usually lands past t = 0.2, so x exceeds 3 and the curve misses 1.00; this
    // restores the exact scale.
    transform().SetLocalScale(_OriginScale);
}

void WiggleEffect::TriggerPress() { StartRoutine(Press()); }

Engine::Routine WiggleEffect::Press() {
    transform().SetLocalScale(_OriginScale);
    const float v = 0.85f - 1.0f;
    float t = 0;
    for (;;) {
        co_await Engine::WaitFixedStep{};
        t += world().GetTime().FixedDeltaTime();
        if (t >= 0.1f) break;
        // Shrinks linearly: at t = 0.05 the factor is 1 + 0.5 * -0.15 = 0.925.
        transform().SetLocalScale(_OriginScale * (1 + (t / 0.1f) * v));
    }
    transform().SetLocalScale(_OriginScale * 0.85f);
}
