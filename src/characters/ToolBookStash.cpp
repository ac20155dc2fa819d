/*
 * Reuses the scroll chest's behaviour, but deactivation plays a looped-state "Idle" animation at
 * speed 1 instead of calling Rest.
 */
#include "characters/ToolBookStash.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolBookStash)

void ToolBookStash::VisitFields(Engine::FieldVisitor& v) {
    ToolScrollChest::VisitFields(v);
}

void ToolBookStash::Deactivated() {
    Play(_Obj, "Idle", 1.0f);
    StopSmoke();
}
