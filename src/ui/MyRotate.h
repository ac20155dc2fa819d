#pragma once

#include "engine/Component.h"
#include "engine/FieldVisitor.h"

// Turns its object clockwise at a constant speed (the glow behind a reward).
class MyRotate final : public Engine::Component {
    WK_COMPONENT(MyRotate)
public:
    float speed = 0;  // degrees per second
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("speed", speed); }
};
