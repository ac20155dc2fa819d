#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace Quill::Whiskerdom::Utils {

// Carries one TimeHelper timer; the timer dies with its object.
class TimerBehavior final : public Engine::Component {
    WK_COMPONENT(TimerBehavior)
public:
    std::function<void(int32_t)> onTimerEnd;
    std::function<void(int32_t)> onRepeatTimerEvent;
    int32_t timerID = 0;

    void StartTimer(int32_t id, float fTime, bool ignoreTimeScale);
    void StartRepeatTimer(int32_t id, float fTime, bool ignoreTimeScale);

private:
    float Scaled(float fTime, bool ignoreTimeScale) const;
};

}  // namespace Quill::Whiskerdom::Utils
