#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quill::Whiskerdom::Utils {

// Tall screens fit the canvas to its width, wider ones to its height, so the
// HUD never runs off the sides.
class AdjustCanvas final : public Engine::Component {
    WK_COMPONENT(AdjustCanvas)
public:
    void Awake() override;
    void Update() override;
    // The scaler's width-or-height match for a screen of these pixels.
    static float MatchFor(Engine::Vec2 screen);

private:
    Engine::Vec2 applied_{};
};

}  // namespace Quill::Whiskerdom::Utils
