/*
 * Holds the clock values that World writes as a frame runs and that the rest of the program reads.
 * A flag raised around each fixed step switches two getters to fixed time, so code shared by both
 * kinds of update reads the step that applies.
 */
#pragma once
#include <cstdint>

namespace Engine {

// Frame clock of one world. During a fixed step DeltaTime() is the fixed step.
class Time {
public:
    static constexpr float kDefaultFixedDelta = 0.02f;
    // Caps a frame's real delta before scaling: after a 2 second stall, at scale 1, game time
    // advances by a third of a second while unscaled time gets the full 2.
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    int64_t FrameCount() const { return frameCount_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool InFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kDefaultFixedDelta;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    // Scaled time not yet used up by fixed steps; the remainder carries into the next frame.
    double accumulator_ = 0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 70;
    bool inFixedStep_ = false;
};

}  // namespace Engine
