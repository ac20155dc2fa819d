/*
 * Swaps the stage object in the scene and moves the player on to the next stage. ReplaceStage does
 * the swap, for LoadStage at once and for LoadStageRoutine with a pause before the stage is shown.
 * NextStage pays the reward, updates and saves the game data, then starts the routine, which reads
 * the new stage id from that data.
 */
#include "core/StageManager.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/ComponentRegistry.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(StageManager)

std::string StageManager::StagePath(int stageId) { return fmt::format("Stages/Stage{}", stageId); }

// Returns null on a template error, after the old stage has already been given up.
Engine::GameObject* StageManager::ReplaceStage(bool active) {
    if (auto* ui = UIManager::Instance()) ui->ShowLoading(true);
    if (Engine::GameObject* old = stageObject_.Get()) {
        // Its controller hands every pooled object back as it goes.
        world().Destroy(old);
        stageObject_ = nullptr;
        CurrentStage = nullptr;
    }
    GameManager* gm = GameManager::Instance();
    // Without a GameManager there is no save to read, so stage 1 is used.
    const int stageId = gm ? gm->GameData().StageId : 1;
    const std::string path = StagePath(stageId);
    lastLoadError_.clear();
    Engine::GameObject* stage = nullptr;
    try {
        if (!Engine::Template::Exists(world(), path)) throw Engine::TemplateError(path + ": stage template not found");
        stage = Engine::Template::Instantiate(world(), path, &gameObject());
    } catch (const Engine::TemplateError& e) {
        // No stage is shown and the loading screen stays up, saying why; the save is left as it is.
        lastLoadError_ = e.what();
        world().GetLog().Error(std::string("Stage: ") + e.what());
        if (gm)
            gm->TellPlayer(fmt::format("Stage {} of your saved game could not be opened ({}). Your progress is kept; "
                                       "a game update or repair should bring it back.",
                                       stageId, e.what()));
        return nullptr;
    }
    stage->transform().SetLocalPosition({0, 0, 0});
    if (!active) stage->SetActive(false);
    stageObject_ = stage;
    return stage;
}

void StageManager::LoadStage() { ReplaceStage(true); }

void StageManager::NextStage() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Data::GameData& data = gm->GameData();
    if (LocalDataManager* config = LocalDataManager::Instance()) {
        try {
            // Must run before the id is raised, since the reward belongs to the stage being left.
            if (auto stage = config->LoadStageConfig(data.StageId)) gm->AddPlayerReward({stage->expandReward}, 1);
        } catch (const std::exception& e) {
            // A broken stage file costs the reward, not the move.
            world().GetLog().Error(std::string("Stage: no expand reward: ") + e.what());
        }
    }
    // The id stops at the limit; a player already there starts the same stage afresh.
    data.StageId = std::min(data.StageId + 1, kLastStageByMovingOn);
    data.CurrentStage = Data::StageData{};
    gm->SaveGameData();
    LoadStageSequence();
}

void StageManager::LoadStageSequence() {
    // The move to another stage is on disk before the old stage goes.
    if (GameManager* gm = GameManager::Instance()) gm->FlushSaves();
    StartRoutine(LoadStageRoutine());
}

// The stage is built inactive and switched on one fixed step later.
Engine::Routine StageManager::LoadStageRoutine() {
    Engine::GameObject* stage = ReplaceStage(false);
    if (!stage) co_return;
    // The stage may be replaced during the wait, so the raw pointer is not used after it.
    Engine::Weak<Engine::GameObject> weak(stage);
    co_await Engine::WaitFixedStep{};
    if (Engine::GameObject* s = weak.Get(); s && !s->IsDestroyed()) s->SetActive(true);
}

}  // namespace Quill::Whiskerdom::Manager
