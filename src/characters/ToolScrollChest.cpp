/*
 * Drops the chest into place on enable, then plays its work animation with smoke bursts while in
 * use; subclasses change the animation and the drop through virtual hooks.
 */
#include "characters/ToolScrollChest.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolScrollChest)

void ToolScrollChest::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Obj", _Obj);
    v.Ref("_Smoke", _Smoke);
    v.Field("_TimeScale", _TimeScale);
}

void ToolScrollChest::OnToolStart() { _Renderer = _Obj; }

void ToolScrollChest::OnEnable() {
    if (!DropsOnEnable()) return;
    // The drop is put off by one frame's time, and _Obj is tested when the call runs, not when it
    // is booked.
    Engine::DelayedCalls::Of(world()).After(world().GetTime().DeltaTime(), [this] {
        if (!_Obj) return;
        _Obj->timeScale = 1;
        _Obj->SetAnimation("Down", false);
    }, this);
}

void ToolScrollChest::Activated() {
    Play(_Obj, WorkAnimation(), _TimeScale);
    _SmokeOn = true;
    StartBursts(_Smoke, 2.0f, bursts_);
}

void ToolScrollChest::StopSmoke() {
    _SmokeOn = false;
    StopBursts(_Smoke, bursts_);
}

void ToolScrollChest::Deactivated() {
    Rest(_Obj);
    StopSmoke();
}
