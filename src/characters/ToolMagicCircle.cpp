/*
 * Fades the line's alpha in on activation and out on deactivation, using one routine stepped at
 * fixed time. _onRun drops repeated activations and deactivations; TurnOn and TurnOff bypass it.
 */
#include "characters/ToolMagicCircle.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(ToolMagicCircle)

void ToolMagicCircle::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_Line", _Line);
}

void ToolMagicCircle::OnToolStart() {
    if (_Line) _Line->color.a = 0;
    _onRun = false;
}

void ToolMagicCircle::Activated() {
    if (_onRun) return;
    _onRun = true;
    LineUp(0, 1);
}

void ToolMagicCircle::Deactivated() {
    if (!_onRun) return;
    _onRun = false;
    LineUp(1, 0);
}

void ToolMagicCircle::TurnOn() { LineUp(0, 1); }
void ToolMagicCircle::TurnOff() { LineUp(1, 0); }

void ToolMagicCircle::LineUp(float start, float end) {
    if (!_Line) return;
    auto fade = [](ToolMagicCircle* self, float from, float to) -> Engine::Routine {
        float elapsed = 0;
        while (true) {
            co_await Engine::WaitFixedStep{};
            elapsed += self->world().GetTime().FixedDeltaTime();
            if (elapsed >= 0.6f) {
                // Sets the exact end value, since the last step can overshoot 0.6.
                self->_Line->color.a = to;
                co_return;
            }
            // Fading from 0 to 1, an elapsed 0.3 gives 0.3 / 0.6 = 0.5.
            self->_Line->color.a = from + elapsed / 0.6f * (to - from);
        }
    };
    // Ends a fade still running, or two routines would write the same alpha.
    StopAllRoutines();
    StartRoutine(fade(this, start, end));
}
