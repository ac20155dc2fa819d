#pragma once

#include "characters/ToolScrollChest.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The book stash: pages flutter while in use, idles otherwise.
class ToolBookStash : public ToolScrollChest {
    WK_COMPONENT(ToolBookStash)
public:

    void VisitFields(Engine::FieldVisitor& v) override;
    void Deactivated() override;

protected:
    const char* WorkAnimation() const override { return "Use"; }
    bool DropsOnEnable() const override { return false; }
};
