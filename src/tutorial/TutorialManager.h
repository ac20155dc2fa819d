#pragma once

#include "core/SingletonMonoDontDestroy.h"
#include "core/TutorialConfig.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Quill::Whiskerdom::Manager {

// Runs the guided steps: a camera move to a scene object, or a dark overlay
// with a hole around one scene object or UI element that the player must touch.
class TutorialManager final : public Utils::SingletonMonoDontDestroy<TutorialManager> {
    WK_COMPONENT(TutorialManager)
public:
    Engine::GameObject* cameraTr = nullptr;
    Engine::GameObject* tutorialSceneFocus = nullptr;
    Engine::RectTransform* tutorialUIFocus = nullptr;
    Engine::RectTransform* blockUI = nullptr;
    Engine::RectTransform* topBlock = nullptr;
    Engine::RectTransform* bottomBlock = nullptr;
    Engine::RectTransform* leftBlock = nullptr;
    Engine::RectTransform* rightBlock = nullptr;
    Engine::GameObject* avoidTouch = nullptr;
    bool IsShowTutorial = false;
    const Config::TutorialConfig* currentStep = nullptr;

    void TriggerTutorial(float delayBlock);
    void ShowBlockUI(float delayShow, bool setParent, Engine::RectTransform* pointer, float offset);
    void ShowBlockUI(float delayShow, Engine::GameObject* pointer, Engine::Vec2 size, float offset);
    void HideBlockUI(bool completeStep);
    void CompleteStep();

    // A saved step inside a sequence goes back to the sequence's start.
    static int32_t ResumeStep(int32_t saved);

    void Awake() override;

private:
    void Build();
    void LayoutBlocks(Engine::Vec2 p, Engine::Vec2 hole, float offset);
    void ShrinkHole(Engine::Vec2 finalSize, float offset);
    Engine::GameObject* FindTarget(const std::string& root, const std::string& name, bool activate) const;
};

}  // namespace Quill::Whiskerdom::Manager
