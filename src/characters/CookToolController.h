#pragma once

#include "engine/Component.h"

namespace Quill::Whiskerdom::Controller { class Employee; }

// Base of the workstation tools: they only animate while someone works there.
class CookToolController : public Engine::Component {
    WK_COMPONENT(CookToolController)
public:
    void Start() override { OnToolStart(); }
    virtual void OnToolStart() {}
    virtual void Activated() {}
    virtual void Deactivated() {}
};
