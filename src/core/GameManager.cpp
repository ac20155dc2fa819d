/*
 * Holds the player's live progress and drives the game around it: start-up, saving, currency,
 * rewards, store purchases, customer spawning and taps on the shop. Start-up loads configuration
 * first, then the save, mends it, and brings up the managers that read it. Purchases run from
 * BuyStoreItem through a key, an advert or ChargeAndGrant to AddPlayerReward, which changes
 * gameData and requests a save. The save queue keeps a pointer to gameData and reports back
 * through SaveWritten, while Update repeats failed saves. Once startupStopped_ is set, neither
 * SaveGameData nor FlushSaves writes anything.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "core/Constants.h"
#include "core/GameTimerManager.h"
#include "core/GameUtilities.h"
#include "core/DataFolder.h"
#include "core/LocalDataManager.h"
#include "core/RewardData.h"
#include "core/SaveRepair.h"
#include "core/StoreConfigData.h"
#include "core/StageManager.h"
#include "progression/CosmeticManager.h"
#include "progression/MerchandiseManager.h"
#include "stage/StageController.h"
#include "ui/UIManager.h"
#include "characters/AddBoxController.h"
#include "characters/CoinTipController.h"
#include "core/ObjectPoolManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(GameManager)

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Returns 0 when there is no manager, which cannot be mistaken for a new game's step, since that
// starts at 1001.
int32_t GameManager::SavedTutorialStep() {
    auto* gm = Instance();
    return gm ? gm->GameData().TutorialStep : 0;
}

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

// The order matters: the configuration must be loaded before MendStageRecord can compare the stage
// with it, and the save must be loaded and mended before the merchandise, cosmetic and stage
// managers start. An exception from any step ends up in Awake, which stops start-up.
void GameManager::StartUp() {
    world().GetTime().SetTargetFrameRate(70);
    if (auto* ui = UIManager::Instance()) ui->ShowLoading(true);
    LocalDataManager* config = LocalDataManager::Instance();
    if (config) {
        config->LoadGameConfigData();
        // What the content check refuses cannot make a shop to play in.
        config->CheckContentRecords();
    }
    // False means the clock reads earlier than the save's last time. Returning here leaves the
    // managers and the stage unloaded.
    if (!LoadGameData()) {
        StopStartup(kClockBehindMessage);
        return;
    }
    if (config) MendStageRecord(*config);
    // By now the list holds the mends from loading the file, from the general repair and from the
    // stage repair, so the player gets one message with the total count.
    if (!saveMends_.empty()) {
        for (const std::string& mend : saveMends_) world().GetLog().Warning("Save: " + mend);
        playerMessages_.push_back(Data::SaveRepair::PlayerMessage(saveMends_.size()));
        // Mended once: the next start finds nothing to say.
        SaveGameData();
    }
    // A day that began while the game was closed starts the free chest's count afresh.
    ResetDailyChestCount();
    if (AdsManager* ads = AdsManager::Instance()) ads->InitAds();
    // Made now so a restart inside a tutorial sequence resumes at its start
    // before anything reads the step.
    TutorialManager::Instance();
    if (MerchandiseManager* merchandise = MerchandiseManager::Instance()) merchandise->LoadMerchandiseAttributes();
    if (CosmeticManager* cosmetics = CosmeticManager::Instance()) cosmetics->LoadCosmeticAttributes();
    if (StageManager* stages = StageManager::Instance()) stages->LoadStage();
    if (auto* ui = UIManager::Instance()) {
        ui->RefreshCosmeticNoti();
        ui->ShowLoadingMessages(playerMessages_);
    }
    ShowOfflineEarning();
}

// The flag is what protects the file: from here on SaveGameData and FlushSaves refuse, so a
// half-started game cannot overwrite the player's progress.
void GameManager::StopStartup(std::string message) {
    startupStopped_ = true;
    world().GetLog().Error(message);
    TellPlayer(std::move(message));
}

// The message is kept even when there is no interface yet. The whole list is passed each time, so
// earlier messages are shown along with the new one.
void GameManager::TellPlayer(std::string message) {
    playerMessages_.push_back(std::move(message));
    if (auto* ui = UIManager::Instance()) ui->ShowLoadingMessages(playerMessages_);
}

// Fills gameData and, when there is a data folder, sets up the queue that saves it. Returns
// whether the clock is acceptable, not whether a file was found: a saved time of 1000 with a clock
// at 999 gives false, while 1000 with 1000 gives true.
bool GameManager::LoadGameData() {
    const std::string& folder = Data::DataFolder::Of(world()).path;
    if (folder.empty()) {
        world().GetLog().Warning("Save: no data folder set; progress is not kept");
        // This path leaves without creating a queue, so later SaveGameData and FlushSaves calls
        // return false and the game runs on memory alone.
        gameData = Data::GameData::NewGame(Now());
        return true;
    }
    auto file = std::make_unique<Data::SaveFile>(folder);
    auto loaded = file->Load(Now(), world().GetLog());
    gameData = std::move(loaded.data);
    // The world owns the queue and saves_ is just a borrowed pointer. The file has to be loaded
    // before this line, because it is moved into the queue here.
    saves_ = &world().AddSystem(std::make_unique<Data::SaveQueue>(std::move(file)));
    // The queue is given the address of the member, so gameData may be assigned to but must stay
    // in place until OnDestroy detaches it.
    saves_->Attach(&gameData);
    saves_->onWritten = [this](bool ok, const std::string& reason) { SaveWritten(ok, reason); };
    if (!loaded.playerMessage.empty()) {
        world().GetLog().Warning(loaded.playerMessage);
        playerMessages_.push_back(loaded.playerMessage);
    }
    saveMends_ = std::move(loaded.mends);
    // Adds to the mends reported by the load itself, hence the append after the assignment above.
    for (std::string& mend : Data::SaveRepair::Mend(gameData, Now())) saveMends_.push_back(std::move(mend));
    return Now() >= gameData.LastTime;
}

// Checks the saved stage against its configuration. It runs after LoadGameData, whose StageId it
// needs, and before the mends are reported, so its own are counted with them.
void GameManager::MendStageRecord(LocalDataManager& config) {
    // A stage this game does not have is the stage manager's to report.
    if (!world().GetResources().Locate(LocalDataManager::StagePath(gameData.StageId), {".json", ".bytes"})) return;
    if (auto stage = config.LoadStageConfig(gameData.StageId))
        for (std::string& mend : Data::SaveRepair::MendStage(gameData.CurrentStage, *stage)) saveMends_.push_back(std::move(mend));
}

// True means a save was requested, not that it was written; the outcome arrives later in
// SaveWritten.
bool GameManager::SaveGameData() {
    if (startupStopped_) {
        // Above all after a clock-behind stop: the saved time must stay as it was.
        world().GetLog().Warning("Save: not written, start-up did not finish");
        return false;
    }
    if (!saves_) return false;
    saves_->Request();
    return true;
}

// Called by the queue with the result of a write. saveFailing_ remembers that a run of failures is
// under way, so an ordinary success returns at once and only the first success after a failure is
// announced.
void GameManager::SaveWritten(bool ok, const std::string& reason) {
    if (ok) {
        if (!saveFailing_) return;
        saveFailing_ = false;
        world().GetLog().Info("Save: written again");
        if (auto* ui = UIManager::Instance()) ui->ShowNotice("");
        return;
    }
    // Said once per run of failures, and tried again until it works.
    retrySaveIn_ = kSaveRetrySeconds;
    if (saveFailing_) return;
    saveFailing_ = true;
    const std::string words = fmt::format("Your progress could not be saved: {}. The game keeps trying.", reason);
    world().GetLog().Error(words);
    if (auto* ui = UIManager::Instance()) ui->ShowNotice(words);
}

// Used where there may be no later chance to write, namely on pause and on destruction. Returns
// false without trying when there is no queue or start-up was stopped.
bool GameManager::FlushSaves() {
    if (!saves_ || startupStopped_) return false;
    return saves_->Flush(world().GetLog());
}

// A negative amount is a payment; the balance is not checked here, so callers do that first. No
// save is requested either: in a purchase, the save at the end of AddPlayerReward covers both the
// payment and the goods.
void GameManager::AddPlayerCurrency(Utils::CurrencyType type, double amout) {
    using Utils::CurrencyType;
    // Counted amounts stop at the edges of their type instead of wrapping.
    auto add = [amout](std::int32_t& v) {
        // A double holds each 32-bit integer exactly, so the sum cannot wrap before it is clamped.
        // Fractions are cut towards zero: 2.9 adds 2 and -2.9 takes 2. A balance of 2147483600
        // plus 100 stops at 2147483647.
        constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        v = static_cast<std::int32_t>(std::clamp(static_cast<double>(v) + std::trunc(amout), lo, hi));
    };
    switch (type) {
        // Gold is neither truncated nor clamped, and it belongs to the current stage's record
        // rather than to the player as a whole.
        case CurrencyType::Gold: gameData.CurrentStage.Gold += amout; break;
        case CurrencyType::Diamond: add(gameData.Diamond); break;
        case CurrencyType::IronKey: add(gameData.IronKey); break;
        case CurrencyType::DiamondKey: add(gameData.DiamondKey); break;
        default: break;
    }
    // LastTime is the moment offline earnings are measured from and the one the clock is compared
    // with at the next start.
    gameData.LastTime = Now();
    if (auto* ui = UIManager::Instance()) ui->RefreshCurrency();
    if (StageManager* stages = StageManager::Instance())
        if (stages->CurrentStage) stages->CurrentStage->RefreshStageUpdate();
}

// Keeps one entry per buff type by extending the one it finds. With 600 seconds bought at time
// 900, a buff ending at 1000 now ends at 1600; bought at 1200, after that buff has ended, it ends
// at 1800.
void GameManager::AddRevenueBuff(Utils::RewardType type, std::int32_t seconds) {
    const std::int64_t now = Now();
    for (Data::BuffRevenueData& buff : gameData.BuffRevenue) {
        if (buff.BuffType == type) {
            // A running buff runs longer; one that has already ended starts again from now,
            // so a purchase never ends in the past.
            buff.EndTime = std::max(buff.EndTime, now) + seconds;
            return;
        }
    }
    gameData.BuffRevenue.push_back({type, now + seconds});
}

void GameManager::NoCosmeticToDraw() {
    world().GetLog().Error("Reward: no cosmetic configuration to draw a chest's cosmetic from");
}

const Config::CosmeticConfigData* GameManager::FindCosmeticConfig(int32_t cosmeticId) const {
    LocalDataManager* config = LocalDataManager::Instance();
    return config ? config->GetCosmeticById(cosmeticId) : nullptr;
}

// Hands out the rewards in order and requests one save at the end. A reward that cannot be given
// is logged and skipped without stopping the others. The multiplier applies to Diamond rewards
// alone.
void GameManager::AddPlayerReward(const std::vector<Config::RewardData>& rewards, int multi) {
    using Utils::RewardType;
    LocalDataManager* config = LocalDataManager::Instance();
    const Config::StoreConfigDataList* store = config ? config->StoreConfig() : nullptr;
    // Returns null after logging the missing row, so the callers below stay silent on null and
    // call NoCosmeticToDraw only when a row existed but the draw came back empty.
    auto rate = [&](size_t row) -> const Config::CosmeticRarityRate* {
        if (store && row < store->rates.size()) return &store->rates[row];
        world().GetLog().Error(fmt::format("Reward: the store configuration has no rarity-rate row {}", row));
        return nullptr;
    };
    for (const Config::RewardData& reward : rewards) {
        switch (reward.type) {
            case RewardType::OpenWoodenBox:
            case RewardType::OpenIronBox: {
                const bool wooden = reward.type == RewardType::OpenWoodenBox;
                const auto* r = rate(wooden ? 0 : 1);
                if (auto won = r ? Utils::GameUtilities::RandomCosmeticByRate(*r) : std::nullopt) {
                    AddPlayerCosmetic(*won);
                    // Must follow AddPlayerCosmetic directly, because it shows the last item in
                    // the list. The number tells the interface which chest it came from: 1 wooden,
                    // 2 iron, 3 diamond.
                    ShowCosmeticReward(wooden ? 1 : 2);
                } else if (r) {
                    NoCosmeticToDraw();
                }
                break;
            }
            case RewardType::OpenDiamondBox: {
                const auto* r = rate(2);
                if (!r) break;
                // Counts this opening too. If the limit were 10, a stored count of 8 would draw by
                // rate and become 9, and a stored 9 would force an Epic draw and go back to 0.
                const bool epic = gameData.DiamondCosmeticBoxOpen + 1 >= Utils::Constants::DIAMOND_COSMETIC_OPEN_EPIC;
                auto won = epic ? Utils::GameUtilities::RandomCosmeticByRarity(Utils::CosmeticRarity::Epic)
                                : Utils::GameUtilities::RandomCosmeticByRate(*r);
                // Leaves before the count is changed, so a failed draw does not use up progress
                // towards the Epic one.
                if (!won) { NoCosmeticToDraw(); break; }
                gameData.DiamondCosmeticBoxOpen = epic ? 0 : gameData.DiamondCosmeticBoxOpen + 1;
                AddPlayerCosmetic(*won);
                ShowCosmeticReward(3);
                break;
            }
            case RewardType::Diamond:
                AddPlayerCurrency(Utils::CurrencyType::Diamond, static_cast<double>(reward.value) * multi);
                break;
            case RewardType::IronKey: AddPlayerCurrency(Utils::CurrencyType::IronKey, reward.value); break;
            case RewardType::DiamondKey: AddPlayerCurrency(Utils::CurrencyType::DiamondKey, reward.value); break;
            case RewardType::Cosmetic:
                // An item of no configured kind could never be shown, worn or merged.
                if (FindCosmeticConfig(reward.GetCosmeticData().CosmeticId)) AddPlayerCosmetic(reward.GetCosmeticData());
                else world().GetLog().Error(fmt::format("Reward: \"{}\" names no configured cosmetic; not granted", reward.data));
                break;
            case RewardType::x2Revenue:
            case RewardType::x5Revenue: AddRevenueBuff(reward.type, reward.value); break;
            default: break;  // x4hRevenue and unknown kinds grant nothing
        }
    }
    SaveGameData();
}

void GameManager::ShowCosmeticReward(int fromType) {
    // The item as it was added, with its instance id.
    if (auto* ui = UIManager::Instance(); ui && !gameData.CosmeticData.Cosmetics.empty())
        ui->OpenCosmeticReward(gameData.CosmeticData.Cosmetics.back(), fromType);
}

void GameManager::RefreshStoreChests() {
    if (auto* ui = UIManager::Instance()) ui->RefreshChestSate();
}

// Takes a copy because the incoming id is replaced. CosmeticIndex is saved and only counts up
// here, so two copies of the same cosmetic get different instance ids, also across restarts.
void GameManager::AddPlayerCosmetic(Data::CosmeticData cosmeticData) {
    cosmeticData.Id = gameData.CosmeticIndex++;
    gameData.CosmeticData.Cosmetics.push_back(cosmeticData);
    if (const Config::CosmeticConfigData* config = FindCosmeticConfig(cosmeticData.CosmeticId)) {
        // Taken after push_back, which may move the whole list; a pointer from before it could
        // dangle.
        Data::CosmeticData* reference = &gameData.CosmeticData.Cosmetics.back();
        Utils::GameUtilities::GetBestCosmetic(reference, config->type);
    }
    SaveGameData();
}

// Returns true only when a non-zero count was cleared. The count stands until the local day of the
// last opening is over, so an opening at 23:50 is forgotten shortly after midnight, not 24 hours
// later.
bool GameManager::ResetDailyChestCount() {
    if (gameData.WoodenChestOpenCount == 0) return false;
    const Engine::Clock& clock = world().GetClock();
    if (GameTimerManager::EndOfLocalDay(clock, gameData.LastWoodenChestOpen) >= Now()) return false;
    gameData.WoodenChestOpenCount = 0;
    return true;
}

// Reached for a free opening or once the advert has been earned. The day may have changed while
// the advert ran, so the count is checked again before it goes up. The opening that makes it 2
// sets WAIT_OPEN_WOODEN_2 as the wait; any other sets WAIT_OPEN_WOODEN_1.
void GameManager::OpenWoodenChest(const Config::StoreConfigData& data) {
    ResetDailyChestCount();
    gameData.WoodenChestOpenCount++;
    gameData.LastWoodenChestOpen = Now();
    gameData.NextTimeOpenWoodenChest =
        Now() + (gameData.WoodenChestOpenCount == 2 ? Utils::Constants::WAIT_OPEN_WOODEN_2 : Utils::Constants::WAIT_OPEN_WOODEN_1);
    AddPlayerReward(data.rewards, 1);
    RefreshStoreChests();
}

// Takes the price first and then calls grant, so an unreadable price, an unknown currency or too
// small a balance returns false with nothing changed. For an advert entry it returns true without
// waiting for the reward to be earned.
bool GameManager::ChargeAndGrant(const Config::StoreConfigData& data, const std::function<void()>& grant) {
    using Utils::CurrencyType;
    if (data.cost_type == CurrencyType::AdsReward) {
        // Paid by watching: granted only when the advert's reward is earned.
        Engine::Weak<Engine::Component> self(this);
        // The callback can run long after this call, so it holds its own copy of grant and a weak
        // handle that tells whether this manager still exists.
        if (AdsManager* ads = AdsManager::Instance())
            ads->ShowRewardVideo("", "", [self, grant] { if (self) grant(); }, nullptr, nullptr);
        return true;
    }
    auto price = Utils::GameUtilities::ParsePrice(data.cost_value);
    if (!price) {
        world().GetLog().Error(fmt::format("Store: entry '{}' has the price '{}', which is not a whole number; nothing bought",
                                           data.product_id, data.cost_value));
        return false;
    }
    double balance = 0;
    switch (data.cost_type) {
        case CurrencyType::Gold: balance = gameData.CurrentStage.Gold; break;
        case CurrencyType::Diamond: balance = gameData.Diamond; break;
        case CurrencyType::IronKey: balance = gameData.IronKey; break;
        case CurrencyType::DiamondKey: balance = gameData.DiamondKey; break;
        default:
            world().GetLog().Error(fmt::format("Store: entry '{}' has an unknown cost type {}", data.product_id,
                                               static_cast<int>(data.cost_type)));
            return false;
    }
    if (balance < static_cast<double>(*price)) return false;
    // A price of 0 skips the charge and still grants.
    if (*price > 0) AddPlayerCurrency(data.cost_type, -static_cast<double>(*price));
    grant();
    return true;
}

// Dry run of AddPlayerReward that changes nothing. One reward that cannot be given refuses the
// whole list, so a bundle is not paid for in full and delivered in part.
bool GameManager::CanGrant(const std::vector<Config::RewardData>& rewards) const {
    using Utils::RewardType;
    LocalDataManager* config = LocalDataManager::Instance();
    const Config::StoreConfigDataList* store = config ? config->StoreConfig() : nullptr;
    const Config::CosmeticConfigDataList* cosmetics = config ? config->CosmeticConfig() : nullptr;
    const bool anyCosmetic = cosmetics && !cosmetics->dataList.empty();
    for (const Config::RewardData& reward : rewards) {
        switch (reward.type) {
            case RewardType::OpenWoodenBox:
            case RewardType::OpenIronBox:
            case RewardType::OpenDiamondBox: {
                // The same box-to-row mapping as in AddPlayerReward; the two must stay in step, or
                // a box could pass here and then find no rates.
                const size_t row = reward.type == RewardType::OpenWoodenBox ? 0 : reward.type == RewardType::OpenIronBox ? 1 : 2;
                if (!anyCosmetic || !store || row >= store->rates.size()) return false;
                break;
            }
            case RewardType::Cosmetic:
                if (!FindCosmeticConfig(reward.GetCosmeticData().CosmeticId)) return false;
                break;
            default: break;
        }
    }
    return true;
}

// Tries the ways to pay in a fixed order: a matching key, then the wooden chest's own rules, then
// the listed price. A player with 0 iron keys falls through to the price of the iron chest, while
// one with a key spends it and keeps the currency.
void GameManager::BuyStoreItem(const Config::StoreConfigData& data, bool) {
    using Utils::Constants;
    const Config::StoreConfigData entry = data;  // the caller's row may be rebuilt meanwhile
    // Nothing is paid, watched or used up for what cannot be handed out.
    if (!CanGrant(entry.rewards)) {
        world().GetLog().Error(fmt::format("Store: entry '{}' has a reward the configuration cannot give; nothing bought", entry.product_id));
        return;
    }
    // Copies the entry, because an advert entry runs this after BuyStoreItem has returned.
    auto grant = [this, entry] {
        AddPlayerReward(entry.rewards, 1);
        RefreshStoreChests();
    };
    if (entry.type == Utils::StoreItemType::CosmeticBox) {
        if (entry.product_id == Constants::IRON_BOX_ID && gameData.IronKey >= 1) {
            AddPlayerCurrency(Utils::CurrencyType::IronKey, -1);
            grant();
            return;
        }
        if (entry.product_id == Constants::DIAMOND_BOX_ID && gameData.DiamondKey >= 1) {
            AddPlayerCurrency(Utils::CurrencyType::DiamondKey, -1);
            grant();
            return;
        }
        if (entry.product_id == Constants::WOODEN_BOX_ID) {
            // Must come before the test below, or yesterday's single opening would make today's
            // first one cost an advert.
            ResetDailyChestCount();
            if (gameData.WoodenChestOpenCount == 1) {
                // The day's second opening is paid by watching an advert.
                Engine::Weak<Engine::Component> self(this);
                if (AdsManager* ads = AdsManager::Instance())
                    ads->ShowRewardVideo("", "", [self, this, entry] { if (self) OpenWoodenChest(entry); }, nullptr, nullptr);
                return;
            }
            OpenWoodenChest(entry);
            return;
        }
    }
    // Keyless iron and diamond chests and every other entry pay their price.
    ChargeAndGrant(entry, grant);
}

// Stage 1 earns nothing offline. From stage 2 on, an absence of exactly MIN_CHECK_OFFLINE already
// counts.
bool GameManager::OfflineEarningDue() const {
    if (gameData.StageId < 2) return false;
    return Now() - gameData.LastTime >= Utils::Constants::MIN_CHECK_OFFLINE;
}

void GameManager::ShowOfflineEarning() {
    if (!OfflineEarningDue()) return;
    // At start-up it opens under the loading screen and is there when that lifts.
    if (auto* ui = UIManager::Instance()) ui->ShowOfflineUI();
}

void GameManager::Update() {
    // The countdown runs only while saves are failing, and in unscaled time, so slowing or
    // stopping game time does not hold up the next attempt.
    if (saveFailing_ && (retrySaveIn_ -= world().GetTime().UnscaledDeltaTime()) <= 0) {
        retrySaveIn_ = kSaveRetrySeconds;
        SaveGameData();
    }
    StageManager* stages = StageManager::Instance();
    Controller::StageController* stage = stages ? stages->CurrentStage : nullptr;
    // The spawn timer advances only while a stage is present and lets customers in. After a spawn
    // it restarts from 0, so a long wait brings one customer and not a burst.
    if (stage && stage->canSpawn) {
        TimeToSpawnNextCustomer += world().GetTime().DeltaTime();
        // While the limit is 0 the sum keeps growing, so a customer comes the moment it turns positive.
        if (TimeToSpawnNextCustomer >= Utils::Constants::TIME_SPAWN_CUSTOMER && stage->LimitCustomer() >= 1) {
            stage->SpawnCharacter(Utils::CharacterType::Customer);
            TimeToSpawnNextCustomer = 0;
        }
    }
    Engine::Input& input = world().GetInput();
    if (!input.PointerDown()) return;
    // A press on the screen's interface (the HUD, a popup, the tutorial's dark
    // panels) is not also a tap on the shop behind it; the shop's own labels
    // are part of the scene and let taps through to what they overlap.
    for (const Engine::UIRaycastHit& hit : Engine::EventSystem::Of(world()).RaycastAll(input.PointerPosition()))
        if (hit.canvas && hit.canvas->IsOverlay()) return;
    if (Engine::Camera* camera = Engine::Camera::Main(world())) TapAt(camera->ScreenToWorldPoint(input.PointerPosition()));
}

// Acts on the first coin or add-box among the hits and ignores the rest, so one tap does not
// trigger two overlapping objects. Hits with other tags are passed over.
void GameManager::TapAt(Engine::Vec2 worldPoint) {
    for (const Engine::RaycastHit2D& hit : Engine::Physics2D::RaycastAll(world(), worldPoint)) {
        Engine::GameObject* obj = hit.gameObject;
        if (!obj) continue;
        if (obj->CompareTag(Utils::Constants::COIN_POOL_NAME)) {
            if (auto* coin = obj->GetComponentInParent<Controller::CoinTipController>()) {
                coin->PlayFx();
                // The tip is read and credited before the coin goes back to its pool, after which
                // the object may be reused.
                AddPlayerCurrency(Utils::CurrencyType::Gold, static_cast<double>(coin->TipTotal()));
                if (auto* pools = ObjectPoolManager::Instance()) pools->ReturnObject(&coin->gameObject(), Utils::Constants::COIN_POOL_NAME);
            }
            return;
        }
        if (obj->CompareTag(Utils::Constants::ADDBOX_POOL_NAME)) {
            if (auto* box = obj->GetComponentInParent<Controller::AddBoxController>()) box->OnExcute();
            return;
        }
    }
}

// The pause time is stamped before the flush, and on return ShowOfflineEarning measures the
// absence from it.
void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        gameData.LastTime = Now();
        // The game may not come back from the background: what was saved must be on disk.
        FlushSaves();
    } else {
        ShowOfflineEarning();
    }
}

// The queue belongs to the world and may outlive this manager. Flushing comes first, while
// gameData is still attached; then the pointer and the callback, which captures this, are cleared
// so that the queue cannot reach a destroyed object.
void GameManager::OnDestroy() {
    if (saves_) {
        FlushSaves();
        saves_->Attach(nullptr);
        saves_->onWritten = nullptr;
    }
    SingletonMonoDontDestroy<GameManager>::OnDestroy();
}

}  // namespace Quill::Whiskerdom::Manager
