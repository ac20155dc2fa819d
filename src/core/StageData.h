/*
 * Holds the player's progress in one stage. StageManager::NextStage assigns a default-built
 * StageData, so the initializers here are the state in which a newly reached stage begins.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "core/Constants.h"
#include "core/ProductData.h"

namespace Quill::Whiskerdom::Data {

// Progress within the stage being played; replaced when the player moves on.
struct StageData {
    double Gold = static_cast<double>(Utils::Constants::GOLD_FIRST);
    std::int32_t CustomerCount = 0;
    std::int32_t OrderCount = 0;
    std::vector<ProductData> CurrentProducts;
    std::vector<std::int32_t> CurrentUpgradeIds;

    // Static with S as a parameter, so one list serves const and mutable data.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("Gold", s.Gold);
        v("CustomerCount", s.CustomerCount);
        v("OrderCount", s.OrderCount);
        v("CurrentProducts", s.CurrentProducts);
        v("CurrentUpgradeIds", s.CurrentUpgradeIds);
    }
};

}  // namespace Quill::Whiskerdom::Data
