/*
 * Runs the forge's flame and smoke: start stores the flame's own scale and collapses it,
 * activation grows it back, deactivation shrinks it again.
 */
#include "characters/ToolBlackSmith.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolBlackSmith)

void ToolBlackSmith::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Energy", _Energy);
    v.Ref("_Smoke", _Smoke);
}

void ToolBlackSmith::OnToolStart() {
    if (_Energy) {
        // Read before the scale is zeroed, or the flame would have no size to grow back to.
        _EnergyOriginScale = _Energy->transform().LocalScale();
        _Energy->transform().SetLocalScale({});
    }
    Deactivated();
}

void ToolBlackSmith::Activated() {
    PlayParticles(_Smoke);
    if (!_Energy) return;
    _Energy->SetAnimation("Fire", true);
    ScaleUp(&_Energy->gameObject(), _EnergyOriginScale, _ScaleTimeCount);
}

void ToolBlackSmith::Deactivated() {
    StopParticles(_Smoke);
    if (_Energy) ScaleDown(&_Energy->gameObject(), _EnergyOriginScale, _ScaleTimeCount);
}
