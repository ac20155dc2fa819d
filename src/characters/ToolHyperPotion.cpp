/*
 * Stirs the spoon and scales the circle and the bubble between zero and their stored sizes. Start
 * and activation need all three parts and do nothing if one is missing, while deactivation can
 * still rest the spoon alone.
 */
#include "characters/ToolHyperPotion.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolHyperPotion)

void ToolHyperPotion::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Spoon", _Spoon);
    v.Ref("_EnergyCircle", _EnergyCircle);
    v.Ref("_Bubble", _Bubble);
}

void ToolHyperPotion::OnToolStart() {
    if (!_Spoon || !_EnergyCircle || !_Bubble) return;
    Rest(_Spoon);
    // Both sizes are stored before the parts are zeroed, or activation would have nothing to grow
    // them to.
    _EnergyOriginScale = _EnergyCircle->transform().LocalScale();
    _BubbleOriginScale = _Bubble->transform().LocalScale();
    _EnergyCircle->transform().SetLocalScale({});
    _Bubble->transform().SetLocalScale({});
}

void ToolHyperPotion::Activated() {
    if (!_Spoon || !_EnergyCircle || !_Bubble) return;
    Play(_Spoon, "Anim");
    // Both parts are handed the same _ScaleTimeCount.
    ScaleUp(_EnergyCircle, _EnergyOriginScale, _ScaleTimeCount);
    ScaleUp(_Bubble, _BubbleOriginScale, _ScaleTimeCount);
}

void ToolHyperPotion::Deactivated() {
    if (!_Spoon) return;
    Rest(_Spoon);
    // Both parts shrink together, or neither when one is already gone.
    if (!_EnergyCircle || !_Bubble || IsZeroScale(_EnergyCircle) || IsZeroScale(_Bubble)) return;
    ScaleDown(_EnergyCircle, _EnergyOriginScale, _ScaleTimeCount);
    ScaleDown(_Bubble, _BubbleOriginScale, _ScaleTimeCount);
}
