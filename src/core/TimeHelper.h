#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/Object.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Utils {

using TimerFunctionDelegate = std::function<void()>;

// Numbered one-shot and repeating timers on the frame clock. Each live timer
// is carried by an object of its own that survives scene changes.
class TimeHelper {
public:
    static constexpr int32_t kInvalidTimer = 2147483647;
    static constexpr int32_t kInvalidRepeatTimer = -1;

    static int32_t SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale = false);
    static int32_t SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale = false);
    static void KillTimer(int32_t timerID);

    // Live timers of the current world (for tests and the debug overlay).
    static size_t LiveTimers();

private:
    static int32_t Create(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale, bool repeat);
    static void OnTimerEnd(int32_t id);
    static void OnRepeatTimerEvent(int32_t id);
};

// The per-world state behind TimeHelper: tests get a fresh one with each world.
class TimeHelperState final : public Engine::System {
public:
    int32_t timerID = 1;
    std::map<int32_t, TimerFunctionDelegate> timerFuncDic;
    std::map<int32_t, Engine::Weak<Engine::GameObject>> timerObj;

    static TimeHelperState& Of(Engine::World& world);
};

}  // namespace Quill::Whiskerdom::Utils
