/*
 * Plain data records for the store's goods and the odds of its chests. Each record lists its
 * members once in a Fields template, handing the visitor a string key and a reference, so one
 * visitor type can serve all of them. StoreConfigDataList is the outermost record and reaches the
 * others through its vectors.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/RewardData.h"

namespace Quill::Whiskerdom::Config {

struct StoreConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.StoreConfigData";
    std::string product_id;
    std::string name;
    Utils::StoreItemType type = Utils::StoreItemType::None;
    Utils::CurrencyType cost_type = Utils::CurrencyType::Diamond;
    std::string cost_value;  // decimal text
    std::vector<RewardData> rewards;

    template <class V> void Fields(V& v) {
        v("product_id", product_id);
        v("name", name);
        v("type", type);
        v("cost_type", cost_type);
        v("cost_value", cost_value);
        v("rewards", rewards);
    }
};

// Cumulative percentage thresholds of a chest draw, ascending.
struct CosmeticRarityRate {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.CosmeticRarityRate";
    // Being cumulative, a tier's share is the gap from the one before: 60, 90, 98, 100 would mean
    // 60, 30, 8 and 2 percent.
    int32_t common = 0;
    int32_t uncommon = 0;
    int32_t rare = 0;
    int32_t epic = 0;

    template <class V> void Fields(V& v) {
        v("common", common);
        v("uncommon", uncommon);
        v("rare", rare);
        v("epic", epic);
    }
};

struct StoreConfigDataList {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.StoreConfigDataList";
    std::vector<StoreConfigData> suitcase;
    std::vector<StoreConfigData> booster;
    // Position alone ties a rate to its chest, as the record has no chest field, so the order must
    // be kept.
    std::vector<CosmeticRarityRate> rates;  // free chest, iron chest, diamond chest

    template <class V> void Fields(V& v) {
        v("suitcase", suitcase);
        v("booster", booster);
        v("rates", rates);
    }
};

}  // namespace Quill::Whiskerdom::Config
