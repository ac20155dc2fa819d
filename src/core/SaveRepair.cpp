/*
 * Brings a loaded record back within limits that the rest of the game can rely on, and returns a
 * note for each change up to a limit. Mend covers what can be judged from the record alone;
 * MendStage needs the stage's config and checks products against it. Both collect their notes in a
 * Mender. Within each list, unknown entries go first, then duplicates, and then the values of
 * those left are corrected.
 */
#include "core/SaveRepair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/EnumNames.h"
#include "core/GameUtilities.h"
#include "core/StageConfigData.h"

namespace Quill::Whiskerdom::Data {

namespace {

// Collects the mends as they are made. A save of a million faults is
// mended whole but told in a few lines.
struct Mender {
    // Limits the notes, not the repairs: with 45 faults, 40 are told and a last line counts the
    // other 5.
    static constexpr size_t kMaxNotes = 40;
    std::vector<std::string> notes;
    size_t untold = 0;

    void Note(std::string text) {
        if (notes.size() < kMaxNotes) notes.push_back(std::move(text));
        else ++untold;
    }
    // Moves the notes out, so call it once, at the end.
    std::vector<std::string> Done() {
        if (untold) notes.push_back(fmt::format("and {} more faults of these kinds", untold));
        return std::move(notes);
    }

    template <class T>
    void AtLeast(T& v, T least, const std::string& what) {
        if (v >= least) return;
        Note(fmt::format("{} was {}; set to {}", what, v, least));
        v = least;
    }
    template <class T>
    void Within(T& v, T lo, T hi, const std::string& what) {
        if (v >= lo && v <= hi) return;
        // The nearest bound is used: with a range of 1 to 10, 0 becomes 1 and 99 becomes 10. lo
        // must not be above hi, which std::clamp requires.
        const T to = std::clamp(v, lo, hi);
        Note(fmt::format("{} was {}; set to {}", what, v, to));
        v = to;
    }
    // A time outside every clock's reading becomes now.
    void Time(std::int64_t& t, std::int64_t now, const std::string& what) {
        if (t >= 0 && t <= SaveRepair::kLatestTime) return;
        Note(fmt::format("{} was {}; set to now", what, t));
        t = now;
    }
    void Counter(std::int32_t& c, const std::string& what) {
        // An impossible count says nothing about the true one, so it restarts at 0 instead of
        // moving to the nearest bound.
        if (c >= 0 && c <= SaveRepair::kCounterLimit) return;
        Note(fmt::format("{} was {}; started again from 0", what, c));
        c = 0;
    }
    // Drops every element whose key an earlier one has.
    template <class T, class Key>
    void Unique(std::vector<T>& list, Key key, const std::string& what) {
        // decltype does not evaluate list.front(), so an empty list is fine here.
        std::set<decltype(key(list.front()))> seen;
        std::erase_if(list, [&](const T& e) {
            const auto k = key(e);
            // insert reports false for a key already seen: of the keys 2, 5, 2 the last one is
            // dropped.
            if (seen.insert(k).second) return false;
            Note(fmt::format("{} {} was listed twice; the second entry was dropped", what, k));
            return true;
        });
    }
};

// Zero counts as valid; negative numbers, infinities and NaN do not.
bool Amount(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

// Changes d in place. The order matters for the cosmetics: items are dropped first, then ids are
// settled, and the references to them are checked last.
std::vector<std::string> SaveRepair::Mend(GameData& d, std::int64_t now) {
    using Utils::Constants;
    Mender m;
    m.AtLeast(d.Diamond, 0, "Diamond");
    m.AtLeast(d.IronKey, 0, "IronKey");
    m.AtLeast(d.DiamondKey, 0, "DiamondKey");
    // A level-up check rounds, so a little below nothing is real play.
    if (!(d.CurrentStage.Gold >= -1)) {
        // The test above is a negated comparison so that NaN, which fails every comparison, lands
        // here too. A value such as -0.5 is kept.
        m.Note(fmt::format("Gold was {}; set to 0", d.CurrentStage.Gold));
        d.CurrentStage.Gold = 0;
    }

    std::erase_if(d.Merchandises, [&](const MerchandiseData& e) {
        if (Utils::IsDefined(e.Type)) return false;
        m.Note(fmt::format("merchandise of unknown type {} was dropped", static_cast<int>(e.Type)));
        return true;
    });
    m.Unique(d.Merchandises, [](const MerchandiseData& e) { return static_cast<int>(e.Type); }, "merchandise");
    for (MerchandiseData& e : d.Merchandises)
        m.Within(e.Level, 1, Constants::MAX_MERCHANDISE_LEVEL, fmt::format("the level of merchandise {}", static_cast<int>(e.Type)));

    StageData& stage = d.CurrentStage;
    m.Counter(stage.CustomerCount, "CustomerCount");
    m.Counter(stage.OrderCount, "OrderCount");
    m.Unique(stage.CurrentProducts, [](const ProductData& p) { return static_cast<int>(p.ProductType); }, "product");
    // There is no upper bound here because it depends on the stage; MendStage applies it.
    for (ProductData& p : stage.CurrentProducts) m.AtLeast(p.ProductLevel, 1, fmt::format("the level of product {}", static_cast<int>(p.ProductType)));
    m.Unique(stage.CurrentUpgradeIds, [](std::int32_t id) { return id; }, "shop upgrade");

    PlayerCosmeticData& cos = d.CosmeticData;
    // Done before the ids are looked at, so a dropped item no longer holds an id, and a reference
    // to it is cleared further down.
    std::erase_if(cos.Cosmetics, [&](const CosmeticData& c) {
        if (Utils::IsDefined(c.Rarity)) return false;
        m.Note(fmt::format("cosmetic {} of unknown rarity {} was dropped", c.Id, static_cast<int>(c.Rarity)));
        return true;
    });
    for (CosmeticData& c : cos.Cosmetics) {
        const std::string what = fmt::format("cosmetic {}", c.Id);
        m.Within(c.Level, 1, kCounterLimit, "the level of " + what);
        m.Within(c.QualityLevel, 0, kCounterLimit, "the quality of " + what);
        m.Within(c.TotalUpgradeCost, 0, kCounterLimit, "the upgrade cost paid for " + what);
    }
    // Instance ids must be unique and positive with room to count on; the
    // next one handed out must be above them all.
    std::set<std::int32_t> ids;
    std::int32_t highest = 0;
    bool renumber = false;
    for (const CosmeticData& c : cos.Cosmetics) {
        // Once a fault is found the || stops early and ids is no longer filled. That does no harm,
        // because the renumbering below builds the set again.
        renumber = renumber || c.Id < 1 || c.Id > kCounterLimit || !ids.insert(c.Id).second;
        highest = std::max(highest, c.Id);
    }
    if (renumber) {
        m.Note("the cosmetic ids were not unique, positive and in range; numbered afresh");
        // Must run while the items still have their old ids. With the ids 5, 5, 9 a reference to 5
        // becomes 1 and one to 9 becomes 3; an unknown id or 0 becomes 0, meaning none.
        auto renamed = [&](std::int32_t old) -> std::int32_t {
            // A reference follows the first item that had its id.
            for (size_t i = 0; i < cos.Cosmetics.size(); ++i)
                if (old != 0 && cos.Cosmetics[i].Id == old) return static_cast<std::int32_t>(i + 1);
            return 0;
        };
        for (std::int32_t* ref : {&cos.HatEquiped, &cos.ClothEquiped, &cos.UtensilEquiped, &cos.BestHat, &cos.BestCloth, &cos.BestUtensil})
            *ref = renamed(*ref);
        ids.clear();
        // Every item gets its position plus one, so the new ids are unique and run from 1 to the
        // number of items.
        for (size_t i = 0; i < cos.Cosmetics.size(); ++i) ids.insert(cos.Cosmetics[i].Id = static_cast<std::int32_t>(i + 1));
        highest = static_cast<std::int32_t>(cos.Cosmetics.size());
    }
    // With 7 as the highest id, an index of 7 or less becomes 8, so the next item cannot share an
    // id with an owned one. The upper bound is one past the limit because the highest id may be
    // the limit itself.
    if (d.CosmeticIndex <= highest || d.CosmeticIndex > kCounterLimit + 1) {
        m.Note(fmt::format("CosmeticIndex was {}; set to {}, above every owned item", d.CosmeticIndex, highest + 1));
        d.CosmeticIndex = highest + 1;
    }
    const std::pair<std::int32_t*, const char*> refs[] = {{&cos.HatEquiped, "HatEquiped"}, {&cos.ClothEquiped, "ClothEquiped"},
                                                          {&cos.UtensilEquiped, "UtensilEquiped"}, {&cos.BestHat, "BestHat"},
                                                          {&cos.BestCloth, "BestCloth"}, {&cos.BestUtensil, "BestUtensil"}};
    // ids now holds exactly the ids of the items kept, renumbered or not. 0 means nothing is
    // chosen and is left alone.
    for (const auto& [ref, name] : refs)
        if (*ref != 0 && !ids.count(*ref)) {
            m.Note(fmt::format("{} named item {}, which is not owned; set to none", name, *ref));
            *ref = 0;
        }
    // The constant itself is already out of range; the highest count kept is one below it.
    m.Within(d.DiamondCosmeticBoxOpen, 0, Constants::DIAMOND_COSMETIC_OPEN_EPIC - 1, "DiamondCosmeticBoxOpen");

    // Just these two reward types may stand in this list; another type is dropped even if it is a
    // known one.
    std::erase_if(d.BuffRevenue, [&](const BuffRevenueData& b) {
        if (b.BuffType == Utils::RewardType::x2Revenue || b.BuffType == Utils::RewardType::x5Revenue) return false;
        m.Note(fmt::format("a revenue buff of kind {} was dropped", static_cast<int>(b.BuffType)));
        return true;
    });
    m.Unique(d.BuffRevenue, [](const BuffRevenueData& b) { return static_cast<int>(b.BuffType); }, "revenue buff");
    for (BuffRevenueData& b : d.BuffRevenue) m.Time(b.EndTime, now, fmt::format("the end of revenue buff {}", static_cast<int>(b.BuffType)));
    m.Time(d.LastTime, now, "LastTime");
    m.Time(d.NextTimeOpenWoodenChest, now, "NextTimeOpenWoodenChest");
    m.Within(d.WoodenChestOpenCount, 0, 100, "WoodenChestOpenCount");
    return m.Done();
}

// Expects the config of the stage that the data belongs to; with another one, products that it
// does not list would be dropped.
std::vector<std::string> SaveRepair::MendStage(StageData& stage, const Config::StageConfigData& config) {
    Mender m;
    // Gives the first entry for the type, or null. The pointer leads into config, so it is good as
    // long as config is unchanged.
    auto configOf = [&](Utils::ProductType type) -> const Config::StageProductConfigData* {
        for (const auto& p : config.products)
            if (p.product == type) return &p;
        return nullptr;
    };
    // Must come before the loop below, which dereferences the result of configOf without a null
    // check.
    std::erase_if(stage.CurrentProducts, [&](const ProductData& p) {
        if (configOf(p.ProductType)) return false;
        m.Note(fmt::format("product {} is not sold in stage {}; dropped", static_cast<int>(p.ProductType), config.id));
        return true;
    });
    m.Unique(stage.CurrentProducts, [](const ProductData& p) { return static_cast<int>(p.ProductType); }, "product");
    for (ProductData& p : stage.CurrentProducts) {
        const std::string what = fmt::format("product {}", static_cast<int>(p.ProductType));
        // max keeps the range valid when the config gives a maximum below 1; the one level allowed
        // is then 1.
        m.Within(p.ProductLevel, 1, std::max(1, config.maxProductLevel), "the level of " + what);
        // A figure no level gives is worked out again the way levelling up
        // made it; the others stay as they are.
        const bool time = std::isfinite(p.ProductTime) && p.ProductTime > 0;
        // A product whose four figures are all usable is left as it is, even if they differ from
        // what the config would give today.
        if (Amount(p.ProductCost) && Amount(p.ProductUpgradeCost) && Amount(p.upgradeCost) && time) continue;
        ProductData fresh = Utils::GameUtilities::UnlockedProduct(*configOf(p.ProductType));
        while (fresh.ProductLevel < p.ProductLevel) Utils::GameUtilities::LevelUpProduct(fresh);
        m.Note(fmt::format("{} had a price, cost or time no level gives; worked out again for level {}", what, p.ProductLevel));
        // Replaces the broken figures one by one: with a NaN cost and a good time, the cost is
        // taken from the fresh product and the time stays.
        if (!Amount(p.ProductCost)) p.ProductCost = fresh.ProductCost;
        if (!Amount(p.ProductUpgradeCost)) p.ProductUpgradeCost = fresh.ProductUpgradeCost;
        if (!Amount(p.upgradeCost)) p.upgradeCost = fresh.upgradeCost;
        if (!time) p.ProductTime = fresh.ProductTime;
    }
    m.Unique(stage.CurrentUpgradeIds, [](std::int32_t id) { return id; }, "shop upgrade");
    return m.Done();
}

// Any count other than 1 gives the plural text, 0 included, so ask for it when something was
// mended.
std::string SaveRepair::PlayerMessage(size_t mends) {
    return mends == 1 ? "Your saved game had a fault that no play could make; it was mended and the rest of your progress is kept."
                      : "Your saved game had faults that no play could make; they were mended and the rest of your progress is kept.";
}

}  // namespace Quill::Whiskerdom::Data
