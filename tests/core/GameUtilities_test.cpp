/*
 * Pins the results of the game's shared calculations and lookups: number texts, stars, prices,
 * revenue buffs, rarity draws, cosmetics, searches by name and percentages. Most tests are tables
 * of input and expected value, chosen at the borders where rounding, float precision or a limit
 * changes the answer. Cosmetic tests need more: CosmeticWorld builds a world with a small
 * configuration and fills the player's record, since those helpers read both from the managers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "support/CoreFixture.h"

using namespace Quill::Whiskerdom;
using Utils::CosmeticRarity;
using Utils::GameUtilities;
using Utils::RewardType;

// The amount is divided by 1000 until it is below 1000 or the suffixes run out, then rounded to at
// most three decimals. So 1234567 becomes 1234.567, then 1.234567, and reads 1.235b. Negative
// amounts are not divided, and NaN reads as 0.
TEST(GameUtilities, ConvertGold) {
    struct Case {
        double num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {2.5, "2.5"},
        {999, "999"},
        {999.9999, "1000"},  // rounding happens after the divisions stop
        {1000, "1a"},
        {1234567, "1.235b"},
        {1062500, "1.062b"},  // 1062.5 thousandths: a tie, to even
        {1187500, "1.188b"},
        {1e12, "1d"},
        {1e27, "1i"},
        {1e30, "1k"},  // no "j"
        {1e39, "1000m"},  // 10^39 divides to 999.99999...: rounding comes last, as for 999.9999
        {2e39, "2n"},
        {1e42, "1000n"},  // past the table the last suffix stays
        {1.5e45, "1500000n"},
        {-5000, "-5000"},
        {std::numeric_limits<double>::infinity(), "\u221en"},
        {std::nan(""), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtilities::ConvertGold(c.num), c.text) << c.num;
}

// Progress counts from the level of the last star, and need is the distance from that star to the
// next. Level 24 has its last star at 10 and the next at 25, giving 14 of 15. From 150 on need is
// -150, while progress still counts up: level 160 gives 10.
TEST(GameUtilities, StarsAndProgress) {
    struct Case {
        int level;
        bool isStar;
        int star;
        int progress;
        int need;
    } cases[] = {
        {1, false, 0, 1, 10},   {7, false, 0, 7, 10},    {9, false, 0, 9, 10},   {10, true, 1, 0, 15},
        {24, false, 1, 14, 15}, {25, true, 2, 0, 25},    {30, false, 2, 5, 25},  {100, true, 5, 0, 50},
        {150, true, 6, 0, -150}, {160, false, 6, 10, -150},
    };
    for (const auto& c : cases) {
        int need = 0;
        EXPECT_EQ(GameUtilities::IsProductLevelStar(c.level), c.isStar) << c.level;
        EXPECT_EQ(GameUtilities::GetProductStar(c.level), c.star) << c.level;
        EXPECT_EQ(GameUtilities::GetProductProgressInfo(c.level, need), c.progress) << c.level;
        EXPECT_EQ(need, c.need) << c.level;
    }
}

// Expected values are the single-precision constants widened to double; the
// plain double constants would give 14.245 and 6.22325.
TEST(GameUtilities, PriceAndUpgradeCostUseSinglePrecisionConstants) {
    // EXPECT_EQ compares doubles exactly, so a cost worked out with slightly different precision
    // fails here.
    Data::ProductData p;
    p.ProductCost = 13;
    p.ProductLevel = 2;
    EXPECT_EQ(GameUtilities::CalcProductCost(p), 14.0 + 0.24500000476837158);
    p.ProductLevel = 30;  // two stars: g = 3 x 0.245f
    EXPECT_EQ(GameUtilities::CalcProductCost(p), 14.0 + double(3 * 0.245f));
    // Level 25 is a star level, and there 437 comes out as exactly twice as much.
    p.ProductCost = 437;
    p.ProductLevel = 25;
    EXPECT_EQ(GameUtilities::CalcProductCost(p), 874.0);

    // The cost grows by (level - 1) / level before the factor: 5 + 1/2 at level 2 and 5 + 2/3 at
    // level 3. Level 10 is a star level, so 5 + 9/10 is doubled as well. The division is done in
    // single precision, which is why the expected values widen a float.
    p.upgradeCost = 5;
    p.ProductLevel = 2;
    EXPECT_EQ(GameUtilities::CalcProductUpgrade(p), 5.5 * 1.131500005722046);
    p.ProductLevel = 3;
    EXPECT_EQ(GameUtilities::CalcProductUpgrade(p), (5 + double(2.0f / 3.0f)) * 1.131500005722046);
    p.ProductLevel = 10;
    EXPECT_EQ(GameUtilities::CalcProductUpgrade(p), 2 * (5 + double(9.0f / 10.0f)) * 1.131500005722046);

    // Only an exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 7.5000001 is
    // past the half and gives 8.
    struct Round {
        double in, out;
    } rounds[] = {{2.5, 2}, {3.5, 4}, {14.245000004768372, 14}, {6.5, 6}, {-2.5, -2}, {7.5000001, 8}};
    for (const auto& r : rounds) EXPECT_EQ(GameUtilities::RoundHalfEven(r.in), r.out) << r.in;
}

TEST(GameUtilities, CalcRevenueAppliesLiveBuffsAndDropsExpiredOnes) {
    const int64_t now = 1'000'000;
    Data::GameData data;
    // With no buff and no bonus the amount is rounded up to whole gold, so 10.2 pays 11.
    EXPECT_EQ(GameUtilities::CalcRevenue(10.2, data, 0, now), 11);

    // The call also cleans the list it is given: the x5 buff ended a second ago and is removed, so
    // only x2 applies and 10 becomes 20.
    data.BuffRevenue = {{RewardType::x5Revenue, now - 1}, {RewardType::x2Revenue, now + 60}};
    EXPECT_EQ(GameUtilities::CalcRevenue(10, data, 0, now), 20);
    ASSERT_EQ(data.BuffRevenue.size(), 1u);
    EXPECT_EQ(data.BuffRevenue[0].BuffType, RewardType::x2Revenue);

    // 3 x 2 x 5 = 30. The x4hRevenue entry is still live and stays in the list, but adds no
    // factor.
    data.BuffRevenue = {{RewardType::x2Revenue, now}, {RewardType::x5Revenue, now + 1}, {RewardType::x4hRevenue, now + 1}};
    EXPECT_EQ(GameUtilities::CalcRevenue(3, data, 0, now), 30) << "ending this second still counts; both multiply";
    EXPECT_EQ(data.BuffRevenue.size(), 3u);

    // 1 + 0.1 in single precision is 1.10000002384: 100 gold rounds up to 111.
    data.BuffRevenue.clear();
    EXPECT_EQ(GameUtilities::CalcRevenue(100, data, 0.1f, now), 111);
}

TEST(GameUtilities, RarityDrawsAreCumulative) {
    // The four numbers are running totals, not separate chances: a draw belongs to the first total
    // above it. Here the shares are 50, 30, 15 and 5 of the hundred draws.
    Config::CosmeticRarityRate full{50, 80, 95, 100};
    Config::CosmeticRarityRate gap{50, 80, 95, 99};
    for (int r = 0; r < 100; ++r) {
        CosmeticRarity expected = r < 50 ? CosmeticRarity::Common : r < 80 ? CosmeticRarity::Uncommon : r < 95 ? CosmeticRarity::Rare : CosmeticRarity::Epic;
        EXPECT_EQ(GameUtilities::RarityForDraw(full, r), expected) << r;
    }
    // With a last total of 99, draw 99 lies below none of them and falls back to Common.
    EXPECT_EQ(GameUtilities::RarityForDraw(gap, 99), CosmeticRarity::Common);
}

TEST(GameUtilities, LeftTimeAndMusic) {
    // Hours are padded to two digits but may grow longer, as 360000 seconds shows; a negative time
    // reads as zero.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{59, "00h00m59s"}, {0, "00h00m00s"}, {3725, "01h02m05s"}, {35999, "09h59m59s"},
                 {36000, "10h00m00s"}, {360000, "100h00m00s"}, {-5, "00h00m00s"}};
    for (const auto& c : cases) EXPECT_EQ(GameUtilities::LeftTimeToString(c.seconds), c.text) << c.seconds;
    // Stages 1 to 7 map to the audio values 0 to 6; a number on either side of that range gives
    // MaxValue.
    for (int s = 1; s <= 7; ++s) EXPECT_EQ(int(GameUtilities::GetBackgroundMusic(s)), s - 1);
    EXPECT_EQ(GameUtilities::GetBackgroundMusic(8), Utils::AudioType::MaxValue);
    EXPECT_EQ(GameUtilities::GetBackgroundMusic(0), Utils::AudioType::MaxValue);
}

namespace {

// Sets up three cosmetic models, 1 and 3 as hats and 2 as clothes, and keeps plain pointers to the
// configuration and the player's record. Both pointers are good only while the world lives.
struct CosmeticWorld {
    std::unique_ptr<Engine::World> world = TestSupport::MakeCoreWorld();
    Manager::LocalDataManager* config = nullptr;
    Data::GameData* data = nullptr;

    CosmeticWorld() {
        auto* obj = world->CreateObject("config");
        config = obj->AddComponent<Manager::LocalDataManager>();
        auto list = std::make_unique<Config::CosmeticConfigDataList>();
        list->dataList.resize(3);
        list->dataList[0].id = 1;
        list->dataList[0].type = Utils::CosmeticType::Hat;
        list->dataList[1].id = 2;
        list->dataList[1].type = Utils::CosmeticType::Clothes;
        list->dataList[2].id = 3;
        list->dataList[2].type = Utils::CosmeticType::Hat;
        config->SetCosmeticConfig(std::move(list));
        data = &Manager::GameManager::Instance()->GameData();
    }
    void Own(int id, int cosmeticId, CosmeticRarity rarity, int level) {
        Data::CosmeticData c;
        c.Id = id;
        c.CosmeticId = cosmeticId;
        c.Rarity = rarity;
        c.Level = level;
        // Tests finish their Own calls before they take pointers into Cosmetics, because a growing
        // list may move its items.
        data->CosmeticData.Cosmetics.push_back(c);
    }
};

}  // namespace

TEST(GameUtilities, BestCosmeticSearch) {
    CosmeticWorld w;
    w.Own(10, 1, CosmeticRarity::Rare, 2);
    w.Own(11, 2, CosmeticRarity::Mystic, 1);   // clothes: another slot
    w.Own(12, 3, CosmeticRarity::Rare, 2);     // ties with 10
    w.Own(13, 99, CosmeticRarity::Mystic, 9);  // no configuration entry: skipped
    // Of the four owned items only 10 and 12 remain: 11 is clothes and 13 has no model to give it
    // a slot.
    auto hats = GameUtilities::FilterCosmeticSameType(Utils::CosmeticType::Hat);
    ASSERT_EQ(hats.size(), 2u);
    EXPECT_EQ(hats[0]->Id, 10);

    Data::CosmeticData* ref = nullptr;  // nothing equipped: the first hat wins, ties keep it
    EXPECT_TRUE(GameUtilities::GetBestCosmetic(ref, Utils::CosmeticType::Hat));
    EXPECT_EQ(ref->Id, 10);
    EXPECT_EQ(w.data->CosmeticData.BestHat, 10);

    // Item 12 equals item 10 in rarity and level, and a tie is no improvement. The call returns
    // false and sets BestHat back to 0, clearing the 10 left by the search above.
    ref = &w.data->CosmeticData.Cosmetics[2];  // the reference is one of the tied pair
    EXPECT_FALSE(GameUtilities::GetBestCosmetic(ref, Utils::CosmeticType::Hat));
    EXPECT_EQ(w.data->CosmeticData.BestHat, 0);

    // With a null reference the equipped hat is the one to beat. Item 10 at level 3 now passes
    // item 12 at level 2.
    w.data->CosmeticData.HatEquiped = 12;
    w.data->CosmeticData.Cosmetics[0].Level = 3;  // now beats the equipped hat
    ref = nullptr;
    EXPECT_TRUE(GameUtilities::GetBestCosmetic(ref, Utils::CosmeticType::Hat));
    EXPECT_EQ(w.data->CosmeticData.BestHat, 10);
}

TEST(GameUtilities, RandomCosmeticDrawsFromConfiguration) {
    CosmeticWorld w;
    std::set<int> seen;
    for (int k = 0; k < 200; ++k) {
        // The first three totals are 0, so no draw falls below them and every result is Epic.
        auto c = GameUtilities::RandomCosmeticByRate({0, 0, 0, 100});
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Rarity, CosmeticRarity::Epic);
        EXPECT_EQ(c->QualityLevel, 0);
        EXPECT_EQ(c->Level, 1);
        EXPECT_EQ(c->Id, 0);
        seen.insert(c->CosmeticId);
    }
    // With 200 even draws among three models, missing one is practically impossible, so the random
    // test stays stable.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // An empty configuration leaves nothing to pick from, and the result has to be empty rather
    // than an item without a model.
    w.config->SetCosmeticConfig(std::make_unique<Config::CosmeticConfigDataList>());
    EXPECT_FALSE(GameUtilities::RandomCosmeticByRarity(CosmeticRarity::Rare)) << "no models, no draw";
}

TEST(GameUtilities, LookupsByName) {
    auto world = TestSupport::MakeCoreWorld();
    auto* root = world->CreateObject("Root");
    auto* a = world->CreateObject("A", root);
    // Lies deeper than the second Target but under the first child, so a depth-first search meets
    // it first, while a search level by level would find the other.
    auto* hidden = world->CreateObject("Target", a);
    hidden->SetActive(false);
    auto* later = world->CreateObject("Target", root);
    EXPECT_EQ(GameUtilities::GetGameObjectByName(root, "Root"), root);
    EXPECT_EQ(GameUtilities::GetGameObjectByName(root, "Target"), hidden) << "depth first, inactive included";
    EXPECT_EQ(GameUtilities::GetGameObjectByName(root, "None"), nullptr);
    EXPECT_EQ(GameUtilities::GetGameObjectByName(nullptr, "Root"), nullptr);
    auto* comp = later->AddComponent<Manager::LocalDataManager>();
    // The first Target has no such component, so the search must go on to the next object of that
    // name instead of giving up.
    EXPECT_EQ(GameUtilities::GetComponentByName<Manager::LocalDataManager>(root, "Target"), comp);
    EXPECT_EQ(GameUtilities::GetComponentByName<Manager::LocalDataManager>(root, "A"), nullptr);
}

// The chance a merchandise level gives, as the draw of 0 to 99 is
// compared with it. The level's value is a float sum, reached two ways: at
// load (base + step x (L - 1)) and by levelling one step at a time. Levels 6,
// 11, 16 and 19 used to come out one percent short (0.099999994 x 100 -> 9).
TEST(GameUtilities, WholePercentOfATipChanceIsTheLevelsPercent) {
    const float base = 0.05f, step = 0.01f;  // the shipped tip chance: 5 %, +1 % a level
    for (int level : {1, 2, 5, 6, 10, 11, 15, 16, 18, 19, 20}) {
        SCOPED_TRACE(level);
        // One multiplication and many small additions round differently, so the two sums can end
        // on either side of the same whole percent. Both must give 5 + (level - 1), for example 10
        // at level 6.
        const float loaded = base + step * static_cast<float>(level - 1);
        float levelled = base;
        for (int l = 1; l < level; ++l) levelled += step;
        EXPECT_EQ(GameUtilities::WholePercent(loaded), 4 + level);
        EXPECT_EQ(GameUtilities::WholePercent(levelled), 4 + level);
        // And the screen reads the same whole number.
        EXPECT_EQ(GameUtilities::FormatPercent(loaded), std::to_string(4 + level));
        EXPECT_EQ(GameUtilities::FormatPercent(levelled), std::to_string(4 + level));
    }
    // Only float noise is lifted to the next whole number: 0.099999994 gives 10, but 0.0999 is a
    // real 9.99 percent and gives 9.
    struct Case {
        float fraction;
        int32_t percent;
    } cases[] = {
        {0, 0}, {0.25f, 25}, {0.099999994f, 10}, {0.1f, 10}, {0.125f, 12},  // a real fraction of a percent still truncates
        {0.0999f, 9}, {0.75f, 75}, {1.0f, 100}, {-0.5f, -50},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtilities::WholePercent(c.fraction), c.percent) << c.fraction;
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast;
    // the agreed result is 0.
    EXPECT_EQ(GameUtilities::WholePercent(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Numbers as a player reads them, without float noise.
TEST(GameUtilities, NumbersOnScreenHaveNoFloatNoise) {
    // Seconds show at most three significant digits and two decimals, without trailing zeros:
    // 12.345 reads 12.3 and 0.6144 reads 0.61. The limit on digits does not cut whole numbers, so
    // 1234.5 with three digits still reads 1235. A small negative value that rounds to zero loses
    // its minus sign.
    struct Case {
        const char* text;
        std::string got;
    } cases[] = {
        {"0.88 s", GameUtilities::FormatSeconds(1.1f * 0.8f)},  // 0.88000005
        {"0.88 s", GameUtilities::FormatSeconds(0.88000005f)},
        {"1 s", GameUtilities::FormatSeconds(1.0f)},
        {"1.32 s", GameUtilities::FormatSeconds(1.65f * 0.8f)},
        {"1.06 s", GameUtilities::FormatSeconds(1.65f * 0.8f * 0.8f)},  // 1.0560001: three digits
        {"0.61 s", GameUtilities::FormatSeconds(0.6144f)},
        {"12.3 s", GameUtilities::FormatSeconds(12.345f)},
        {"123 s", GameUtilities::FormatSeconds(123.4f)},
        {"0 s", GameUtilities::FormatSeconds(0.0f)},
        {"10", GameUtilities::FormatPercent(0.099999994f)},
        {"20.4", GameUtilities::FormatPercent(0.204f)},
        {"0.2", GameUtilities::FormatPercent(0.002f)},
        {"310", GameUtilities::FormatPercent(1.2f + 0.1f * 19)},
        {"123", GameUtilities::FormatPercent(0.66f + 0.03f * 19)},
        {"1.15", GameUtilities::FormatNumber(1.1500001, 15, 2)},
        {"1235", GameUtilities::FormatNumber(1234.5, 3, 2)},
        {"-0.5", GameUtilities::FormatNumber(-0.5, 3, 2)},
        {"0", GameUtilities::FormatNumber(-0.0001, 3, 2)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.text);
}
