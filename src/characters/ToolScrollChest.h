/*
 * Declares the chest tool and the hooks by which a subclass picks its work animation and whether
 * it drops on enable.
 */
#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The scroll chest: drops into place, then jumps and puffs while in use.
class ToolScrollChest : public CookToolController {
    WK_COMPONENT(ToolScrollChest)
public:
    Engine::SkeletonAnimation* _Obj = nullptr;
    Engine::Renderer* _Renderer = nullptr;
    Engine::ParticleEmitter* _Smoke = nullptr;
    bool _SmokeOn = false;
    // Speed of the work animation; the drop itself runs at 1.
    float _TimeScale = 1;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void OnEnable() override;
    void Activated() override;
    void Deactivated() override;

protected:
    virtual const char* WorkAnimation() const { return "Jump"; }
    virtual bool DropsOnEnable() const { return true; }
    void StopSmoke();
    // Protected with StopSmoke, so an overriding Deactivated can still end the bursts.
    Engine::DelayedCalls::Id bursts_ = 0;
};
