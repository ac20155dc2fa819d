/*
 * Plays the work animation and, when given the worker's renderer, draws the tool above it until
 * deactivation restores the order stored at start.
 */
#include "characters/ToolScissors.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolScissors)

void ToolScissors::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Obj", _Obj);
}

void ToolScissors::OnToolStart() {
    _Renderer = _Obj;
    if (_Renderer) _OriginSortOrder = _Renderer->sortingOrder;
    Rest(_Obj);
}

void ToolScissors::Activated() { Play(_Obj, WorkAnimation()); }

void ToolScissors::Activated(Engine::Renderer* staff) {
    // A worker at order 5 puts the tool at 7.
    if (_Renderer && staff) _Renderer->sortingOrder = staff->sortingOrder + 2;
    Activated();
}

void ToolScissors::Deactivated() {
    Rest(_Obj);
    if (_Renderer) _Renderer->sortingOrder = _OriginSortOrder;
}
