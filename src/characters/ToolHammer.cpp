/*
 * Plays the hammer animation while in use and fires the sparks from its "action" events, so they
 * keep time with the blows.
 */
#include "characters/ToolHammer.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolHammer)

void ToolHammer::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Obj", _Obj);
    v.Ref("_Sparkle", _Sparkle);
}

void ToolHammer::OnToolStart() {
    if (!_Obj) return;
    // The handler is set once at start and tests _Sparkle at each event, so the emitter is
    // optional.
    if (auto* state = _Obj->GetAnimationState())
        state->onEvent = [this](Engine::TrackEntry&, const Engine::EventKey& e) {
            if (e.name == "action" && _Sparkle) _Sparkle->Play();
        };
    Rest(_Obj);
}

void ToolHammer::Activated() { Play(_Obj, "anim"); }

void ToolHammer::Deactivated() { Rest(_Obj); }
