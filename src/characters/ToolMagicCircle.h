#pragma once

#include "characters/CookToolController.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The rune circle: its glowing line fades in while in use.
class ToolMagicCircle : public CookToolController {
    WK_COMPONENT(ToolMagicCircle)
public:
    Engine::SpriteRenderer* _Line = nullptr;
    bool _onRun = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnToolStart() override;
    void Activated() override;
    void Deactivated() override;
    void TurnOn();
    void TurnOff();

private:
    void LineUp(float start, float end);
};
