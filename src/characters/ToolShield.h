#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The shield press: smoke and embers while in use.
class ToolShield : public CookToolController {
    WK_COMPONENT(ToolShield)
public:
    Engine::ParticleEmitter* _Smoke = nullptr;
    Engine::ParticleEmitter* _Stoke = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;
};
