/*
 * Rebuilds the bonuses of the worn cosmetics and changes the owned ones. The save's item list and
 * its three equipped ids are the source; the attributes, the ability list and the income total are
 * derived from them. A rebuild passes each worn item through AddBonuses and AddAbility, which
 * spreads one ability over the attributes Raised names. Merging, levelling, wearing and resetting
 * make their checks first, then edit the save and finish in Commit, which rebuilds and saves.
 * Readers such as GetCosmeticAttribute see the last rebuild, so an edit of the save without one
 * stays invisible to them.
 */
#include "progression/CosmeticManager.h"

#include <algorithm>
#include <span>

#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(CosmeticManager)

using Utils::CosmeticAbilities;
using Utils::CosmeticRarity;
using Utils::CosmeticType;
using Attribute = ::CosmeticAttribute;

namespace {

// The attributes each ability raises by its value.
std::span<const Attribute> Raised(CosmeticAbilities ability) {
    // The arrays are static because the returned span only points at them; a plain local array
    // would be gone by the time the caller reads it.
    switch (ability) {
        case CosmeticAbilities::IncreaseMainProductionSpeed: {
            static constexpr Attribute a[] = {Attribute::MainCharacterProductionSpeed};
            return a;
        }
        // Raises the plain employee along with the casher, but leaves the chef and the main
        // character alone.
        case CosmeticAbilities::IncreaseCasherProductionSpeed: {
            static constexpr Attribute a[] = {Attribute::EmployeeProductionSpeed, Attribute::CasherProductionSpeed};
            return a;
        }
        // Despite the ability's name the main character is sped up as well, so this stacks with
        // IncreaseMainMoveSpeed on the same attribute.
        case CosmeticAbilities::IncreaseEmployeeMoveSpeed: {
            static constexpr Attribute a[] = {Attribute::MainCharacterMoveSpeed, Attribute::EmployeeMoveSpeed,
                                              Attribute::CasherMoveSpeed, Attribute::ChefMoveSpeed};
            return a;
        }
        case CosmeticAbilities::IncreaseRevenue: {
            static constexpr Attribute a[] = {Attribute::RevenueFactor};
            return a;
        }
        case CosmeticAbilities::IncreaseMainMoveSpeed: {
            static constexpr Attribute a[] = {Attribute::MainCharacterMoveSpeed};
            return a;
        }
        case CosmeticAbilities::ReduceShopUpgrade: {
            static constexpr Attribute a[] = {Attribute::UpgradeShopDiscount};
            return a;
        }
        case CosmeticAbilities::ReduceItemUpgrade: {
            static constexpr Attribute a[] = {Attribute::UpgradeItemDiscount};
            return a;
        }
        case CosmeticAbilities::IncreaseChefMoveSpeed: {
            static constexpr Attribute a[] = {Attribute::ChefMoveSpeed};
            return a;
        }
        // Covers all four staff attributes, so a chef or casher ability worn beside it adds to the
        // same entries.
        case CosmeticAbilities::IncreaseEmployeeProductionSpeed: {
            static constexpr Attribute a[] = {Attribute::MainCharacterProductionSpeed, Attribute::EmployeeProductionSpeed,
                                              Attribute::ChefProductionSpeed, Attribute::CasherProductionSpeed};
            return a;
        }
        case CosmeticAbilities::IncreaseMainPerfectDishRate: {
            static constexpr Attribute a[] = {Attribute::MainPerfectDishRate};
            return a;
        }
        case CosmeticAbilities::IncreaseChefProductionSpeed: {
            static constexpr Attribute a[] = {Attribute::ChefProductionSpeed};
            return a;
        }
        case CosmeticAbilities::IncreaseEmployeePerfectDishRate: {
            static constexpr Attribute a[] = {Attribute::MainPerfectDishRate, Attribute::EmployeePerfectDishRate,
                                              Attribute::CasherPerfectDishRate, Attribute::ChefPerfectDishRate};
            return a;
        }
        case CosmeticAbilities::IncreaseMainInstaCompleteDishRate: {
            static constexpr Attribute a[] = {Attribute::MainInstaCompleteDishRate};
            return a;
        }
        case CosmeticAbilities::IncreaseExtremelyGenerousTipRate: {
            static constexpr Attribute a[] = {Attribute::ExtremelyTipRate};
            return a;
        }
        case CosmeticAbilities::IncreaseCasherMoveSpeed: {
            static constexpr Attribute a[] = {Attribute::EmployeeMoveSpeed, Attribute::CasherMoveSpeed};
            return a;
        }
        case CosmeticAbilities::IncreaseCasherCharge: {
            static constexpr Attribute a[] = {Attribute::EmployeeCharge, Attribute::CasherCharge};
            return a;
        }
    }
    // An ability value outside the cases raises nothing. It still gets its line in
    // cosmeticAbilities, since AddAbility records it there before it asks for the attributes.
    return {};
}

// The attributes some behaviour reads: walking and production speeds, the
// upgrade discounts and the main character's instant completion.
bool AttributeIsRead(Attribute a) {
    // The unread attributes are the ones listed, so an attribute added to the enum counts as read
    // until it is named here.
    switch (a) {
        case Attribute::MainPerfectDishRate:
        case Attribute::EmployeePerfectDishRate:
        case Attribute::CasherPerfectDishRate:
        case Attribute::ChefPerfectDishRate:
        case Attribute::EmployeeCharge:
        case Attribute::CasherCharge:
        case Attribute::RevenueFactor:
        case Attribute::ExtremelyTipRate: return false;
        default: return true;
    }
}

LocalDataManager* Config() { return LocalDataManager::Instance(); }

// Null when there is no config manager or the lookup finds nothing, so callers test the result
// before using it.
const Config::CosmeticConfigData* KindOf(const Data::CosmeticData& item) {
    LocalDataManager* config = Config();
    return config ? config->GetCosmeticById(item.CosmeticId) : nullptr;
}

// The row depends on rarity and quality but not on level: one row supplies the income, the
// level-up price and its currency, and the top level for the whole life of an item between merges.
const Config::CosmeticIncomeQuality* IncomeRow(const Data::CosmeticData& item) {
    LocalDataManager* config = Config();
    return config ? config->GetCosmeticIncome(item.Rarity, item.QualityLevel) : nullptr;
}

// Every level-up of an item is paid at its present rarity and quality (a
// merge starts it afresh), so that row's currency is the one to refund in.
Utils::CurrencyType RefundCurrency(const Data::CosmeticData& item) {
    // Diamonds are the fallback when the table has no row for the item.
    const Config::CosmeticIncomeQuality* row = IncomeRow(item);
    return row ? row->levelup_costtype : Utils::CurrencyType::Diamond;
}

// Returns a reference into the save, so assigning to the result puts on or takes off the item. An
// id of 0 means the slot is empty. Types other than Clothes and Utensil share the hat slot.
int32_t& EquippedId(Data::PlayerCosmeticData& inventory, CosmeticType slot) {
    switch (slot) {
        case CosmeticType::Clothes: return inventory.ClothEquiped;
        case CosmeticType::Utensil: return inventory.UtensilEquiped;
        default: return inventory.HatEquiped;
    }
}

// The order in which a rebuild visits the slots. It decides which item's rarity and description an
// attribute shows when several items raise it: the hat's come before those of the clothes.
constexpr CosmeticType kSlots[] = {CosmeticType::Hat, CosmeticType::Clothes, CosmeticType::Utensil};

}  // namespace

// One attribute that is read is enough. IncreaseRevenue raises only RevenueFactor and gives false;
// IncreaseCasherMoveSpeed raises two walking speeds and gives true. An ability that raises nothing
// gives false too, as any_of over an empty range does.
bool CosmeticManager::AbilityTakesEffect(CosmeticAbilities ability) {
    const auto raised = Raised(ability);
    return std::any_of(raised.begin(), raised.end(), AttributeIsRead);
}

// Qualities count from 0, so Epic runs through 0, 1 and 2, and Legendary through 0 to 3.
// GetMergeCosmetic relies on this to know when the next rarity is due.
int32_t CosmeticManager::QualitySteps(CosmeticRarity rarity) {
    switch (rarity) {
        case CosmeticRarity::Epic: return 3;
        case CosmeticRarity::Legendary: return 4;
        default: return 1;
    }
}

// The pointer leads into the save's own list, so writing through it changes the save. It must not
// be used after items have been erased from or added to that list. Ids of 0 or less never match,
// because 0 marks an empty slot.
Data::CosmeticData* CosmeticManager::Owned(int32_t id) const {
    GameManager* gm = GameManager::Instance();
    if (!gm || id <= 0) return nullptr;
    for (Data::CosmeticData& c : gm->GameData().CosmeticData.Cosmetics)
        if (c.Id == id) return &c;
    return nullptr;
}

// Starts from nothing each time, because AddBonuses and AddAbility only ever add; without the
// clearing, a second call would count the worn items twice.
void CosmeticManager::LoadCosmeticAttributes() {
    attributes.clear();
    totalIncome = 0;
    cosmeticAbilities.clear();
    if (GameManager* gm = GameManager::Instance()) {
        Data::PlayerCosmeticData& inventory = gm->GameData().CosmeticData;
        for (CosmeticType slot : kSlots) {
            // Held by reference so that emptying a slot below reaches the save itself. This
            // function does not write the save to disk; Commit does that afterwards.
            int32_t& equipped = EquippedId(inventory, slot);
            if (equipped <= 0) continue;
            if (const Data::CosmeticData* item = Owned(equipped)) AddBonuses(*item);
            else equipped = 0;
        }
    }
    // Every staff speed is taken again, so taking off a fast item slows the
    // cats down as surely as putting it on sped them up. Customers keep theirs.
    if (StageManager* stages = world().GetSingleton<StageManager>())
        if (stages->CurrentStage) stages->CurrentStage->RefreshCharacterSpeed(false, true, true, true, true);
}

void CosmeticManager::AddBonuses(const Data::CosmeticData& item) {
    const Config::CosmeticConfigData* kind = KindOf(item);
    // An item whose kind is not in the config gives neither income nor abilities, but it stays
    // worn.
    if (!kind) return;
    totalIncome += IncomeOf(item);
    const Config::CosmeticAbilityConfigData* tiers[] = {&kind->rare_ability, &kind->epic_ability, &kind->legendary_ability,
                                                        &kind->mystic_ability};
    // An item has the ability of its own rarity and of those below it, starting at Rare. Rare
    // gives 0 + 1 = 1 tier and Epic 1 + 1 = 2, while Common and Uncommon come out at 0 or less and
    // are clamped to none. The upper clamp keeps the loop inside the four entries of tiers.
    const int tiersHeld = std::clamp(static_cast<int>(item.Rarity) - static_cast<int>(CosmeticRarity::Rare) + 1, 0, 4);
    for (int i = 0; i < tiersHeld; ++i) AddAbility(*tiers[i]);
}

void CosmeticManager::AddAbility(const Config::CosmeticAbilityConfigData& ability) {
    // Abilities are matched by name here, so the same ability on two items makes one entry with
    // the summed value and keeps the other fields of the first.
    const std::string name(Utils::EnumName(ability.ability));
    auto active = std::find_if(cosmeticAbilities.begin(), cosmeticAbilities.end(), [&](const auto& a) { return a.first == name; });
    if (active != cosmeticAbilities.end()) active->second.value += ability.value;
    else cosmeticAbilities.emplace_back(name, ability);
    // The game's default goes in once, with the first ability to touch the attribute; later ones
    // add only their own value. With a default of 1, abilities of 0.1 and 0.2 make 1.3, not 2.3.
    for (Attribute att : Raised(ability.ability)) {
        auto entry = std::find_if(attributes.begin(), attributes.end(), [att](const auto& a) { return a.attribute == att; });
        if (entry != attributes.end()) entry->value += ability.value;
        else attributes.emplace_back(att, ability.rarity, ability.description, Utils::GameUtilities::baseCosmetic(att) + ability.value);
    }
}

// A stored value already contains the default, so it is returned alone; adding baseCosmetic to it
// would count the default twice.
float CosmeticManager::GetCosmeticAttribute(Attribute att) const {
    for (const CosmeticAttributeData& a : attributes)
        if (a.attribute == att) return a.value;
    return Utils::GameUtilities::baseCosmetic(att);
}

float CosmeticManager::IncomeOf(const Data::CosmeticData& item) const {
    const Config::CosmeticIncomeQuality* row = IncomeRow(item);
    // Level 1 gives the base value alone, as level - 1 is 0 there; level 4 adds three times
    // levelup_value.
    return row ? row->base_value + row->levelup_value * static_cast<float>(item.Level - 1) : 0.0f;
}

// Works on the data alone and changes nothing, so it can also serve to preview a merge. The result
// keeps the main item's id, which is what lets a worn main item stay worn.
Data::CosmeticData CosmeticManager::GetMergeCosmetic(const Data::CosmeticData& mainData) const {
    Data::CosmeticData merged;
    merged.Id = mainData.Id;
    merged.CosmeticId = mainData.CosmeticId;
    merged.Rarity = mainData.Rarity;
    merged.QualityLevel = mainData.QualityLevel;
    merged.Level = 1;
    merged.TotalUpgradeCost = 0;
    switch (mainData.Rarity) {
        case CosmeticRarity::Common:
        case CosmeticRarity::Uncommon:
        case CosmeticRarity::Rare:
            // The quality is carried up unchanged.
            merged.Rarity = CosmeticRarity(static_cast<int32_t>(mainData.Rarity) + 1);
            break;
        case CosmeticRarity::Epic:
        case CosmeticRarity::Legendary:
            // An Epic of quality 1 has 1 + 1 < 3 and becomes Epic quality 2; from quality 2, 2 + 1
            // is not below 3, so it becomes Legendary quality 0.
            if (mainData.QualityLevel + 1 < QualitySteps(mainData.Rarity)) {
                merged.QualityLevel = mainData.QualityLevel + 1;
            } else {
                merged.Rarity = CosmeticRarity(static_cast<int32_t>(mainData.Rarity) + 1);
                merged.QualityLevel = 0;
            }
            break;
        default: break;  // Mystic is the top
    }
    return merged;
}

void CosmeticManager::MergeCosmetic(const Data::CosmeticData& mainData, const Data::CosmeticData& foodData1,
                                    const Data::CosmeticData& foodData2) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The owned records decide, not the copies passed in; and three different
    // items are needed, or one item could be merged with itself.
    const int32_t mainId = mainData.Id, food1Id = foodData1.Id, food2Id = foodData2.Id;
    // The ids are copied out beforehand because the arguments may refer to records in the very
    // list that is erased from below.
    if (mainId == food1Id || mainId == food2Id || food1Id == food2Id) return;
    const Data::CosmeticData* main = Owned(mainId);
    const Data::CosmeticData* food1 = Owned(food1Id);
    const Data::CosmeticData* food2 = Owned(food2Id);
    if (!main || !food1 || !food2) return;
    for (const Data::CosmeticData* food : {food1, food2})
        if (food->CosmeticId != main->CosmeticId || food->Rarity != main->Rarity || food->QualityLevel != main->QualityLevel) return;
    // GetMergeCosmetic hands a Mystic item back at the same rarity and quality, so going on would
    // use up two items for no gain.
    if (main->Rarity >= CosmeticRarity::Mystic) return;

    // Refund, currency and result are all taken while the three records still exist. The sum is
    // made in 64 bits so that three large 32-bit costs cannot overflow it.
    const int64_t refund = int64_t(main->TotalUpgradeCost) + food1->TotalUpgradeCost + food2->TotalUpgradeCost;
    const Utils::CurrencyType currency = RefundCurrency(*main);
    const Data::CosmeticData merged = GetMergeCosmetic(*main);
    gm->AddPlayerCurrency(currency, static_cast<double>(refund));

    Data::PlayerCosmeticData& inventory = gm->GameData().CosmeticData;
    // A worn food item is taken off and its slot left empty; the merged item does not take its
    // place.
    for (CosmeticType slot : kSlots) {
        int32_t& equipped = EquippedId(inventory, slot);
        if (equipped == food1Id || equipped == food2Id) equipped = 0;
    }
    // From here on main, food1 and food2 no longer point at reliable records, so the rest uses
    // only the ids and the merged copy.
    std::erase_if(inventory.Cosmetics, [&](const Data::CosmeticData& c) { return c.Id == food1Id || c.Id == food2Id; });
    for (Data::CosmeticData& c : inventory.Cosmetics)
        if (c.Id == mainId) c = merged;
    // The best-item mark may have named a food item that is gone.
    if (const Config::CosmeticConfigData* kind = KindOf(merged)) {
        Data::CosmeticData* reference = nullptr;
        Utils::GameUtilities::GetBestCosmetic(reference, kind->type);
    }
    Commit();
}

bool CosmeticManager::LevelUpCosmetic(const Data::CosmeticData& data) {
    GameManager* gm = GameManager::Instance();
    Data::CosmeticData* item = Owned(data.Id);
    if (!gm || !item) return false;
    const Config::CosmeticIncomeQuality* row = IncomeRow(*item);
    if (!row || item->Level >= row->max_level) return false;
    // The price grows with the present level: at a levelup_cost of 50, going from 1 to 2 costs 50
    // and from 2 to 3 costs 100, which leaves TotalUpgradeCost at 150 for a later refund.
    const int64_t price = int64_t(item->Level) * row->levelup_cost;
    // The price is weighed in the currency it is paid in.
    const std::optional<double> balance = gm->GameData().Balance(row->levelup_costtype);
    if (!balance || *balance < static_cast<double>(price)) return false;
    gm->AddPlayerCurrency(row->levelup_costtype, -static_cast<double>(price));
    item->Level += 1;
    item->TotalUpgradeCost += static_cast<int32_t>(price);
    Commit();
    return true;
}

// Wearing an item overwrites whatever id the slot held, so the previous item needs no separate
// removal.
void CosmeticManager::CosmeticHandle(const Data::CosmeticData& data, bool equip) {
    GameManager* gm = GameManager::Instance();
    const Config::CosmeticConfigData* kind = KindOf(data);
    if (!gm || !kind) return;
    int32_t& slot = EquippedId(gm->GameData().CosmeticData, kind->type);
    if (equip) {
        if (!Owned(data.Id)) return;
        slot = data.Id;
    } else {
        // Taking off an item that is not worn leaves the worn one on.
        if (slot != data.Id) return;
        slot = 0;
    }
    Commit();
}

bool CosmeticManager::ResetCosmetic(const Data::CosmeticData& cosmeticData) {
    GameManager* gm = GameManager::Instance();
    Data::CosmeticData* item = Owned(cosmeticData.Id);
    if (!gm || !item || item->Level < 2) return false;
    // Read before the record is cleared, or the refund would be 0.
    const int32_t refund = item->TotalUpgradeCost;
    const Utils::CurrencyType currency = RefundCurrency(*item);
    item->Level = 1;
    item->TotalUpgradeCost = 0;
    gm->AddPlayerCurrency(currency, refund);
    // Saved at once like every other change: a refund must not vanish with
    // the next crash or quit.
    Commit();
    return true;
}

void CosmeticManager::Commit() {
    // The rebuild comes before the save because it may empty a slot whose item is gone, and that
    // correction should be written too.
    LoadCosmeticAttributes();
    if (GameManager* gm = GameManager::Instance()) gm->SaveGameData();
}

}  // namespace Quill::Whiskerdom::Manager
