#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The forge: a flame that grows while the smith works, and smoke.
class ToolBlackSmith : public CookToolController {
    WK_COMPONENT(ToolBlackSmith)
public:
    Engine::SkeletonAnimation* _Energy = nullptr;
    Engine::ParticleEmitter* _Smoke = nullptr;
    Engine::Vec3 _EnergyOriginScale{1, 1, 1};
    float _MaxScaleTime = 0.2f;
    float _ScaleTimeCount = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;
};
