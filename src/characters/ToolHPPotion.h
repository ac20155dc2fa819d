/*
 * Declares a cauldron tool whose flame, spoon and bubbles are switched together by the activate
 * and deactivate hooks.
 */
#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The red cauldron: fire, a stirring spoon and bubbles.
class ToolHPPotion : public CookToolController {
    WK_COMPONENT(ToolHPPotion)
public:
    Engine::SkeletonAnimation* _Energy = nullptr;
    Engine::SkeletonAnimation* _Spoon = nullptr;
    Engine::ParticleEmitter* _Bubble = nullptr;
    // Replaced at start by the flame's own scale when there is a flame.
    Engine::Vec3 _EnergyOriginScale{1, 1, 1};
    float _MaxScaleTime = 0.2f;
    float _ScaleTimeCount = 0;
    bool _BubbleOn = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;

private:
    // Shared by StartBursts and StopBursts to identify the running bursts.
    Engine::DelayedCalls::Id bursts_ = 0;
};
