#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/CosmeticData.h"
#include "core/Enums.h"
#include "core/GameData.h"
#include "core/ProductData.h"
#include "core/StageConfigData.h"
#include "core/StoreConfigData.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Engine {
class World;
class Button;
class Text;
class ScrollRect;
}

namespace Quill::Whiskerdom::Utils {

// The economy formulas and small shared helpers. Floating-point details
// (single-precision constants, ties-to-even rounding) are deliberate: prices
// and costs must come out the same to the last digit on every machine.
class GameUtilities {
public:
    // Star thresholds: a key is one less than the level at which the star is reached.
    static const std::vector<std::pair<int32_t, int32_t>>& productStar();
    static float baseMerchandise(MerchandiseType type);
    static float baseCosmetic(CosmeticAttribute attribute);
    static const std::vector<std::string>& goldText();

    static bool IsProductLevelStar(int32_t currentLevel);
    static int32_t GetProductStar(int32_t currentLevel);
    // Levels gained since the last star level; needLevelOfStar gets the levels
    // between that star level and the next (negative past the last star).
    static int32_t GetProductProgressInfo(int32_t currentLevel, int32_t& needLevelOfStar);

    // Next running upgrade cost, from the unrounded upgradeCost and the new level.
    static double CalcProductUpgrade(const Data::ProductData& product);
    // Next price, from ProductCost (before the level-up) and ProductLevel.
    static double CalcProductCost(const Data::ProductData& product);
    // Half to even, as the stored prices and costs are rounded.
    static double RoundHalfEven(double v);
    // A product as unlocking it makes it: level 1 with the stage's starting figures.
    static Data::ProductData UnlockedProduct(const Config::StageProductConfigData& config);
    // One level more: the level, the running and shown upgrade costs and the price.
    static void LevelUpProduct(Data::ProductData& product);

    // "1.235b". Amounts past the last suffix keep it: 10^42 is "1000n".
    static std::string ConvertGold(double num);

    // How numbers read on screen, in one place for every screen. Float noise
    // never shows: 0.88000005 is "0.88", 9.999999 is "10".
    // At most `significant` significant digits and `maxDecimals` decimals,
    // no trailing zeros: (1.3200001, 3, 2) "1.32", (12.345, 3, 2) "12.3",
    // (0.6144, 3, 2) "0.61", (1234.5, 3, 2) "1235" (whole digits are kept).
    static std::string FormatNumber(double value, int significant, int maxDecimals);
    // A fraction as a percentage without its sign, to one decimal: 0.1 "10", 0.204 "20.4".
    static std::string FormatPercent(float fraction);
    // A duration in seconds with its unit: 0.88000005 "0.88 s", 12.34 "12.3 s".
    static std::string FormatSeconds(float seconds);
    // The whole percent a fraction stands for, for a draw of 0 to 99 to fall
    // below: truncated as the rules say, but after taking off the float error
    // of the fraction's sums (0.05 + 5 x 0.01 is 0.099999994: 10, not 9).
    // A real fraction of a percent still truncates: 0.125 is 12.
    static int32_t WholePercent(float fraction);

    // The gold a sale pays: buffs (expired ones are removed from the record),
    // then the equipped cosmetics' income bonus, rounded up.
    static double CalcRevenue(double revenue);
    static double CalcRevenue(double revenue, Data::GameData& data, float totalIncom, int64_t now);

    static CosmeticRarity RarityForDraw(const Config::CosmeticRarityRate& rates, int32_t draw);
    // None when the cosmetic configuration has no entries.
    static std::optional<Data::CosmeticData> RandomCosmeticByRate(const Config::CosmeticRarityRate& rarityRates);
    static std::optional<Data::CosmeticData> RandomCosmeticByRarity(CosmeticRarity rarity);
    // Owned items of the slot, in inventory order, as pointers into the save.
    static std::vector<Data::CosmeticData*> FilterCosmeticSameType(CosmeticType type);
    // Whether an owned item of the slot beats the reference (equipped item
    // when null); the reference ends as the best item and BestHat/Cloth/Utensil
    // records it.
    static bool GetBestCosmetic(Data::CosmeticData*& data, CosmeticType type);

    static std::string LeftTimeToString(int32_t leftTime);
    // A store price as the configuration writes it: a whole, non-negative decimal; none otherwise.
    static std::optional<int64_t> ParsePrice(const std::string& text);
    static AudioType GetBackgroundMusic(int32_t stageId);

    // Replaces the button's listeners with one that plays the button sound and
    // runs callback, at most one press per frame across the whole interface.
    static void AddListener(Engine::Button* b, std::function<void()> callback, std::string_view buttonName = {});
    // True while a press is being handled (until the guard's delayed call runs).
    static bool buttonHandled();
    // A configured text with its "{0}" filled; one with stray braces is shown as written.
    template <class T> static std::string FormatText(const std::string& format, const T& value) {
        try {
            return fmt::format(fmt::runtime(format), value);
        } catch (const fmt::format_error&) {
            return format;
        }
    }
    // Sets the text; a label that overflows both ways is resized to the text's width.
    static void SetText(Engine::Text* text, std::string message);
    // Lays the list out, waits two ends of frame, then scrolls to the top.
    static Engine::Routine ScrollToTop(Engine::ScrollRect* scrollRect);

    // Depth first from the root itself, inactive objects included.
    static Engine::GameObject* GetGameObjectByName(Engine::GameObject* objInput, std::string_view strFindName);
    template <class T> static T* GetComponentByName(Engine::GameObject* go, std::string_view name) {
        if (!go) return nullptr;
        for (T* c : go->GetComponentsInChildren<T>(true))
            if (c->gameObject().Name() == name) return c;
        return nullptr;
    }
};

}  // namespace Quill::Whiskerdom::Utils
