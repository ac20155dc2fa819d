/*
 * Plain cosmetic data for a player: an item list plus a worn and a best item id per type, with one
 * field list for visitors.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "core/CosmeticData.h"

namespace Quill::Whiskerdom::Data {

// The cosmetic inventory and what is worn.
struct PlayerCosmeticData {
    std::vector<CosmeticData> Cosmetics;
    std::int32_t HatEquiped = 0;
    std::int32_t ClothEquiped = 0;
    std::int32_t UtensilEquiped = 0;
    std::int32_t BestHat = 0;
    std::int32_t BestCloth = 0;
    std::int32_t BestUtensil = 0;

    std::int32_t GetBestItemID(Utils::CosmeticType type) const;

    // S can deduce to a const or mutable struct, so one list suits visitors that read and those
    // that assign.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("Cosmetics", s.Cosmetics);
        v("HatEquiped", s.HatEquiped);
        v("ClothEquiped", s.ClothEquiped);
        v("UtensilEquiped", s.UtensilEquiped);
        v("BestHat", s.BestHat);
        v("BestCloth", s.BestCloth);
        v("BestUtensil", s.BestUtensil);
    }
};

}  // namespace Quill::Whiskerdom::Data
