#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BuffRevenueData.h"
#include "core/Constants.h"
#include "core/MerchandiseData.h"
#include "core/PlayerCosmeticData.h"
#include "core/SaveJson.h"
#include "core/StageData.h"

namespace Quill::Whiskerdom::Data {

// The player's whole progress: the one record kept in "data.json".
struct GameData {
    std::int32_t Diamond = Utils::Constants::DIAMOND_FIRST;
    std::int32_t IronKey = Utils::Constants::IRONKEY_FIRST;
    std::int32_t DiamondKey = Utils::Constants::DIAMONDKEY_FIRST;
    std::vector<MerchandiseData> Merchandises;
    std::int32_t StageId = 1;
    StageData CurrentStage;
    PlayerCosmeticData CosmeticData;
    std::int32_t CosmeticIndex = 1;
    std::int32_t DiamondCosmeticBoxOpen = 0;
    std::vector<BuffRevenueData> BuffRevenue;
    std::int64_t LastTime = 0;
    std::int64_t NextTimeOpenWoodenChest = 0;
    std::int32_t WoodenChestOpenCount = 0;
    // Unix time at which WoodenChestOpenCount was last counted up: the count
    // belongs to that local day and starts again at 0 on any later one.
    std::int64_t LastWoodenChestOpen = 0;
    bool VibrationOn = true;
    bool SoundOn = true;
    bool MusicOn = true;
    std::int32_t TutorialStep = 1001;

    // A new game started at the given Unix time.
    static GameData NewGame(std::int64_t now);

    // What the player holds of the currency a price is asked in; none for
    // kinds that cannot pay for anything.
    std::optional<double> Balance(Utils::CurrencyType type) const;

    // Compact JSON, keys in declaration order.
    std::string ToJsonText() const;
    // Keys the text lacks keep their defaults, unknown keys are ignored;
    // anything else wrong throws SaveFormatError naming the key.
    static GameData FromJsonText(const std::string& text);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("Diamond", s.Diamond);
        v("IronKey", s.IronKey);
        v("DiamondKey", s.DiamondKey);
        v("Merchandises", s.Merchandises);
        v("StageId", s.StageId);
        v("CurrentStage", s.CurrentStage);
        v("CosmeticData", s.CosmeticData);
        v("CosmeticIndex", s.CosmeticIndex);
        v("DiamondCosmeticBoxOpen", s.DiamondCosmeticBoxOpen);
        v("BuffRevenue", s.BuffRevenue);
        v("LastTime", s.LastTime);
        v("NextTimeOpenWoodenChest", s.NextTimeOpenWoodenChest);
        v("WoodenChestOpenCount", s.WoodenChestOpenCount);
        v("LastWoodenChestOpen", s.LastWoodenChestOpen);
        v("VibrationOn", s.VibrationOn);
        v("SoundOn", s.SoundOn);
        v("MusicOn", s.MusicOn);
        v("TutorialStep", s.TutorialStep);
    }
};

}  // namespace Quill::Whiskerdom::Data
