/*
 * Declares a cauldron tool that switches a flame and bubble bursts together.
 */
#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The blue cauldron: fire and bubbles.
class ToolMPPotion : public CookToolController {
    WK_COMPONENT(ToolMPPotion)
public:
    Engine::SkeletonAnimation* _Energy = nullptr;
    Engine::ParticleEmitter* _Bubble = nullptr;
    bool _BubbleOn = false;
    // Replaced at start by the flame's own scale, the full size for both scaling calls.
    Engine::Vec3 _EnergyOriginScale{1, 1, 1};
    float _MaxScaleTime = 0.2f;
    float _ScaleTimeCount = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;

private:
    // Links StopBursts to the bursts begun by StartBursts.
    Engine::DelayedCalls::Id bursts_ = 0;
};
