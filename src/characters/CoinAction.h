#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// A coin hopping up a little and vanishing.
class CoinAction : public Engine::Component {
    WK_COMPONENT(CoinAction)
public:
    float _TimeCount = 0;
    float _TimeMax = 0.35f;
    float _MaxY = 0.2f;
    bool _OnRun = false;
    Engine::Vec3 _OriginPosition{};
    Engine::Vec3 _Dir{};

    void Action();
    void Update() override;
};
