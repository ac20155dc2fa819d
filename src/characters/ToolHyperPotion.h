#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The great cauldron: a stirring spoon, a glowing circle and a rising bubble.
class ToolHyperPotion : public CookToolController {
    WK_COMPONENT(ToolHyperPotion)
public:
    Engine::SkeletonAnimation* _Spoon = nullptr;
    Engine::GameObject* _EnergyCircle = nullptr;
    Engine::GameObject* _Bubble = nullptr;
    Engine::Vec3 _EnergyOriginScale{1, 1, 1};
    Engine::Vec3 _BubbleOriginScale{1, 1, 1};
    float _MaxScaleTime = 0.2f;
    float _ScaleTimeCount = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;
};
