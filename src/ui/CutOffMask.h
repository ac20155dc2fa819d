#pragma once

#include "engine/Component.h"

// Makes the image on its object draw only outside the mask above it: a
// darkened panel with a hole cut where the mask is.
class CutOffMask final : public Engine::Component {
    WK_COMPONENT(CutOffMask)
public:
    void Awake() override;
};
