#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/DelayedCalls.h"
#include "engine/Math.h"

namespace Engine {
class ParticleEmitter;
class SkeletonAnimation;
}  // namespace Engine

// Base of the workstation tools: they only animate while someone works there.
class CookToolController : public Engine::Component {
    WK_COMPONENT(CookToolController)
public:
    void Start() override { OnToolStart(); }
    virtual void OnToolStart() {}
    virtual void Activated() {}
    virtual void Deactivated() {}

protected:
    static constexpr float kScaleTime = 0.2f;

    // Grows a part from nothing to its origin scale over 0.2 s of fixed steps.
    void ScaleUp(Engine::GameObject* part, Engine::Vec3 origin, float& elapsed);
    // Shrinks a part to nothing over 0.2 s and hides it; at once when already nothing.
    void ScaleDown(Engine::GameObject* part, Engine::Vec3 origin, float& elapsed);
    static bool IsZeroScale(const Engine::GameObject* part);
    // Clears the tracks, takes the setup pose and freezes time.
    static void Rest(Engine::SkeletonAnimation* skeleton);
    static void Play(Engine::SkeletonAnimation* skeleton, const char* animation, float timeScale = 1.0f);
    // Plays the particles now and again every interval until stopped.
    void StartBursts(Engine::ParticleEmitter* particles, float interval, Engine::DelayedCalls::Id& id);
    void StopBursts(Engine::ParticleEmitter* particles, Engine::DelayedCalls::Id& id);
    static void PlayParticles(Engine::ParticleEmitter* particles);
    static void StopParticles(Engine::ParticleEmitter* particles);
};
