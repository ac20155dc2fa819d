/*
 * Starts two particle emitters together on activation and stops both on deactivation.
 */
#include "characters/ToolShield.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolShield)

void ToolShield::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Smoke", _Smoke);
    v.Ref("_Stoke", _Stoke);
}

// Starts at rest, so both emitters are stopped before the first use.
void ToolShield::OnToolStart() { Deactivated(); }

void ToolShield::Activated() {
    PlayParticles(_Smoke);
    PlayParticles(_Stoke);
}

void ToolShield::Deactivated() {
    StopParticles(_Smoke);
    StopParticles(_Stoke);
}
