#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/World.h"

namespace Engine {

// One-shot and repeating calls on the frame clock, run after the routines of
// a frame. A call bound to a target dies with it.
class DelayedCalls final : public System {
public:
    using Id = uint64_t;

    Id After(float seconds, std::function<void()> fn, const void* target = nullptr, bool unscaled = false);
    Id Every(float firstDelay, float interval, std::function<void()> fn, const void* target = nullptr, bool unscaled = false);
    void Cancel(Id id);
    void CancelTarget(const void* target) { KillTarget(target); }
    size_t Pending() const;

    void Tick(World& world) override;
    void KillTarget(const void* target) override;

    // The world's instance, created on first use.
    static DelayedCalls& Of(World& world);

private:
    struct Call {
        Id id;
        double due;
        float interval;  // < 0: one shot
        bool unscaled;
        const void* target;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<Call> calls_;
    Id nextId_ = 1;
    double now_ = 0, nowUnscaled_ = 0;
};

}  // namespace Engine
