/*
 * Declares a scissors variant that differs in its work animation, "Anim" in place of "Cut".
 */
#pragma once

#include "characters/ToolScissors.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// The quill that writes scrolls.
class ToolPen : public ToolScissors {
    WK_COMPONENT(ToolPen)
public:

    void VisitFields(Engine::FieldVisitor& v) override;
protected:
    const char* WorkAnimation() const override { return "Anim"; }
};
