/*
 * Keeps timed callbacks in one vector and runs the due ones from Tick, in the order they were
 * added. After and Every append an entry with an absolute due time. Cancel and KillTarget only
 * mark entries dead, and Tick erases those after its loop, so a callback may add or cancel calls
 * while the loop runs.
 */
#include "engine/DelayedCalls.h"

namespace Engine {

DelayedCalls& DelayedCalls::Of(World& world) {
    if (auto* d = world.GetSystem<DelayedCalls>()) return *d;
    auto& d = world.AddSystem(std::make_unique<DelayedCalls>());
    d.now_ = world.GetTime().TimeSinceStart();
    d.nowUnscaled_ = world.GetTime().UnscaledTime();
    return d;
}

DelayedCalls::Id DelayedCalls::After(float seconds, std::function<void()> fn, const void* target, bool unscaled) {
    World* w = World::Current();
    // With no current world, the times cached by Of or the last Tick serve as the base.
    double base = w ? (unscaled ? w->GetTime().UnscaledTime() : w->GetTime().TimeSinceStart()) : (unscaled ? nowUnscaled_ : now_);
    calls_.push_back({nextId_, base + seconds, -1.0f, unscaled, target, std::move(fn)});
    return nextId_++;
}

DelayedCalls::Id DelayedCalls::Every(float firstDelay, float interval, std::function<void()> fn, const void* target, bool unscaled) {
    Id id = After(firstDelay, std::move(fn), target, unscaled);
    // After has just pushed this entry, so it is the last one. A negative interval would mean one
    // shot, so zero and below become 0.0001.
    calls_.back().interval = interval > 0 ? interval : 0.0001f;
    return id;
}

void DelayedCalls::Cancel(Id id) {
    for (auto& c : calls_)
        if (c.id == id) c.dead = true;
}

void DelayedCalls::KillTarget(const void* target) {
    if (!target) return;
    for (auto& c : calls_)
        if (c.target == target) c.dead = true;
}

size_t DelayedCalls::Pending() const {
    size_t n = 0;
    for (auto& c : calls_)
        if (!c.dead) ++n;
    return n;
}

void DelayedCalls::Tick(World& world) {
    now_ = world.GetTime().TimeSinceStart();
    nowUnscaled_ = world.GetTime().UnscaledTime();
    // Calls added while ticking wait for the next frame.
    size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].dead) continue;
        double now = calls_[i].unscaled ? nowUnscaled_ : now_;
        if (now + 1e-9 < calls_[i].due) continue;
        std::function<void()> fn = calls_[i].fn;  // the call may add calls and move the vector
        // Settled before the call, so a callback can still cancel itself. The interval is added to
        // due, not to now, so repeats keep their beat: due 1.0 with interval 0.5, run at 1.02, is
        // next due at 1.5. A late call runs once per tick until it has caught up.
        if (calls_[i].interval < 0) calls_[i].dead = true;
        else calls_[i].due += calls_[i].interval;
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

}  // namespace Engine
