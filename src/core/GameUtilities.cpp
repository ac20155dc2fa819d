/*
 * Does the arithmetic for product levels and prices, turns numbers and times into text, applies
 * revenue buffs, draws and compares cosmetics, and wires buttons, labels and scroll views. The
 * product and text functions work on their arguments alone, while the revenue and cosmetic ones
 * look up managers or the current world and fall back when one is absent. LevelUpProduct drives
 * the price formulas, which measure progress by the star table. CalcRevenue and GetBestCosmetic
 * are more than queries: they change the save record without asking for a save themselves. Buttons
 * wired through AddListener share one flag per world.
 */
#include "core/GameUtilities.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "progression/CosmeticManager.h"
#include "ui/UIManager.h"
#include "audio/GameAudioManager.h"
#include "core/Constants.h"
#include "engine/DelayedCalls.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Quill::Whiskerdom::Utils {

namespace {

// Null when there is no game manager, so callers check the result before touching the record.
Data::GameData* SaveRecord() {
    auto* gm = Manager::GameManager::Instance();
    return gm ? &gm->GameData() : nullptr;
}

}  // namespace

// Each key is one less than the level that earns the star: {9, 1} gives the first star at level
// 10. Keys must stay ascending, because GetProductStar keeps the last match and
// GetProductProgressInfo stops at the first key not yet passed.
const std::vector<std::pair<int32_t, int32_t>>& GameUtilities::productStar() {
    static const std::vector<std::pair<int32_t, int32_t>> table = {{9, 1}, {24, 2}, {49, 3}, {74, 4}, {99, 5}, {149, 6}};
    return table;
}

// A type without its own case gets 1, so a new type that should start from nothing needs a case
// here.
float GameUtilities::baseMerchandise(MerchandiseType type) {
    switch (type) {
        case MerchandiseType::IncreaseTipRate:
        case MerchandiseType::IncreaseDiamondRewardRate: return 0.0f;
        case MerchandiseType::IncreaseCustomerSpeed: return 0.6f;
        default: return 1.0f;
    }
}

float GameUtilities::baseCosmetic(CosmeticAttribute attribute) {
    switch (attribute) {
        case CosmeticAttribute::MainPerfectDishRate:
        case CosmeticAttribute::MainInstaCompleteDishRate:
        case CosmeticAttribute::EmployeePerfectDishRate:
        case CosmeticAttribute::CasherPerfectDishRate:
        case CosmeticAttribute::ChefPerfectDishRate:
        case CosmeticAttribute::UpgradeShopDiscount:
        case CosmeticAttribute::UpgradeItemDiscount:
        case CosmeticAttribute::ExtremelyTipRate: return 0.0f;
        default: return 1.0f;
    }
}

// The index is the number of times ConvertGold divided by 1000, so inserting or removing an entry
// changes the suffix of every larger amount.
const std::vector<std::string>& GameUtilities::goldText() {
    static const std::vector<std::string> table = {"", "a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n"};
    return table;
}

// True only on the exact level that earns a star, such as 10 or 25, not on the levels after it.
// The subtraction is done in 64 bits so that the lowest int32_t cannot overflow.
bool GameUtilities::IsProductLevelStar(int32_t currentLevel) {
    for (const auto& [key, star] : productStar())
        if (int64_t(currentLevel) - 1 == key) return true;
    return false;
}

// The last key below the level wins: level 24 has passed only key 9 and gives 1, level 25 has
// passed 24 as well and gives 2. Below level 10 the result is 0.
int32_t GameUtilities::GetProductStar(int32_t currentLevel) {
    int32_t result = 0;
    for (const auto& [key, star] : productStar())
        if (int64_t(currentLevel) - key >= 1) result = star;
    return result;
}

// Returns the levels gained since the last star and sets needLevelOfStar to the distance between
// that star and the next. At level 30 the stars around it are at 25 and 50, so it returns 5 and
// sets 25.
int32_t GameUtilities::GetProductProgressInfo(int32_t currentLevel, int32_t& needLevelOfStar) {
    int32_t prev = 0;
    int32_t next = 0;
    bool stopped = false;
    for (const auto& [key, star] : productStar()) {
        next = key + 1;
        if (next > currentLevel) {
            stopped = true;
            break;
        }
        prev = next;
    }
    // From level 150 on there is no next star, and needLevelOfStar becomes 0 - 150 = -150, a value
    // no star still ahead can give.
    if (!stopped) next = 0;
    needLevelOfStar = next - prev;
    return currentLevel - prev;
}

// Expects ProductLevel to be the level just reached and upgradeCost to be still the previous one.
// With cost 100 at level 2 the fraction is 1/2, giving 100.5 * 1.1315, about 113.72; a star level
// doubles the result. The level must not be 0, as it is the divisor.
double GameUtilities::CalcProductUpgrade(const Data::ProductData& product) {
    const int32_t level = product.ProductLevel;
    const float f = static_cast<float>(level - 1) / static_cast<float>(level);
    double result = (product.upgradeCost + static_cast<double>(f)) * static_cast<double>(1.1315f);
    if (IsProductLevelStar(level)) result *= 2;
    return result;
}

// A star level doubles the cost outright. Otherwise the growth rises with the stars held: cost 130
// at level 11 has one star, so g is 0.49 and the result is 131 + 10 * 0.49 = 135.9.
double GameUtilities::CalcProductCost(const Data::ProductData& product) {
    const int32_t level = product.ProductLevel;
    const double c = product.ProductCost;
    if (IsProductLevelStar(level)) return 2 * c;
    const float g = static_cast<float>(GetProductStar(level) + 1) * 0.245f;
    return (c + 1) + (c / 13) * static_cast<double>(g);
}

Data::ProductData GameUtilities::UnlockedProduct(const Config::StageProductConfigData& config) {
    Data::ProductData product;
    product.ProductType = config.product;
    product.ProductLevel = 1;
    product.ProductUpgradeCost = product.upgradeCost = config.startUpgradeCost;
    product.ProductCost = config.startCost;
    product.ProductTime = config.startProductionTime;
    product.ProductName = config.productName;
    return product;
}

// The level goes up first because both formulas read the new one. upgradeCost keeps its fraction
// for the next level to build on, and ProductUpgradeCost is its rounded copy; ProductCost has no
// such twin, so its next step starts from the rounded value.
void GameUtilities::LevelUpProduct(Data::ProductData& product) {
    product.ProductLevel += 1;
    product.upgradeCost = CalcProductUpgrade(product);
    product.ProductCost = RoundHalfEven(CalcProductCost(product));
    product.ProductUpgradeCost = RoundHalfEven(product.upgradeCost);
}

double GameUtilities::RoundHalfEven(double v) {
    // nearbyint follows the current rounding mode, which we never change from
    // to-nearest-even; rint/round would not make that explicit.
    return std::nearbyint(v);
}

// 1234567 is divided twice and becomes "1.235b". Negative amounts never enter the loop, so they
// get no suffix, and past the last suffix the number itself just grows longer.
std::string GameUtilities::ConvertGold(double num) {
    if (std::isnan(num)) return "0";
    const auto& suffix = goldText();
    size_t index = 0;
    while (num >= 1000 && index + 1 < suffix.size()) {
        num /= 1000;
        ++index;
    }
    if (std::isinf(num)) return fmt::format("{}{}", num > 0 ? "\u221e" : "-\u221e", suffix[index]);
    // Round to 3 places the way the platform's Math.Round does: scale, round to even, unscale.
    if (std::fabs(num) < 1e16) num = std::nearbyint(num * 1000) / 1000;
    if (num == 0) num = 0;  // no "-0"
    return fmt::format("{}{}", num, suffix[index]);
}

// Keeps about the given number of significant digits but never drops whole ones: with 3 and 2,
// 12.34 gives "12.3", 0.05 gives "0.05" and 1234 stays "1234". Halves round away from zero here,
// unlike in ConvertGold.
std::string GameUtilities::FormatNumber(double value, int significant, int maxDecimals) {
    if (!std::isfinite(value)) return value != value ? "0" : (value > 0 ? "\u221e" : "-\u221e");
    int decimals = maxDecimals;
    // Zero has no finite logarithm, and casting its result to int would be undefined.
    if (value != 0) {
        // Digits before the point: 1 for 1.x, 2 for 12.x, 0 for 0.x, -1 for 0.0x.
        const int whole = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
        decimals = std::clamp(significant - whole, 0, maxDecimals);
    }
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    // The shortest text that reads back as the rounded number has no noise and no trailing zeros.
    return fmt::format("{}", rounded);
}

// With 15 significant digits the one-decimal limit decides, so 0.125 gives "12.5". The percent
// sign is left to the caller.
std::string GameUtilities::FormatPercent(float fraction) { return FormatNumber(static_cast<double>(fraction) * 100.0, 15, 1); }

std::string GameUtilities::FormatSeconds(float seconds) { return FormatNumber(static_cast<double>(seconds), 3, 2) + " s"; }

int32_t GameUtilities::WholePercent(float fraction) {
    const double percent = static_cast<double>(fraction) * 100.0;
    // Casting a double outside int32_t's range is undefined, so such values are caught first.
    // Written as a negation, the test also catches NaN, which then gives 0.
    if (!(percent > -1e9 && percent < 1e9)) return percent > 0 ? std::numeric_limits<int32_t>::max() : 0;
    // A float sum of a few hundredths is off by far less than a ten-thousandth of a percent.
    return static_cast<int32_t>(std::floor(percent + 1e-4));
}

// Without a save record or a world the buffs are skipped and only the cosmetic bonus applies;
// without a cosmetic manager that bonus is 0.
double GameUtilities::CalcRevenue(double revenue) {
    Manager::CosmeticManager* cosmetics = Manager::CosmeticManager::Instance();
    const float totalIncom = cosmetics ? cosmetics->TotalIncom() : 0.0f;
    Data::GameData* data = SaveRecord();
    Engine::World* world = Engine::World::Current();
    if (!data || !world) return std::ceil(revenue * static_cast<double>(totalIncom + 1.0f));
    return CalcRevenue(revenue, *data, totalIncom, world->GetClock().UnixNow());
}

// Buffs multiply one another: 10 with an x2 and an x5 buff is 100, and a totalIncom of 0.25 makes
// it 125. Expired buffs are erased from the record on the way.
double GameUtilities::CalcRevenue(double revenue, Data::GameData& data, float totalIncom, int64_t now) {
    auto& buffs = data.BuffRevenue;
    for (size_t i = 0; i < buffs.size();) {
        // A buff still counts in the very second of its EndTime. After an erase the next buff has
        // moved into slot i, so i must not advance.
        if (buffs[i].EndTime < now) {
            buffs.erase(buffs.begin() + long(i));
            continue;
        }
        if (buffs[i].BuffType == RewardType::x2Revenue) revenue *= 2;
        else if (buffs[i].BuffType == RewardType::x5Revenue) revenue *= 5;
        ++i;
    }
    const float factor = totalIncom + 1.0f;
    revenue *= static_cast<double>(factor);
    return std::ceil(revenue);
}

// The rates are running totals, not separate shares. With 60, 85, 95 and 100, a draw of 59 is
// Common, 60 is Uncommon and 97 is Epic; a draw at or above the epic total falls back to Common.
CosmeticRarity GameUtilities::RarityForDraw(const Config::CosmeticRarityRate& rates, int32_t r) {
    if (r < rates.common) return CosmeticRarity::Common;
    if (r < rates.uncommon) return CosmeticRarity::Uncommon;
    if (r < rates.rare) return CosmeticRarity::Rare;
    if (r < rates.epic) return CosmeticRarity::Epic;
    return CosmeticRarity::Common;
}

std::optional<Data::CosmeticData> GameUtilities::RandomCosmeticByRate(const Config::CosmeticRarityRate& rarityRates) {
    Engine::World* world = Engine::World::Current();
    if (!world) return std::nullopt;
    int32_t r = world->GetRandom().Sim().Range(0, 100);
    return RandomCosmeticByRarity(RarityForDraw(rarityRates, r));
}

// The rarity does not filter the list: any configured cosmetic may be drawn, and the rarity is
// stamped on it. The result is not yet in the inventory and its Id is not set here. Empty when
// there is no world or nothing to draw from.
std::optional<Data::CosmeticData> GameUtilities::RandomCosmeticByRarity(CosmeticRarity rarity) {
    Engine::World* world = Engine::World::Current();
    auto* config = Manager::LocalDataManager::Instance();
    if (!world || !config || !config->CosmeticConfig() || config->CosmeticConfig()->dataList.empty()) return std::nullopt;
    const auto& list = config->CosmeticConfig()->dataList;
    const auto& entry = list[size_t(world->GetRandom().Sim().Range(0, int(list.size())))];
    Data::CosmeticData c;
    c.CosmeticId = entry.id;
    c.Rarity = rarity;
    c.QualityLevel = 0;
    c.Level = 1;
    return c;
}

// The pointers lead into the save record's own list, so do not keep them once items are added or
// removed. Owned items whose id is not configured are left out.
std::vector<Data::CosmeticData*> GameUtilities::FilterCosmeticSameType(CosmeticType type) {
    std::vector<Data::CosmeticData*> out;
    Data::GameData* data = SaveRecord();
    auto* config = Manager::LocalDataManager::Instance();
    if (!data || !config) return out;
    for (auto& owned : data->CosmeticData.Cosmetics)
        if (const Config::CosmeticConfigData* entry = config->GetCosmeticById(owned.CosmeticId); entry && entry->type == type)
            out.push_back(&owned);
    return out;
}

// item is both the item to beat and the answer; when null it starts as the equipped one. Rarity is
// compared before level, and a tie keeps the current item. Even when this returns false, item may
// have been filled with the equipped one.
bool GameUtilities::GetBestCosmetic(Data::CosmeticData*& item, CosmeticType type) {
    Data::GameData* data = SaveRecord();
    if (!data) return false;
    auto& inv = data->CosmeticData;
    if (!item) {
        int32_t equipped = type == CosmeticType::Hat ? inv.HatEquiped : type == CosmeticType::Clothes ? inv.ClothEquiped : inv.UtensilEquiped;
        for (auto& c : inv.Cosmetics)
            if (c.Id == equipped) {
                item = &c;
                break;
            }
    }
    bool found = false;
    for (Data::CosmeticData* x : FilterCosmeticSameType(type)) {
        bool beats = !item || x->Rarity > item->Rarity || (x->Rarity == item->Rarity && x->Level > item->Level);
        if (beats) {
            item = x;
            found = true;
        }
    }
    // 0 stands for "nothing better", so an earlier suggestion is cleared once no owned item beats
    // the current one.
    int32_t best = found ? item->Id : 0;
    switch (type) {
        case CosmeticType::Hat: inv.BestHat = best; break;
        case CosmeticType::Clothes: inv.BestCloth = best; break;
        case CosmeticType::Utensil: inv.BestUtensil = best; break;
    }
    // The HUD's dot tells of a better item; it is not made here when the HUD does not exist yet.
    if (Engine::World* world = Engine::World::Current())
        if (auto* ui = world->GetSingleton<Manager::UIManager>()) ui->RefreshCosmeticNoti();
    return found;
}

// The whole text must be a whole number: "100" and "0" pass, while "1.99", " 5", "+5", "-5",
// "12a", an empty text and a number too large for 64 bits give nothing.
std::optional<int64_t> GameUtilities::ParsePrice(const std::string& text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty() || v < 0) return std::nullopt;
    return v;
}

std::string GameUtilities::LeftTimeToString(int32_t leftTime) {
    // A countdown that has run past zero shows zero rather than "0-5s".
    int32_t s = leftTime < 0 ? 0 : leftTime;
    // 3725 seconds give 1, 2 and 5, shown as "01h02m05s". 35999 is 9h59m59s, the last value whose
    // hour needs a leading zero.
    int32_t h = s / 3600, m = (s % 3600) / 60, sec = (s % 3600) % 60;
    std::string hs = s <= 35999 ? "0" + std::to_string(h) : std::to_string(h);
    std::string ms = m <= 9 ? "0" + std::to_string(m) : std::to_string(m);
    std::string ss = sec <= 9 ? "0" + std::to_string(sec) : std::to_string(sec);
    return fmt::format("{0}h{1}m{2}s", hs, ms, ss);
}

// The enum name is built from the stage id, so stage 3 needs an entry called Background3; MaxValue
// means there is none.
AudioType GameUtilities::GetBackgroundMusic(int32_t stageId) {
    auto parsed = ParseEnum<AudioType>(fmt::format("Background{0}", stageId), true);
    return parsed ? *parsed : AudioType::MaxValue;
}

// Searches depth first, the starting object included, and returns the first match. Children are
// pushed in reverse so that the first child is visited first.
Engine::GameObject* GameUtilities::GetGameObjectByName(Engine::GameObject* objInput, std::string_view strFindName) {
    if (!objInput) return nullptr;
    std::vector<Engine::GameObject*> stack{objInput};
    while (!stack.empty()) {
        Engine::GameObject* g = stack.back();
        stack.pop_back();
        if (g->Name() == strFindName) return g;
        for (size_t i = g->ChildCount(); i-- > 0;) stack.push_back(g->Child(i));
    }
    return nullptr;
}

namespace {

// The one flag all buttons share, kept per world.
struct ButtonGuard final : Engine::System {
    bool handled = false;
};

// Creates the guard on first use and hands it to the world, so the result is null only for a null
// world.
ButtonGuard* GuardOf(Engine::World* world) {
    if (!world) return nullptr;
    if (auto* g = world->GetSystem<ButtonGuard>()) return g;
    return &world->AddSystem(std::make_unique<ButtonGuard>());
}

}  // namespace

bool GameUtilities::buttonHandled() {
    ButtonGuard* g = GuardOf(Engine::World::Current());
    return g && g->handled;
}

// Replaces whatever listeners the button had. After one click, clicks on other buttons wired here
// are ignored too until the delay has passed.
void GameUtilities::AddListener(Engine::Button* b, std::function<void()> callback, std::string_view) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    Engine::World* world = &b->world();
    b->onClick.AddListener([world, callback = std::move(callback)] {
        ButtonGuard* guard = GuardOf(world);
        if (guard->handled) return;
        // Set before the callback runs, so a click raised from inside it is already ignored.
        guard->handled = true;
        // One click a press: a button whose action gives its own (a close
        // button's) gets only that one, not the open and close sweeps at once.
        const auto* audio = Manager::GameAudioManager::Instance();
        const std::uint64_t clicks = audio ? audio->ButtonClicks() : 0;
        if (callback) callback();
        // An unchanged count means the callback played no button sound of its own. The audio
        // manager is looked up again because the callback may have changed whether there is one.
        if (auto* after = Manager::GameAudioManager::Instance(); after && after->ButtonClicks() == clicks)
            after->PlayButtonSound();
        // The delay starts only after the callback has returned. Until it ends the flag stays set,
        // even if the clicked button is gone by then, as the timer holds just the world.
        Engine::DelayedCalls::Of(*world).After(Constants::DELAY_AVOID_SPAM_BTN, [world] {
            if (ButtonGuard* g = world->GetSystem<ButtonGuard>()) g->handled = false;
        });
    });
}

void GameUtilities::SetText(Engine::Text* text, std::string message) {
    if (!text) return;
    text->SetText(std::move(message));
    // The box is fitted to the text only when it overflows both ways; a label that wraps or is cut
    // off keeps its size.
    if (text->HorizontalOverflow() != Engine::HorizontalWrap::Overflow || text->VerticalOverflow() != Engine::VerticalWrap::Overflow) return;
    auto* rect = text->GetComponent<Engine::RectTransform>();
    if (!rect) return;
    const Engine::TextMeasurer& measurer = Engine::TextMetrics::Of(text->world()).Measurer();
    // Every character's advance, as the label's font would draw it.
    float width = measurer.Width(text->GetText(), text->FontSize(), text->Bold());
    rect->SetSize({width, rect->Size().y});
}

Engine::Routine GameUtilities::ScrollToTop(Engine::ScrollRect* scrollRect) {
    if (!scrollRect) co_return;
    // The view may be destroyed during the two waits, so it is held weakly and looked up again
    // before use. The layout is rebuilt first so that the position applies to the content's new
    // size.
    Engine::Weak<Engine::ScrollRect> view(scrollRect);
    if (scrollRect->content) Engine::Layout::Rebuild(scrollRect->content->gameObject());
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};  // queued during this frame's end: runs at the next one
    if (Engine::ScrollRect* v = view.Get()) v->SetVerticalNormalizedPosition(1.0f);
}

}  // namespace Quill::Whiskerdom::Utils
