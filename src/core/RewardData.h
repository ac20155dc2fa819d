#pragma once
#include <cstdint>
#include <string>

#include "core/CosmeticData.h"
#include "core/Enums.h"

namespace Quill::Whiskerdom::Config {

// One reward: diamonds, keys, a timed buff, a chest opening or a given cosmetic.
struct RewardData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.RewardData";
    Utils::RewardType type = Utils::RewardType::Diamond;
    int32_t value = 0;   // diamonds or keys, or seconds of a timed buff
    std::string data;    // Cosmetic rewards: "id|rarity name|quality level"

    // The cosmetic that data names, at level 1 with no instance id yet. Parts
    // that do not parse leave their defaults (cosmetic 0, Common, quality 0).
    Data::CosmeticData GetCosmeticData() const;

    template <class V> void Fields(V& v) {
        v("type", type);
        v("value", value);
        v("data", data);
    }
};

}  // namespace Quill::Whiskerdom::Config
