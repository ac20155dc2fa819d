/*
 * Action notes the start position and arms the hop; Update then lifts the coin along a quarter
 * sine and, when time is up, books its destruction 0.2 s later.
 */
#include "characters/CoinAction.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"

WK_REGISTER_COMPONENT(CoinAction)

void CoinAction::Action() {
    _OriginPosition = transform().Position();
    _Dir = {0, 1, 0};
    _TimeCount = 0;
    _OnRun = true;
    if (Engine::GameObject* second = gameObject().Child(1)) second->SetActive(false);
}

void CoinAction::Update() {
    if (!_OnRun) return;
    _TimeCount = std::min(_TimeCount + world().GetTime().DeltaTime(), _TimeMax);
    // Quick at first, easing into the top: halfway through the time the angle is 45 degrees, so a
    // 0.2 hop already stands at about 0.14.
    _Dir.y = _MaxY * std::sin(_TimeCount / _TimeMax * 90.0f * Engine::Deg2Rad);
    transform().SetPosition(_OriginPosition + _Dir);
    if (_TimeCount < _TimeMax) return;
    _OnRun = false;
    Engine::GameObject* self = &gameObject();
    Engine::DelayedCalls::Of(world()).After(0.2f, [self] { self->world().Destroy(self); }, this);
}
