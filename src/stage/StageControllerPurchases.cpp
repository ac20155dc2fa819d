// The stage's purchases: products unlocked and levelled, new workstations
// and shop upgrades, on purchase and on load.
#include "stage/StageController.h"

#include <algorithm>
#include <cmath>

#include "characters/AddBoxController.h"
#include "characters/Customer.h"
#include "characters/Employee.h"
#include "characters/MainCharacter.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/ObjectPoolManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "progression/CosmeticManager.h"
#include "stage/StageControllerNames.h"
#include "tutorial/TutorialManager.h"
#include "ui/ProductUIManager.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Controller {

namespace {
// How long the diamond reward of a star level takes to fly to the counter.
constexpr float kDiamondFlightSeconds = 0.8f;

Engine::Rng& Sim(Engine::World& w) { return w.GetRandom().Sim(); }
}  // namespace

// Stages with cashers search the chefs, the others the employees, since those are the staff who
// produce there. The first idle one in list order is returned, or null when the whole group is
// busy.
Employee* StageController::FirstIdleProducer() const {
    for (Employee* e : UsesCashers() ? currentChefs : currentEmployees)
        if (e->CharacterState == State::Idle) return e;
    return nullptr;
}

// The slot is marked open before a producer is woken, so whatever CharacterAction looks up already
// finds the station usable. One idle producer at most is woken; when nobody is idle the station
// simply stays open.
void StageController::OpenProductSlot(const std::shared_ptr<ProductSlot>& slot) {
    slot->isOpen = true;
    if (slot->table) slot->table->SetActive(true);
    if (Employee* e = FirstIdleProducer()) CharacterAction(e);
}

// Takes a box from the pool and hands it the callback to run. When there is no pool manager, or it
// gives no box, nothing is placed and onOpen is dropped. The box sits 0.2 below the given point at
// depth 0, so (3, 1.5) becomes (3, 1.3, 0).
void StageController::PlaceAddBox(Engine::Vec3 position, std::function<void(Engine::Vec3)> onOpen, const char* name) {
    auto* pools = Manager::ObjectPoolManager::Instance();
    Engine::GameObject* box = pools ? pools->GetObjectFromPool(Constants::ADDBOX_POOL_NAME) : nullptr;
    if (!box) return;
    if (name) box->SetName(name);
    box->transform().SetPosition({position.x, position.y - 0.2f, 0});
    if (auto* controller = box->GetComponent<AddBoxController>()) controller->SetData(std::move(onOpen));
}

// The argument serves only to name the product: the price and the new record come from the stage's
// own configuration. An unknown product, a missing record or too little gold ends the call before
// anything changes; gold equal to the cost is enough.
void StageController::UnlockProduct(const Config::StageProductConfigData& data) {
    const Config::StageProductConfigData* config = FindProductConfig(data.product);
    Data::StageData* record = StageRecord();
    if (!config || !record || record->Gold < config->unlockCost) return;
    Pay(config->unlockCost);
    record->CurrentProducts.push_back(Utils::GameUtilities::UnlockedProduct(*config));
    // Saved once the payment and the new product are both in the record, so this save holds the
    // two together.
    SaveGame();
    ++stats_.productsUnlocked;

    const auto slots = SlotsOf(config->product);
    // The product is owned from here on, but its first station opens only when the box placed
    // there runs its callback. The lambda holds the slot by shared pointer, so the slot lives at
    // least as long as the callback.
    if (!slots.empty() && slots.front()->table) {
        std::shared_ptr<ProductSlot> first = slots.front();
        PlaceAddBox(first->table->transform().Position(), [this, first](Engine::Vec3) { OpenProductSlot(first); }, "AddSlotBox");
    }
    ++totalProductLevel;
    if (!Manager::ProductUIManager::IsNull()) Manager::ProductUIManager::Instance()->HideProductUI();
    RefreshLabels();
    ShowProgress();
}

// Tells whether this level opens another workstation, and which star it reached. star is 0 below
// or between star levels, yet it keeps the star reached even when the answer is false: with
// starUnlockSlot {2, 4}, star 2 gives true, while star 3 gives false and leaves star at 3.
bool StageController::CheckAddProductSlot(const Data::ProductData& data, int& star) const {
    star = 0;
    // The star table has an entry for level - 1 exactly at the star levels.
    if (!Utils::GameUtilities::IsProductLevelStar(data.ProductLevel)) return false;
    star = Utils::GameUtilities::GetProductStar(data.ProductLevel);
    const Config::StageProductConfigData* config = FindProductConfig(data.ProductType);
    if (!config) return false;
    return std::find(config->starUnlockSlot.begin(), config->starUnlockSlot.end(), star) != config->starUnlockSlot.end();
}

// data is taken by value and used as a working copy: it is levelled up here and written back over
// the saved entry near the end. Nothing happens at the maximum level or for a product that is not
// in the record.
void StageController::UpgradeProduct(Data::ProductData data) {
    Data::StageData* record = StageRecord();
    if (!record || !stageConfig || data.ProductLevel >= stageConfig->maxProductLevel) return;
    auto it = std::find_if(record->CurrentProducts.begin(), record->CurrentProducts.end(),
                           [&](const Data::ProductData& p) { return p.ProductType == data.ProductType; });
    if (it == record->CurrentProducts.end()) return;
    // The position is kept as an index because an iterator would not survive a call in between
    // that made CurrentProducts reallocate.
    const size_t at = static_cast<size_t>(it - record->CurrentProducts.begin());
    if (record->Gold < data.ProductUpgradeCost) {
        if (auto* ui = Manager::UIManager::Instance()) ui->ShowInstantGold();
        return;
    }
    // The discount is a fraction of the price and the result is cut to whole gold: 1250 with a
    // discount of 0.25 gives 937.5, so 937 is paid.
    Pay(std::trunc(data.ProductUpgradeCost * (1.0 - CosmeticAttribute(::CosmeticAttribute::UpgradeItemDiscount))));

    // From here data carries the new level, so the star checks below judge the level just reached,
    // while the record still holds the old one.
    Utils::GameUtilities::LevelUpProduct(data);

    if (Utils::GameUtilities::IsProductLevelStar(data.ProductLevel)) {
        // Saved as it is granted: the new level is on disk already, and a quit
        // before the next sale must not lose the diamonds for good.
        auto grant = [] {
            // The manager is looked up when the grant runs, not when it is created, because that
            // moment comes after the diamond's flight.
            if (auto* gm = Manager::GameManager::Instance()) {
                gm->AddPlayerCurrency(CurrencyType::Diamond, Constants::DIAMOND_REWARD_UPGRADE_PRODUCT);
                gm->SaveGameData();
            }
        };
        auto* ui = Manager::UIManager::Instance();
        auto* popups = Manager::ProductUIManager::IsNull() ? nullptr : Manager::ProductUIManager::Instance();
        Engine::GameObject* gem = popups ? popups->iconGem() : nullptr;
        if (ui && gem && gem->ActiveInHierarchy()) {
            // The diamond flies from the popup to its counter and is granted on arrival.
            popups->HoldGem();
            // The popup may be gone by the time the diamond lands, so it is held weakly. The grant
            // does not depend on it; only the release that pairs with HoldGem does.
            Engine::Weak<Manager::ProductUIManager> held(popups);
            ui->PopCurrency(gem, CurrencyType::Diamond, [grant, held] {
                grant();
                if (auto* p = held.Get()) p->ReleaseGem();
            });
        } else {
            // With no visible gem to fly from, the reward still comes, after the same kind of
            // wait.
            Engine::DelayedCalls::Of(world()).After(kDiamondFlightSeconds, grant, this);
        }
    }
    int star = 0;
    if (CheckAddProductSlot(data, star)) {
        // Beyond the first station, a slot's index is matched against the star that opens it:
        // reaching star 2 puts a box at the slot with index 2.
        for (const auto& slot : SlotsOf(data.ProductType))
            if (slot->index == star && slot->table) {
                std::shared_ptr<ProductSlot> s = slot;
                PlaceAddBox(slot->table->transform().Position(), [this, s](Engine::Vec3) { OpenProductSlot(s); });
                break;
            }
    }
    // The copy must go back into the record before SaveGame, or the save would keep the old level.
    // The label and popup refreshes follow so that they show the new one.
    record->CurrentProducts[at] = data;
    SaveGame();
    ++stats_.levelUps;
    ++totalProductLevel;
    ShowProgress();
    RefreshLabels();
    if (!Manager::ProductUIManager::IsNull()) Manager::ProductUIManager::Instance()->RefreshProductUI(data);
    RefreshStageUpdate();
    if (Data::GameData* save = Save()) {
        // Equality holds only at the purchase that brings the total to completeLevel, whereas the
        // Goods step accepts any total from its threshold upwards.
        const bool complete = totalProductLevel == stageConfig->completeLevel;
        if ((save->TutorialStep == 1010 && complete) || (save->TutorialStep == 1012 && totalProductLevel >= kGoodsTutorialLevel))
            if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0);
    }
}

void StageController::UpgradeStage(const Config::StageUpgradeConfigData& upgradeData) {
    if (Data::GameData* save = Save(); save && save->TutorialStep == 1009)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0);
    Data::StageData* record = StageRecord();
    if (!record || !stageConfig) return;
    if (record->Gold < upgradeData.upgradeCost) {
        if (auto* ui = Manager::UIManager::Instance()) ui->ShowInstantGold();
        return;
    }
    const Config::StageUpgradeConfigData upgrade = upgradeData;  // the caller's entry is removed below
    // The bought entry leaves the configuration held in memory, and its id goes into the record
    // below. On the next load LoadStageUpgradeAttributes uses that id to apply the upgrade and
    // remove the entry again.
    std::erase_if(stageConfig->upgrades, [&](const auto& u) { return u.id == upgrade.id; });
    Pay(std::trunc(upgrade.upgradeCost * (1.0 - CosmeticAttribute(::CosmeticAttribute::UpgradeShopDiscount))));
    record->CurrentUpgradeIds.push_back(upgrade.id);
    SaveGame();
    ++stats_.upgradesBought;
    ApplyUpgradeOnPurchase(upgrade);
    if (auto* ui = Manager::UIManager::Instance()) {
        ui->RefreshCurrency();
        ui->OpenStageUpgrade();
    }
}

// Rebuilds the effect of the bought upgrades from their saved ids. Only the two factor maps are
// reset here; limits and speeds are raised from whatever they hold on entry, so their base values
// must be set first. Applied entries are erased from stageConfig, so another run finds them only
// in a freshly loaded configuration.
void StageController::LoadStageUpgradeAttributes() {
    ProductionTimeFactor.clear();
    ProductCostFactor.clear();
    if (!stageConfig) return;
    for (const auto& p : stageConfig->products) {
        // Each product starts at a neutral factor. The entries must exist before the replay,
        // because IncreaseAllProductCost multiplies only what is already in the map.
        ProductionTimeFactor[p.product] = 1.0f;
        ProductCostFactor[p.product] = 1;
    }
    Data::StageData* record = StageRecord();
    if (!record) return;
    for (int32_t id : record->CurrentUpgradeIds) {
        auto it = std::find_if(stageConfig->upgrades.begin(), stageConfig->upgrades.end(), [id](const auto& u) { return u.id == id; });
        // An id with no matching entry is skipped. As the entry is erased right after use, an id
        // saved twice takes effect once.
        if (it != stageConfig->upgrades.end()) ApplyUpgradeOnLoad(*it);
        std::erase_if(stageConfig->upgrades, [id](const auto& u) { return u.id == id; });
    }
}

float StageController::MainCharacterSpeed() const {
    // Its own cosmetic speed, and the speed upgrades bought for the staff it works among.
    const float upgrades = UsesCashers() ? chefSpeedUpgrade : employeeSpeedUpgrade;
    // Computed afresh from the accumulated factor instead of scaling the previous speed, so
    // repeated calls do not compound.
    return CosmeticAttribute(::CosmeticAttribute::MainCharacterMoveSpeed) * Constants::SPEED_FACTOR * upgrades;
}

// Changes limits, factors and speeds without spawning anyone or touching characters already on the
// floor. ApplyUpgradeOnPurchase also comes here for the types that need no more than that.
void StageController::ApplyUpgradeOnLoad(const Config::StageUpgradeConfigData& u) {
    // The unrounded value scales times and speeds; its whole part serves the customer count and
    // the price factors, so 2.9 counts as 2 there. Staff upgrades ignore the value and add one.
    const float v = u.upgradeValue;
    // Whole counts and factors; the content check keeps them small, this keeps any value defined.
    const auto w = static_cast<int32_t>(std::clamp(std::trunc(v), 0.0f, 1000.0f));
    switch (u.upgradeType) {
        case ShopUpgradeType::AddCustomer: RaiseCustomerLimit(w); break;
        case ShopUpgradeType::AddEmployee: ++limitEmployee; break;
        case ShopUpgradeType::AddChef: ++limitChef; break;
        case ShopUpgradeType::AddCasher: ++limitCasher; break;
        // Multiplies onto the current factor, so reductions compound: 0.5 on top of 0.5 leaves
        // 0.25.
        case ShopUpgradeType::ReduceProductTime: ProductionTimeFactor[u.productTarget] = TimeFactor(u.productTarget) * v; break;
        case ShopUpgradeType::IncreaseProductCost: ProductCostFactor[u.productTarget] = CostFactor(u.productTarget) * w; break;
        case ShopUpgradeType::IncreaseEmployeeSpeed:
            employeeSpeed *= v;
            employeeSpeedUpgrade *= v;
            // Must follow the change to employeeSpeedUpgrade, which MainCharacterSpeed reads on
            // stages without cashers.
            mainCharacterSpeed = MainCharacterSpeed();
            break;
        case ShopUpgradeType::IncreaseChefSpeed:
            chefSpeed *= v;
            chefSpeedUpgrade *= v;
            mainCharacterSpeed = MainCharacterSpeed();
            break;
        case ShopUpgradeType::IncreaseCasherSpeed:
            casherSpeed *= v;
            casherSpeedUpgrade *= v;
            break;
        case ShopUpgradeType::IncreaseAllProductCost:
            for (auto& [type, factor] : ProductCostFactor) factor *= w;
            break;
    }
}

// mainCharacterSpeed must be up to date before the call, as it is written out here as it stands.
// Without a game manager nobody is recognised as the main character and the whole group gets
// speed.
void StageController::SetGroupSpeed(const std::vector<Employee*>& group, float speed) {
    // The main character among them keeps its own speed, which holds the same upgrade.
    Employee* main = nullptr;
    if (auto* gm = Manager::GameManager::Instance()) main = gm->MainCharacter();
    for (Employee* e : group) e->SetSpeed(e == main ? mainCharacterSpeed : speed);
}

void StageController::ApplyUpgradeOnPurchase(const Config::StageUpgradeConfigData& u) {
    // The limit rises at once, but the new staff member appears only when the box is opened, at
    // the position the box passes back. With no points for that kind, no box is placed.
    auto boxAtRandom = [this](const std::vector<Engine::GameObject*>& points, CharacterType kind) {
        if (points.empty()) return;
        Engine::GameObject* at = points[Sim(world()).Range(0, static_cast<int>(points.size()))];
        PlaceAddBox(at->transform().Position(), [this, kind](Engine::Vec3 position) { SpawnCharacter(kind, true, position); });
    };
    switch (u.upgradeType) {
        case ShopUpgradeType::AddEmployee:
            ++limitEmployee;
            boxAtRandom(employeePoints, CharacterType::Employee);
            break;
        case ShopUpgradeType::AddChef:
            ++limitChef;
            boxAtRandom(chefPoints, CharacterType::Chef);
            break;
        case ShopUpgradeType::AddCasher:
            ++limitCasher;
            boxAtRandom(casherPoints, CharacterType::Casher);
            break;
        case ShopUpgradeType::IncreaseEmployeeSpeed:
            employeeSpeed *= u.upgradeValue;
            employeeSpeedUpgrade *= u.upgradeValue;
            mainCharacterSpeed = MainCharacterSpeed();
            // Characters already working hold their own speed, so the new value has to be pushed
            // to them, after both speeds above are recomputed.
            SetGroupSpeed(currentEmployees, employeeSpeed);
            break;
        case ShopUpgradeType::IncreaseChefSpeed:
            chefSpeed *= u.upgradeValue;
            chefSpeedUpgrade *= u.upgradeValue;
            mainCharacterSpeed = MainCharacterSpeed();
            SetGroupSpeed(currentChefs, chefSpeed);
            break;
        case ShopUpgradeType::IncreaseCasherSpeed:
            casherSpeed *= u.upgradeValue;
            casherSpeedUpgrade *= u.upgradeValue;
            for (Employee* e : currentCashers) e->SetSpeed(casherSpeed);
            break;
        // Customer limits, production times and prices need no box and no speed update, so the
        // load path does all the work for them.
        default: ApplyUpgradeOnLoad(u); break;
    }
}

}  // namespace Quill::Whiskerdom::Controller
