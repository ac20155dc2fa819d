/*
 * Keeps one value per owned merchandise type and sells new types and further levels.
 * LoadMerchandiseAttributes computes the values from the save, while a purchase adds just its own
 * share through UpdateAttribute, and both ways must reach the same number. GetMerchandiseAtt
 * answers from these values or falls back to the game's default. A purchase changes the save,
 * writes it, and finally opens the merchandise screen again.
 */
#include "progression/MerchandiseManager.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "stage/StageController.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(MerchandiseManager)

using Utils::Constants;
using Utils::MerchandiseType;

namespace {

const Config::MerchandiseConfigData* ConfigOf(MerchandiseType type) {
    LocalDataManager* config = LocalDataManager::Instance();
    return config ? config->GetMerchandiseByType(type) : nullptr;
}

}  // namespace

void MerchandiseManager::LoadMerchandiseAttributes() {
    attributes.clear();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Kept apart from attributes because a type without config never gets an entry there, yet its
    // repeats should still be noticed. UpdateAttribute adds, so counting a repeat would inflate
    // the value.
    std::vector<MerchandiseType> seen;
    for (const Data::MerchandiseData& owned : gm->GameData().Merchandises) {
        // A save edited by hand may list a type twice: the first entry is the
        // one every purchase levels, so only it counts.
        if (std::find(seen.begin(), seen.end(), owned.Type) != seen.end()) {
            world().GetLog().Warning(fmt::format("Save: merchandise {} is listed twice; the second entry is ignored",
                                                 static_cast<int>(owned.Type)));
            continue;
        }
        seen.push_back(owned.Type);
        const Config::MerchandiseConfigData* config = ConfigOf(owned.Type);
        if (!config) continue;
        // The clamped level is used for the value only; the level in the save is left as it was.
        const int32_t level = std::clamp(owned.Level, 1, Constants::MAX_MERCHANDISE_LEVEL);
        if (level != owned.Level)
            world().GetLog().Warning(fmt::format("Save: merchandise {} has level {}; counted as level {}",
                                                 static_cast<int>(owned.Type), owned.Level, level));
        // Level 1 gives baseValue alone and level 3 gives baseValue plus twice upgradeValue, the
        // same as buying once and levelling up twice.
        UpdateAttribute(owned.Type, config->baseValue + config->upgradeValue * static_cast<float>(level - 1));
    }
}

// An owned value replaces the default instead of adding to it, unlike cosmetic attributes, which
// start from their default.
float MerchandiseManager::GetMerchandiseAtt(MerchandiseType type) const {
    for (const MerchandiseAttributeData& a : attributes)
        if (a.attribute == type) return a.value;
    return Utils::GameUtilities::baseMerchandise(type);
}

bool MerchandiseManager::TypeTakesEffect(Utils::MerchandiseType type) {
    using Utils::MerchandiseType;
    switch (type) {
        case MerchandiseType::IncreaseTipRate:
        case MerchandiseType::IncreaseTip:
        case MerchandiseType::IncreaseCustomerSpeed:
        case MerchandiseType::IncreaseOfflineTime:
        case MerchandiseType::IncreaseGoldOffline: return true;
        // A type counts as without effect until it is listed above.
        default: return false;
    }
}

void MerchandiseManager::UpdateAttribute(MerchandiseType att, float value) {
    auto it = std::find_if(attributes.begin(), attributes.end(), [att](const auto& a) { return a.attribute == att; });
    if (it != attributes.end()) it->value += value;
    else attributes.push_back({att, value});
    // Checked after the value is stored, so that the refreshed customers can pick up the new
    // speed. The other types need no push to the stage.
    if (att != MerchandiseType::IncreaseCustomerSpeed) return;
    // Asked of a stage manager that exists: at start-up this runs before the stage's.
    if (StageManager* stages = world().GetSingleton<StageManager>())
        if (stages->CurrentStage) stages->CurrentStage->RefreshCharacterSpeed(true, false, false, false, false);
}

void MerchandiseManager::MerchandiseEventHandle(MerchandiseType type) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Data::GameData& save = gm->GameData();
    const Config::MerchandiseConfigData* config = ConfigOf(type);
    auto owned = std::find_if(save.Merchandises.begin(), save.Merchandises.end(), [type](const auto& m) { return m.Type == type; });
    if (owned != save.Merchandises.end()) {
        const int32_t level = owned->Level;
        // The price follows the level already held: going from 2 to 3 costs twice
        // DIAMOND_UPGRADE_MERCHANDISE.
        const int32_t price = level * Constants::DIAMOND_UPGRADE_MERCHANDISE;
        if (save.Diamond < price || level >= Constants::MAX_MERCHANDISE_LEVEL) return;
        gm->AddPlayerCurrency(Utils::CurrencyType::Diamond, -price);
        owned->Level = level + 1;
        // Adds one step only, since the attribute already holds the value of the earlier levels.
        if (config) UpdateAttribute(type, config->upgradeValue);
        gm->SaveGameData();
        Reopen();
        return;
    }
    // A first purchase needs the config, which supplies its currency, price and starting value.
    if (!config) return;
    // The price is checked in the currency it is paid in.
    const std::optional<double> balance = save.Balance(config->costType);
    // No balance for that currency counts as unable to pay.
    if (!balance || *balance < config->costValue) return;
    gm->AddPlayerCurrency(config->costType, -static_cast<double>(config->costValue));
    // The new entry starts at level 1, for which LoadMerchandiseAttributes also computes exactly
    // baseValue.
    save.Merchandises.push_back({1, type});
    gm->SaveGameData();
    UpdateAttribute(type, config->baseValue);
    Reopen();
}

void MerchandiseManager::Reopen() {
    // Only a screen that exists is refreshed: a shop run without its interface has none.
    if (UIManager* ui = world().GetSingleton<UIManager>()) ui->OpenMerchandise();
}

}  // namespace Quill::Whiskerdom::Manager
