#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The tailor's scissors, drawn just over the cat that cuts.
class ToolScissors : public CookToolController {
    WK_COMPONENT(ToolScissors)
public:
    Engine::SkeletonAnimation* _Obj = nullptr;
    Engine::Renderer* _Renderer = nullptr;
    int32_t _OriginSortOrder = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    // Drawn two above the worker while it works.
    void Activated(Engine::Renderer* staff);
    void Deactivated() override;

protected:
    virtual const char* WorkAnimation() const { return "Cut"; }
};
