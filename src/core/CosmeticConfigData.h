/*
 * Describes the cosmetic configuration as nested records that a visitor can walk.
 * CosmeticConfigDataList is the root: it holds the cosmetics, which carry their abilities, and
 * separately the income tables, grouped by rarity and then by quality level. Fields hands the
 * visitor a name and a modifiable reference for each data member, in declaration order, so a
 * visitor can fill a record as well as read it. Nested records arrive as whole members, and the
 * visitor has to call their own Fields to go deeper.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Config {

struct CosmeticAbilityConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.CosmeticAbilityConfigData";
    Utils::CosmeticAbilities ability = Utils::CosmeticAbilities::IncreaseRevenue;
    Utils::CosmeticRarity rarity = Utils::CosmeticRarity::Rare;
    std::string description;  // "{0}" stands for the value in percent
    float value = 0;          // a fraction: 0.1 is 10 %

    // Declaring the copy constructor suppresses the implicit default constructor, so it is
    // restored here; CosmeticConfigData needs it to create its ability members.
    CosmeticAbilityConfigData() = default;
    // With the copy operations declared, no move operations are generated, so moving one of these
    // records copies its description.
    CosmeticAbilityConfigData(const CosmeticAbilityConfigData&) = default;
    CosmeticAbilityConfigData& operator=(const CosmeticAbilityConfigData&) = default;

    template <class V> void Fields(V& v) {
        v("ability", ability);
        v("rarity", rarity);
        v("description", description);
        v("value", value);
    }
};

struct CosmeticConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.CosmeticConfigData";
    int32_t id = 0;
    Utils::CosmeticType type = Utils::CosmeticType::Hat;
    std::string name;
    // Common and Uncommon have no slot, so code that picks an ability by rarity must handle those
    // two separately. Each slot also has its own rarity field, which starts as Rare even in the
    // epic, legendary and mystic slots until it is set.
    CosmeticAbilityConfigData rare_ability;
    CosmeticAbilityConfigData epic_ability;
    CosmeticAbilityConfigData legendary_ability;
    CosmeticAbilityConfigData mystic_ability;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("name", name);
        v("rare_ability", rare_ability);
        v("epic_ability", epic_ability);
        v("legendary_ability", legendary_ability);
        v("mystic_ability", mystic_ability);
    }
};

// Income and level-up data of one quality step.
struct CosmeticIncomeQuality {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.CosmeticIncomeQuality";
    int32_t max_level = 0;
    float base_value = 0;
    float levelup_value = 0;
    int32_t levelup_cost = 0;
    Utils::CurrencyType levelup_costtype = Utils::CurrencyType::Gold;

    template <class V> void Fields(V& v) {
        v("max_level", max_level);
        v("base_value", base_value);
        v("levelup_value", levelup_value);
        v("levelup_cost", levelup_cost);
        v("levelup_costtype", levelup_costtype);
    }
};

struct CosmeticIncomesConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.CosmeticIncomesConfigData";
    Utils::CosmeticRarity rarity = Utils::CosmeticRarity::Common;
    std::vector<CosmeticIncomeQuality> qualities;  // indexed by quality level

    template <class V> void Fields(V& v) {
        v("rarity", rarity);
        v("qualities", qualities);
    }
};

struct CosmeticConfigDataList {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.CosmeticConfigDataList";
    std::vector<CosmeticConfigData> dataList;
    std::vector<CosmeticIncomesConfigData> incomes;  // one per rarity

    template <class V> void Fields(V& v) {
        v("dataList", dataList);
        v("incomes", incomes);
    }
};

}  // namespace Quill::Whiskerdom::Config
