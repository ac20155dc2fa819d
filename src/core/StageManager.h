#pragma once

#include <string>

#include "core/SingletonMonoDontDestroy.h"
#include "engine/Object.h"

namespace Quill::Whiskerdom::Controller {
class StageController;
}

namespace Quill::Whiskerdom::Manager {

// Owns the one stage instance of the game scene and replaces it when the
// player moves on. Stages are the templates "Stages/Stage<N>".
class StageManager final : public Utils::SingletonMonoDontDestroy<StageManager> {
    WK_COMPONENT(StageManager)
public:
    // The controller of the stage now shown, or null. The stage controller
    // sets it when it wakes under this manager.
    Controller::StageController* CurrentStage = nullptr;

    // Shows the current stage at once.
    void LoadStage();
    // Moving on goes no further than this shop; past it the shop starts afresh.
    static constexpr int32_t kLastStageByMovingOn = 4;

    // Grants the expand reward, advances the stage number (never past the last),
    // starts a fresh stage record, saves and shows the next stage.
    void NextStage();
    // LoadStage over two frames: the new instance wakes one physics step
    // after the old one went.
    void LoadStageSequence();

    // The instance now shown (also while it waits inactive), or null.
    Engine::GameObject* CurrentStageObject() const { return stageObject_.Get(); }
    // Why the last load showed no stage, or empty.
    const std::string& LastLoadError() const { return lastLoadError_; }

    static std::string StagePath(int stageId);

private:
    Engine::GameObject* ReplaceStage(bool active);
    Engine::Routine LoadStageRoutine();

    Engine::Weak<Engine::GameObject> stageObject_;
    std::string lastLoadError_;
};

}  // namespace Quill::Whiskerdom::Manager
