#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// Scales a background sprite so that it covers the whole camera view.
class FitScreenBackGround final : public Engine::Component {
    WK_COMPONENT(FitScreenBackGround)
public:
    void DoFitScreen();
    // The factor for a sprite of w × h world units under a camera of
    // orthographic size s on a screen of the given pixels.
    static float FitFactor(float w, float h, float s, Engine::Vec2 screen);
};
