#pragma once

#include <cstdint>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Data {

// One running revenue buff; at most one entry per kind.
struct BuffRevenueData {
    Utils::RewardType BuffType = Utils::RewardType::x2Revenue;
    std::int64_t EndTime = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("BuffType", s.BuffType);
        v("EndTime", s.EndTime);
    }
};

}  // namespace Quill::Whiskerdom::Data
