#include "core/GameManager.h"

#include <exception>

#include "ads/AdsManager.h"
#include "core/Constants.h"
#include "core/DataFolder.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(GameManager)

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

std::int64_t GameManager::Now() const { return world().GetClock().UnixNow(); }

void GameManager::Awake() {
    try {
        StartUp();
    } catch (const std::exception& e) {
        // Broken content: say so instead of leaving a loading screen that never ends.
        world().GetLog().Error(std::string("Start-up failed: ") + e.what());
        StopStartup(std::string("The game could not start: ") + e.what());
    }
}

void GameManager::StartUp() {
    world().GetTime().SetTargetFrameRate(70);
    // Loading screen on, then all configuration files: both arrive with their managers.
    if (!LoadGameData()) {
        StopStartup(kClockBehindMessage);
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->InitAds();
    // Merchandise and cosmetic attributes are built here by their managers.
    if (StageManager* stages = StageManager::Instance()) stages->LoadStage();
    ShowOfflineEarning();
}

void GameManager::StopStartup(std::string message) {
    startupStopped_ = true;
    world().GetLog().Error(message);
    playerMessages_.push_back(std::move(message));
}

bool GameManager::LoadGameData() {
    const std::string& folder = Data::DataFolder::Of(world()).path;
    if (folder.empty()) {
        world().GetLog().Warning("Save: no data folder set; progress is not kept");
        gameData = Data::GameData::NewGame(Now());
        return true;
    }
    saveFile_ = std::make_unique<Data::SaveFile>(folder);
    auto loaded = saveFile_->Load(Now(), world().GetLog());
    gameData = std::move(loaded.data);
    if (!loaded.playerMessage.empty()) {
        world().GetLog().Warning(loaded.playerMessage);
        playerMessages_.push_back(loaded.playerMessage);
    }
    return Now() >= gameData.LastTime;
}

bool GameManager::SaveGameData() {
    if (startupStopped_) {
        // Above all after a clock-behind stop: the saved time must stay as it was.
        world().GetLog().Warning("Save: not written, start-up did not finish");
        return false;
    }
    if (!saveFile_) return false;
    return saveFile_->Save(gameData, world().GetLog());
}

void GameManager::AddPlayerCurrency(Utils::CurrencyType type, double amout) {
    using Utils::CurrencyType;
    switch (type) {
        case CurrencyType::Gold: gameData.CurrentStage.Gold += amout; break;
        case CurrencyType::Diamond: gameData.Diamond += static_cast<std::int32_t>(amout); break;
        case CurrencyType::IronKey: gameData.IronKey += static_cast<std::int32_t>(amout); break;
        case CurrencyType::DiamondKey: gameData.DiamondKey += static_cast<std::int32_t>(amout); break;
        default: break;
    }
    gameData.LastTime = Now();
    // The currency display and the stage's affordability hints refresh here
    // once the interface and the stage controller exist.
}

bool GameManager::OfflineEarningDue() const {
    if (gameData.StageId < 2) return false;
    return Now() - gameData.LastTime >= Utils::Constants::MIN_CHECK_OFFLINE;
}

void GameManager::ShowOfflineEarning() {
    if (!OfflineEarningDue()) return;
    // The offline-earnings screen opens here once it exists.
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) gameData.LastTime = Now();
    else ShowOfflineEarning();
}

}  // namespace Quill::Whiskerdom::Manager
