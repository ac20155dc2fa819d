/*
 * Gives the tools their shared motions: parts that grow or shrink, skeletons that run or freeze,
 * and particles that burst repeatedly. Scaling runs in a coroutine on fixed steps and counts time
 * in a variable of the caller, which must outlive it. Bursts run on a delayed call whose id the
 * caller keeps, so that StopBursts can cancel it.
 */
#include "characters/CookToolController.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/ParticleEmitter.h"
#include "engine/Skeleton.h"

WK_REGISTER_COMPONENT(CookToolController)

namespace {
Engine::Routine ScaleRoutine(Engine::GameObject* part, Engine::Vec3 origin, float* elapsed, bool up, float duration) {
    // The part can be destroyed while the routine sleeps, so it is held weakly and looked up again
    // after each wait.
    Engine::Weak<Engine::GameObject> weak(part);
    *elapsed = 0;
    while (true) {
        co_await Engine::WaitFixedStep{};
        Engine::GameObject* p = weak.Get();
        if (!p) co_return;
        *elapsed += p->world().GetTime().FixedDeltaTime();
        // The end scale is set exactly instead of from the ratio, which could pass 1: steps of
        // 0.03 s reach 0.21 of 0.2.
        if (*elapsed >= duration) {
            p->transform().SetLocalScale(up ? origin : Engine::Vec3{});
            if (!up) p->SetActive(false);
            co_return;
        }
        const float k = *elapsed / duration;
        p->transform().SetLocalScale(origin * (up ? k : 1.0f - k));
    }
}
}  // namespace

bool CookToolController::IsZeroScale(const Engine::GameObject* part) {
    const Engine::Vec3 s = part->transform().LocalScale();
    return std::fabs(s.x) < 1e-4f && std::fabs(s.y) < 1e-4f;
}

void CookToolController::ScaleUp(Engine::GameObject* part, Engine::Vec3 origin, float& elapsed) {
    if (!part) return;
    part->SetActive(true);
    StartRoutine(ScaleRoutine(part, origin, &elapsed, true, kScaleTime));
}

void CookToolController::ScaleDown(Engine::GameObject* part, Engine::Vec3 origin, float& elapsed) {
    // A part already at nothing is left as it is; otherwise it would jump to full size and shrink
    // again.
    if (!part || IsZeroScale(part)) return;
    part->SetActive(true);
    StartRoutine(ScaleRoutine(part, origin, &elapsed, false, kScaleTime));
}

void CookToolController::Rest(Engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    if (auto* state = skeleton->GetAnimationState()) state->ClearTracks();
    if (auto* s = skeleton->GetSkeleton()) s->SetToSetupPose();
    // The skeleton stays frozen until Play gives it a time scale again.
    skeleton->timeScale = 0;
}

void CookToolController::Play(Engine::SkeletonAnimation* skeleton, const char* animation, float timeScale) {
    if (!skeleton) return;
    skeleton->timeScale = timeScale;
    skeleton->SetAnimation(animation, true);
}

void CookToolController::PlayParticles(Engine::ParticleEmitter* particles) {
    if (!particles) return;
    particles->gameObject().SetActive(true);
    particles->Play();
}

void CookToolController::StopParticles(Engine::ParticleEmitter* particles) {
    if (particles) particles->Stop();
}

void CookToolController::StartBursts(Engine::ParticleEmitter* particles, float interval, Engine::DelayedCalls::Id& id) {
    if (!particles) return;
    auto& calls = Engine::DelayedCalls::Of(world());
    // Starting twice under one id replaces the old repeat, so the bursts do not double.
    if (id) calls.Cancel(id);
    PlayParticles(particles);
    id = calls.Every(interval, interval, [particles] { particles->Play(); }, this);
}

void CookToolController::StopBursts(Engine::ParticleEmitter* particles, Engine::DelayedCalls::Id& id) {
    if (id) Engine::DelayedCalls::Of(world()).Cancel(id);
    id = 0;
    StopParticles(particles);
}
