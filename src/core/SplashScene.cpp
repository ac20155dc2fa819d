/*
 * Counts real time and asks for the game scene at the duration or at a pointer press.
 */
#include "core/SplashScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(SplashScene)

void SplashScene::VisitFields(Engine::FieldVisitor& v) { v.Field("duration", duration); }

void SplashScene::Update() {
    // The flag keeps a later Update from asking for the scene again.
    if (leaving_) return;
    elapsed_ += world().GetTime().UnscaledDeltaTime();
    if (elapsed_ >= duration || world().GetInput().PointerDown()) NextScene();
}

void SplashScene::NextScene() {
    leaving_ = true;
    world().LoadScene("GameScene");
}

}  // namespace Quill::Whiskerdom::Manager
