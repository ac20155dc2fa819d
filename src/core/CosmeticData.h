/*
 * Holds one owned cosmetic as a plain record and lets a visitor walk its fields by name.
 */
#pragma once

#include <cstdint>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Data {

// One owned cosmetic. Id 0 is never handed out: it means "nothing".
struct CosmeticData {
    std::int32_t Id = 0;
    std::int32_t CosmeticId = 0;
    Utils::CosmeticRarity Rarity = Utils::CosmeticRarity::Common;
    std::int32_t QualityLevel = 0;
    std::int32_t Level = 1;
    std::int32_t TotalUpgradeCost = 0;

    // S is deduced from the argument, so a const record can be visited too; its fields then reach
    // the visitor as const.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("Id", s.Id);
        v("CosmeticId", s.CosmeticId);
        v("Rarity", s.Rarity);
        v("QualityLevel", s.QualityLevel);
        v("Level", s.Level);
        v("TotalUpgradeCost", s.TotalUpgradeCost);
    }
};

}  // namespace Quill::Whiskerdom::Data
