#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/GameData.h"
#include "core/SaveFile.h"
#include "core/SaveQueue.h"
#include "core/SingletonMonoDontDestroy.h"

namespace Quill::Whiskerdom::Config {
struct RewardData;
struct StoreConfigData;
struct CosmeticRarityRate;
struct CosmeticConfigData;
}  // namespace Quill::Whiskerdom::Config

namespace Quill::Whiskerdom::Controller {
class MainCharacter;
}

namespace Quill::Whiskerdom::Manager {

class LocalDataManager;

// The root of the game's own logic: runs the start-up, owns the save record,
// and is the one door through which currencies and rewards enter it.
class GameManager final : public Utils::SingletonMonoDontDestroy<GameManager> {
    WK_COMPONENT(GameManager)
public:
    GameManager();
    ~GameManager() override;

    // Seconds gathered towards the next customer; the stage resets it.
    float TimeToSpawnNextCustomer = 0;

    Data::GameData& GameData() { return gameData; }
    // The saved tutorial step; 0 before the game manager exists.
    static int32_t SavedTutorialStep();
    const Data::GameData& GameData() const { return gameData; }
    Controller::MainCharacter* MainCharacter() const { return mainCharacter; }
    void SetMainCharacter(Controller::MainCharacter* c) { mainCharacter = c; }

    // Builds the record from the save (or a new game); false when the
    // device clock is behind the saved time.
    bool LoadGameData();
    // Asks for the record to be written; however often a frame asks, the
    // frame's end writes it once, off the game's thread. False when nothing
    // can be written (no save folder, or start-up stopped).
    bool SaveGameData();
    // Writes what was asked for and waits until it is on disk: at pause, quit
    // and stage change. False (and logged) when the file could not be replaced.
    bool FlushSaves();
    // The writer behind SaveGameData; null without a save folder.
    Data::SaveQueue* Saves() const { return saves_; }

    void AddPlayerCurrency(Utils::CurrencyType type, double amout);
    // Grants every entry in order (diamonds times multi) and saves.
    void AddPlayerReward(const std::vector<Config::RewardData>& rewards, int multi);
    void AddPlayerCosmetic(Data::CosmeticData cosmeticData);
    // Pays for one store entry and grants it; skipShowChestInfo is unused.
    void BuyStoreItem(const Config::StoreConfigData& data, bool skipShowChestInfo);
    // Whether every reward can be handed out as configured (a chest needs
    // cosmetics to draw and its rate row, a cosmetic reward a configured kind).
    bool CanGrant(const std::vector<Config::RewardData>& rewards) const;
    void ShowOfflineEarning();
    // The free chest's openings of the day start again at 0 once the local
    // day has changed since the last one was counted: at load, at the timer
    // manager's tick across midnight, and before the count is read. True
    // when it reset the count (not saved by itself).
    bool ResetDailyChestCount();
    // Whether the offline-earnings screen is due now.
    bool OfflineEarningDue() const;

    // Start-up stopped before any stage was loaded; the message says why in
    // the player's words.
    bool StartupStopped() const { return startupStopped_; }
    // Everything the player must be told about start-up, in order.
    const std::vector<std::string>& PlayerMessages() const { return playerMessages_; }
    // Adds to them and shows them on the loading screen.
    void TellPlayer(std::string message);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    // A tap at a world point: a tip coin is collected, else an add-box opens.
    void TapAt(Engine::Vec2 worldPoint);

    static constexpr const char* kClockBehindMessage =
        "Your device's clock is set earlier than the last time you played. Please set the correct date and time, "
        "then start the game again.";

private:
    void StartUp();
    void OpenWoodenChest(const Config::StoreConfigData& data);
    // Charges the entry's configured price, then runs grant; false when refused.
    bool ChargeAndGrant(const Config::StoreConfigData& data, const std::function<void()>& grant);
    void NoCosmeticToDraw();
    // The chest reward popup with the cosmetic just added.
    void ShowCosmeticReward(int fromType);
    void RefreshStoreChests();
    const Config::CosmeticConfigData* FindCosmeticConfig(int32_t cosmeticId) const;
    void AddRevenueBuff(Utils::RewardType type, std::int32_t seconds);
    void StopStartup(std::string message);
    // Mends the current stage's record against the stage's configuration.
    void MendStageRecord(LocalDataManager& config);
    // What the save writer reports of each write, on the game's thread.
    void SaveWritten(bool ok, const std::string& reason);
    std::int64_t Now() const;

    Data::GameData gameData;
    Controller::MainCharacter* mainCharacter = nullptr;
    Data::SaveQueue* saves_ = nullptr;  // owned by the world, which outlives us
    bool startupStopped_ = false;
    std::vector<std::string> saveMends_;
    // A failed save is tried again this often until one works.
    static constexpr float kSaveRetrySeconds = 5;
    bool saveFailing_ = false;
    float retrySaveIn_ = 0;
    std::vector<std::string> playerMessages_;
};

}  // namespace Quill::Whiskerdom::Manager
