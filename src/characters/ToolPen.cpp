/*
 * Registers the pen, which takes its fields and tool hooks from the scissors.
 */
#include "characters/ToolPen.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolPen)

void ToolPen::VisitFields(Engine::FieldVisitor& v) {
    ToolScissors::VisitFields(v);
}


