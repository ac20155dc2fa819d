#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/CosmeticConfigData.h"
#include "core/CosmeticData.h"
#include "core/Enums.h"
#include "core/SingletonMonoDontDestroy.h"
#include "progression/CosmeticAttributeData.h"

namespace Quill::Whiskerdom::Manager {

// Turns the equipped cosmetics into the income bonus and attributes the stage
// reads, and merges, levels, resets, equips and unequips owned cosmetics.
// Items are named by their instance id: the data passed in may be a copy.
class CosmeticManager final : public Utils::SingletonMonoDontDestroy<CosmeticManager> {
    WK_COMPONENT(CosmeticManager)
public:
    // Active abilities by member name, each value summed over the equipped
    // items, in the order they were first met (slot order, then tier).
    std::vector<std::pair<std::string, Config::CosmeticAbilityConfigData>> cosmeticAbilities;

    const std::vector<CosmeticAttributeData>& Attributes() const { return attributes; }
    // Summed income bonus of the equipped items, a fraction.
    float TotalIncom() const { return totalIncome; }

    // Rebuilds everything above from the equipped items of the save; a slot
    // naming an item the player does not own is emptied.
    void LoadCosmeticAttributes();
    // The equipped value, or the game's default for the attribute.
    float GetCosmeticAttribute(::CosmeticAttribute att) const;
    // The income bonus one item gives at its rarity, quality and level; 0 when
    // the income table has no row for it.
    float IncomeOf(const Data::CosmeticData& item) const;

    // What merging three copies of mainData yields: one step up the ladder at
    // level 1. A Mystic item stays as it is.
    Data::CosmeticData GetMergeCosmetic(const Data::CosmeticData& mainData) const;
    // Three different owned items of the same kind, rarity and quality below
    // Mystic become one; their level-up costs are refunded. Anything else
    // changes nothing.
    void MergeCosmetic(const Data::CosmeticData& mainData, const Data::CosmeticData& foodData1,
                       const Data::CosmeticData& foodData2);
    bool LevelUpCosmetic(const Data::CosmeticData& data);
    // Wears the item in its kind's slot, or takes it off when it is worn there.
    void CosmeticHandle(const Data::CosmeticData& data, bool equip);
    // Back to level 1 with the level-up costs refunded; false below level 2.
    bool ResetCosmetic(const Data::CosmeticData& cosmeticData);

    // How many quality steps a rarity climbs through before the next rarity.
    static int32_t QualitySteps(Utils::CosmeticRarity rarity);
    // Whether anything in the game reads what the ability raises (the
    // revenue factor, perfect-dish rates, charges and the generous-tip rate
    // are computed and listed but read by nothing). Screens do not present an
    // ability without effect as a bonus, and config check refuses it.
    static bool AbilityTakesEffect(Utils::CosmeticAbilities ability);

private:
    std::vector<CosmeticAttributeData> attributes;
    float totalIncome = 0;

    void AddBonuses(const Data::CosmeticData& item);
    void AddAbility(const Config::CosmeticAbilityConfigData& ability);
    // The owned item with that instance id, or none.
    Data::CosmeticData* Owned(int32_t id) const;
    // Saves the record and rebuilds the bonuses from it.
    void Commit();
};

}  // namespace Quill::Whiskerdom::Manager
