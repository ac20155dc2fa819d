#pragma once

#include <cstdint>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Data {

// One merchandise owned; at most one entry per type.
struct MerchandiseData {
    std::int32_t Level = 1;
    Utils::MerchandiseType Type = Utils::MerchandiseType::IncreaseTipRate;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("Level", s.Level);
        v("Type", s.Type);
    }
};

}  // namespace Quill::Whiskerdom::Data
