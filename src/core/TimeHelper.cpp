/*
 * Hands out numbered timers, each carried by an object whose TimerBehavior counts the time and
 * calls back with the number. Create files the callback and the carrier under the same id in the
 * world's TimeHelperState, and the events look the callback up there. A one-shot timer removes
 * itself after its callback, while a repeating one runs until KillTimer. Everything works on the
 * current world, so a timer must be killed while the world that made it is current.
 */
#include "core/TimeHelper.h"

#include <string>

#include "core/TimerBehavior.h"

namespace Quill::Whiskerdom::Utils {

TimeHelperState& TimeHelperState::Of(Engine::World& world) {
    if (auto* s = world.GetSystem<TimeHelperState>()) return *s;
    return world.AddSystem(std::make_unique<TimeHelperState>());
}

int32_t TimeHelper::SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!func || !(fTime > 0)) return kInvalidTimer;
    return Create(std::move(func), fTime, ignoreTimeScale, false);
}

int32_t TimeHelper::SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    if (!func || !(fTime > 0)) return kInvalidRepeatTimer;
    return Create(std::move(func), fTime, ignoreTimeScale, true);
}

int32_t TimeHelper::Create(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale, bool repeat) {
    Engine::World* world = Engine::World::Current();
    if (!world) return repeat ? kInvalidRepeatTimer : kInvalidTimer;
    TimeHelperState& state = TimeHelperState::Of(*world);
    // Ids count up from 1 in each world and are not handed back when a timer ends, so a stale id
    // does not hit a newer timer.
    int32_t id = state.timerID++;
    Engine::GameObject* carrier = world->CreateObject(std::to_string(id));
    world->DontDestroyOnLoad(carrier);
    auto* behaviour = carrier->AddComponent<TimerBehavior>();
    // Both entries are in place before the timer starts, so even its first event finds them.
    state.timerFuncDic[id] = std::move(func);
    state.timerObj[id] = Engine::Weak<Engine::GameObject>(carrier);
    if (repeat) {
        behaviour->onRepeatTimerEvent = [](int32_t t) { OnRepeatTimerEvent(t); };
        behaviour->StartRepeatTimer(id, fTime, ignoreTimeScale);
    } else {
        behaviour->onTimerEnd = [](int32_t t) { OnTimerEnd(t); };
        behaviour->StartTimer(id, fTime, ignoreTimeScale);
    }
    return id;
}

void TimeHelper::OnTimerEnd(int32_t id) {
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    TimeHelperState& state = TimeHelperState::Of(*world);
    auto it = state.timerFuncDic.find(id);
    if (it != state.timerFuncDic.end()) {
        TimerFunctionDelegate fn = it->second;  // the callback may set or kill timers
        fn();
        // Erased by id, not through the iterator, which is dead if the callback killed this timer.
        state.timerFuncDic.erase(id);
    }
    KillTimer(id);
}

void TimeHelper::OnRepeatTimerEvent(int32_t id) {
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    TimeHelperState& state = TimeHelperState::Of(*world);
    auto it = state.timerFuncDic.find(id);
    if (it == state.timerFuncDic.end()) return;
    // Copied because a callback that kills its own timer erases the stored function while it is
    // still running.
    TimerFunctionDelegate fn = it->second;
    fn();
}

void TimeHelper::KillTimer(int32_t timerID) {
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    TimeHelperState& state = TimeHelperState::Of(*world);
    state.timerFuncDic.erase(timerID);
    auto it = state.timerObj.find(timerID);
    // An id with no timer, such as the one a refused SetTimer returned, ends here without effect.
    if (it == state.timerObj.end()) return;
    Engine::GameObject* carrier = it->second.Get();
    state.timerObj.erase(it);
    if (carrier) world->Destroy(carrier);  // its delayed calls die with it
}

size_t TimeHelper::LiveTimers() {
    Engine::World* world = Engine::World::Current();
    return world ? TimeHelperState::Of(*world).timerObj.size() : 0;
}

}  // namespace Quill::Whiskerdom::Utils
