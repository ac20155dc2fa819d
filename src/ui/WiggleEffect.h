#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {
class Button;
}

// A short scale wiggle (each repeat of a held button) and a press that
// shrinks the object to 85 %.
class WiggleEffect final : public Engine::Component {
    WK_COMPONENT(WiggleEffect)
public:
    Engine::Vec3 _OriginScale{1, 1, 1};
    Engine::Button* _BtnMain = nullptr;
    bool _OnPerforming = false;

    void TriggerWiggle();
    void TriggerPress();
    void Start() override;

private:
    Engine::Routine Wiggle();
    Engine::Routine Press();
};
