/*
 * Runs a flame and bubble bursts, with the flame as the gate: without it, activation and
 * deactivation return before they touch the bubbles.
 */
#include "characters/ToolMPPotion.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolMPPotion)

void ToolMPPotion::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Energy", _Energy);
    v.Ref("_Bubble", _Bubble);
}

void ToolMPPotion::OnToolStart() {
    if (_Energy) {
        // Stored before zeroing, as the size that activation grows back to.
        _EnergyOriginScale = _Energy->transform().LocalScale();
        _Energy->transform().SetLocalScale({});
    }
    Deactivated();
}

void ToolMPPotion::Activated() {
    if (!_Energy) return;
    _Energy->SetAnimation("Fire", true);
    _BubbleOn = true;
    StartBursts(_Bubble, 1.5f, bursts_);
    ScaleUp(&_Energy->gameObject(), _EnergyOriginScale, _ScaleTimeCount);
}

void ToolMPPotion::Deactivated() {
    if (!_Energy) return;
    _BubbleOn = false;
    // Uses the id that StartBursts was given, so both calls must share bursts_.
    StopBursts(_Bubble, bursts_);
    ScaleDown(&_Energy->gameObject(), _EnergyOriginScale, _ScaleTimeCount);
}
