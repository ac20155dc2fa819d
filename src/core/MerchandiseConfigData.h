/*
 * Describes merchandise entries and the list that holds them, each handing its members by name and
 * reference to a visitor, so one field list can serve any visitor type.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Config {

// One permanent buff of the merchandise screen.
struct MerchandiseConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.MerchandiseConfigData";
    int32_t id = 0;
    Utils::MerchandiseType type = Utils::MerchandiseType::IncreaseTipRate;
    std::string description;  // "{0}" stands for the current value
    float baseValue = 0;
    float upgradeValue = 0;
    Utils::CurrencyType costType = Utils::CurrencyType::Diamond;
    int32_t costValue = 0;    // 0: free

    // A member left out here is not visited and keeps its default. The strings are the names the
    // visitor sees, so renaming one changes the data format, not just the code.
    template <class V> void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("description", description);
        v("baseValue", baseValue);
        v("upgradeValue", upgradeValue);
        v("costType", costType);
        v("costValue", costValue);
    }
};

// LocalDataManager hands out pointers to elements of dataList, so the vector must not be resized
// while such a pointer is in use.
struct MerchandiseConfigDataList {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.MerchandiseConfigDataList";
    std::vector<MerchandiseConfigData> dataList;

    template <class V> void Fields(V& v) { v("dataList", dataList); }
};

}  // namespace Quill::Whiskerdom::Config
