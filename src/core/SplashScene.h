#pragma once

#include "engine/Component.h"

namespace Quill::Whiskerdom::Manager {

// The first scene's content: the title on a warm background, ended by a tap
// or after a short while, then the game scene.
class SplashScene final : public Engine::Component {
    WK_COMPONENT(SplashScene)
public:
    float duration = 1.5f;  // seconds of real time

    void VisitFields(Engine::FieldVisitor& v) override;
    void Update() override;
    void NextScene();

private:
    float elapsed_ = 0;
    bool leaving_ = false;
};

}  // namespace Quill::Whiskerdom::Manager
