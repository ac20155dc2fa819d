#pragma once
#include <cstdint>
#include <string>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Config {

// One reward: diamonds, keys, a timed buff, a chest opening or a given cosmetic.
struct RewardData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.RewardData";
    Utils::RewardType type = Utils::RewardType::Diamond;
    int32_t value = 0;   // diamonds or keys, or seconds of a timed buff
    std::string data;    // Cosmetic rewards: "id|rarity name|quality level"

    template <class V> void Fields(V& v) {
        v("type", type);
        v("value", value);
        v("data", data);
    }
};

}  // namespace Quill::Whiskerdom::Config
