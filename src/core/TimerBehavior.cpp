#include "core/TimerBehavior.h"

#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"

namespace Quill::Whiskerdom::Utils {

WK_REGISTER_COMPONENT(TimerBehavior)

float TimerBehavior::Scaled(float fTime, bool ignoreTimeScale) const {
    // Waiting fTime x scale of scaled time is fTime of real time while the scale holds.
    float s = world().GetTime().TimeScale();
    return ignoreTimeScale && s > 0 ? fTime * s : fTime;
}

void TimerBehavior::StartTimer(int32_t id, float fTime, bool ignoreTimeScale) {
    timerID = id;
    Engine::DelayedCalls::Of(world()).After(Scaled(fTime, ignoreTimeScale), [this] {
        if (onTimerEnd) onTimerEnd(timerID);
    }, this);
}

void TimerBehavior::StartRepeatTimer(int32_t id, float fTime, bool ignoreTimeScale) {
    timerID = id;
    Engine::DelayedCalls::Of(world()).Every(0.01f, Scaled(fTime, ignoreTimeScale), [this] {
        if (onRepeatTimerEvent) onRepeatTimerEvent(timerID);
    }, this);
}

}  // namespace Quill::Whiskerdom::Utils
