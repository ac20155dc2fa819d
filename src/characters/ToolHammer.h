/*
 * Declares the hammer tool: a skeleton that swings, and an emitter set off by that skeleton's
 * events rather than directly by Activated.
 */
#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The anvil hammer: sparks fly on every blow.
class ToolHammer : public CookToolController {
    WK_COMPONENT(ToolHammer)
public:
    Engine::SkeletonAnimation* _Obj = nullptr;
    Engine::ParticleEmitter* _Sparkle = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;
};
