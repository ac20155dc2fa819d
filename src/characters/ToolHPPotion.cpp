/*
 * Runs the cauldron's flame, spoon and bubble bursts; start stores the flame's full scale, zeroes
 * it and enters the resting state through Deactivated.
 */
#include "characters/ToolHPPotion.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolHPPotion)

void ToolHPPotion::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Energy", _Energy);
    v.Ref("_Spoon", _Spoon);
    v.Ref("_Bubble", _Bubble);
}

void ToolHPPotion::OnToolStart() {
    if (_Energy) {
        // Stored before zeroing, because both scaling calls take it as the full size.
        _EnergyOriginScale = _Energy->transform().LocalScale();
        _Energy->transform().SetLocalScale({});
    }
    Deactivated();
}

void ToolHPPotion::Activated() {
    if (_Energy) _Energy->SetAnimation("Fire", true);
    Play(_Spoon, "Anim");
    _BubbleOn = true;
    StartBursts(_Bubble, 1.5f, bursts_);
    if (_Energy) ScaleUp(&_Energy->gameObject(), _EnergyOriginScale, _ScaleTimeCount);
}

void ToolHPPotion::Deactivated() {
    Rest(_Spoon);
    _BubbleOn = false;
    // Takes the same id that StartBursts was given, so the two calls must keep sharing bursts_.
    StopBursts(_Bubble, bursts_);
    if (_Energy) ScaleDown(&_Energy->gameObject(), _EnergyOriginScale, _ScaleTimeCount);
}
