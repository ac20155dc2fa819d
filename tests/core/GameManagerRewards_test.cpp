/*
 * Drives GameManager's reward grants and store purchases in a world with a hand-moved clock,
 * simulated adverts and a temporary save folder. A test calls AddPlayerReward or BuyStoreItem and
 * then reads the live GameData, or goes through Saved() to see what reached the disk. Time has two
 * separate sources: Clock().Advance() moves the calendar time that buffs and chest waits are
 * reckoned from, and Seconds() runs the frames that adverts need to load and count down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ads/AdOverlay.h"
#include "ads/SimulatedAdNetwork.h"
#include "core/DataFolder.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/RewardData.h"
#include "core/StoreConfigData.h"
#include "support/CoreFixture.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom;
using Config::RewardData;
using Config::StoreConfigData;
using Manager::GameManager;
using Utils::RewardType;
namespace fs = std::filesystem;

namespace {

// Unix seconds, 20454 × 86400, so exactly midnight UTC. Expected end times are written as offsets
// from it.
constexpr std::int64_t kNow = 1767225600;

// The folder and the world are created before SetUp runs, a new pair for each test. The two raw
// pointers belong to the world's objects and must not be used once TearDown has reset it.
struct RewardsTest : ::testing::Test {
    fs::path dir = TestSupport::FreshTempDir("rewards");
    std::unique_ptr<Engine::World> world = TestSupport::MakeCoreWorld(kNow);
    GameManager* gm = nullptr;
    Data::GameData* data = nullptr;

    void SetUp() override {
        // Comes before the manager is first asked for, so that loading and saving use the
        // temporary folder.
        Data::DataFolder::Set(*world, dir.string());
        auto& net = Ads::SimulatedAdNetwork::Of(*world);
        // The tests time their steps around these two seconds: one second is too short to earn a
        // reward, 2.2 is enough.
        net.GetSettings().countdownSeconds = 2;
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        data = &gm->GameData();
        // Configuration put in place by hand: two cosmetics, and rates that make
        // every ordinary draw Common so an Epic can only be the guaranteed one.
        auto* config = world->CreateObject("Config")->AddComponent<Manager::LocalDataManager>();
        auto cosmetics = std::make_unique<Config::CosmeticConfigDataList>();
        // Ids 11 and 12 are the ones the reward strings below refer to, as in "12|epic|1".
        cosmetics->dataList.resize(2);
        cosmetics->dataList[0].id = 11;
        cosmetics->dataList[1].id = 12;
        config->SetCosmeticConfig(std::move(cosmetics));
        auto store = std::make_unique<Config::StoreConfigDataList>();
        store->rates = {{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}};
        config->SetStoreConfig(std::move(store));
    }
    // The world first: its save thread may still be writing into the folder.
    void TearDown() override {
        world.reset();
        fs::remove_all(dir);
    }
    Engine::ManualClock& Clock() { return static_cast<Engine::ManualClock&>(world->GetClock()); }
    // Loads the save afresh from the folder instead of returning the live data, so a change that
    // was never written shows up as a difference.
    Data::GameData Saved() {
        if (auto* gm = world->GetSingleton<GameManager>()) gm->FlushSaves();  // saves are written after the frame
        return Data::SaveFile(dir).Load(kNow, world->GetLog()).data;
    }
    // Runs 70 frames for each second asked for, and the 0.5 rounds to the nearest whole frame: 1.2
    // gives 84. Running frames does not move the manual clock, as the chest times below show.
    void Seconds(float s) { world->RunFrames(static_cast<int>(s * 70 + 0.5f)); }

    static RewardData Reward(RewardType t, int value, std::string d = {}) { return {t, value, std::move(d)}; }
    static StoreConfigData Entry(std::string id, Utils::StoreItemType type, Utils::CurrencyType cost, std::string price,
                                 std::vector<RewardData> rewards) {
        StoreConfigData e;
        e.product_id = std::move(id);
        e.type = type;
        e.cost_type = cost;
        e.cost_value = std::move(price);
        e.rewards = std::move(rewards);
        return e;
    }
};

}  // namespace

TEST_F(RewardsTest, RewardTable) {
    // The 2 passed last is the multiplier: 10 diamonds become 20 while the keys keep their own
    // counts. The cosmetic's text holds its configuration id, rarity and quality level, checked
    // one by one below.
    gm->AddPlayerReward({Reward(RewardType::Diamond, 10), Reward(RewardType::IronKey, 1), Reward(RewardType::DiamondKey, 3),
                         Reward(RewardType::x4hRevenue, 3600), Reward(RewardType::Cosmetic, 0, "12|epic|1")},
                        2);
    EXPECT_EQ(data->Diamond, 20);  // only diamonds are multiplied
    EXPECT_EQ(data->IronKey, 1);
    EXPECT_EQ(data->DiamondKey, 3);
    EXPECT_TRUE(data->BuffRevenue.empty());
    ASSERT_EQ(data->CosmeticData.Cosmetics.size(), 1u);
    const Data::CosmeticData& c = data->CosmeticData.Cosmetics[0];
    EXPECT_EQ(c.Id, 1);
    EXPECT_EQ(c.CosmeticId, 12);
    EXPECT_EQ(c.Rarity, Utils::CosmeticRarity::Epic);
    EXPECT_EQ(c.QualityLevel, 1);
    // The item won took Id 1, and the index has moved on to the next number to give out.
    EXPECT_EQ(data->CosmeticIndex, 2);
    EXPECT_EQ(Saved().ToJsonText(), data->ToJsonText());  // granting saves
}

TEST_F(RewardsTest, RevenueBuffsStackPerKind) {
    gm->AddPlayerReward({Reward(RewardType::x2Revenue, 600)}, 1);
    Clock().Advance(60);
    gm->AddPlayerReward({Reward(RewardType::x2Revenue, 600), Reward(RewardType::x5Revenue, 300)}, 3);
    ASSERT_EQ(data->BuffRevenue.size(), 2u);
    EXPECT_EQ(data->BuffRevenue[0].BuffType, RewardType::x2Revenue);
    // The first grant ended at 600. The second adds its 600 to that end, not to the current 60,
    // which gives 1200; the multiplier of 3 lengthens neither buff.
    EXPECT_EQ(data->BuffRevenue[0].EndTime, kNow + 1200);
    EXPECT_EQ(data->BuffRevenue[1].BuffType, RewardType::x5Revenue);
    EXPECT_EQ(data->BuffRevenue[1].EndTime, kNow + 60 + 300);
}

// A booster bought while an entry of its kind has already ended
// starts from now; one still running is lengthened. The new end is
// max(old end, now) + duration, so it never lies in the past.
TEST_F(RewardsTest, ABoosterBoughtAfterItsKindEndedRunsFromNow) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> oldEnd;  // relative to now; none: no entry of the kind
        std::int64_t newEnd;                 // relative to now
    };
    const Case cases[] = {
        {"no entry", std::nullopt, 1800},
        {"running for 100 s more", 100, 1900},
        {"ends this very second (still running)", 0, 1800},
        {"ended a second ago", -1, 1800},
        {"ended an hour ago", -3600, 1800},
        {"ended two days ago", -2 * 86400, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, since the clock moves 7 seconds between them; the table's
        // times are relative to it.
        const std::int64_t now = Clock().UnixNow();
        data->BuffRevenue.clear();
        if (c.oldEnd) data->BuffRevenue.push_back({RewardType::x2Revenue, now + *c.oldEnd});
        // Ended 50 seconds ago, so it must keep its old end time and add nothing to the sale
        // checked below, where 10 has to become exactly 20.
        data->BuffRevenue.push_back({RewardType::x5Revenue, now - 50});  // another kind is left alone
        gm->AddPlayerReward({Reward(RewardType::x2Revenue, 1800)}, 1);
        ASSERT_EQ(data->BuffRevenue.size(), 2u);
        // An existing entry was pushed first and keeps place 0. Without one, the x5 entry holds
        // place 0 and the new buff is appended after it.
        const auto& x2 = data->BuffRevenue[c.oldEnd ? 0 : 1];
        EXPECT_EQ(x2.BuffType, RewardType::x2Revenue);
        EXPECT_EQ(x2.EndTime - now, c.newEnd);
        EXPECT_EQ(data->BuffRevenue[c.oldEnd ? 1 : 0].EndTime, now - 50);
        // A sale now is doubled by it.
        EXPECT_EQ(Utils::GameUtilities::CalcRevenue(10, *data, 0, now), 20);
        Clock().Advance(7);
    }
}

TEST_F(RewardsTest, EveryFifthDiamondChestIsEpic) {
    // One key for each of the six openings. The player has no diamonds, so the price of 300 could
    // not be paid instead.
    data->DiamondKey = 6;
    const auto chest = Entry("luxury_suitcase", Utils::StoreItemType::CosmeticBox, Utils::CurrencyType::Diamond, "300",
                             {Reward(RewardType::OpenDiamondBox, 1)});
    for (int i = 1; i <= 6; ++i) {
        gm->BuyStoreItem(chest, false);
        const auto& won = data->CosmeticData.Cosmetics.back();
        EXPECT_EQ(won.Rarity, i == 5 ? Utils::CosmeticRarity::Epic : Utils::CosmeticRarity::Common) << "opening " << i;
        // The counter runs 1, 2, 3, 4, 0, 1: the guaranteed Epic sets it back to zero, and the
        // sixth opening starts a new round.
        EXPECT_EQ(data->DiamondCosmeticBoxOpen, i % 5) << "opening " << i;
        EXPECT_EQ(won.Id, i);
    }
    EXPECT_EQ(data->DiamondKey, 0);
    EXPECT_EQ(data->Diamond, 0);
}

TEST_F(RewardsTest, WoodenChestDay) {
    const auto chest = Entry("travel_suitcase", Utils::StoreItemType::CosmeticBox, Utils::CurrencyType::AdsReward, "0",
                             {Reward(RewardType::OpenWoodenBox, 1)});
    gm->BuyStoreItem(chest, false);  // first: free
    EXPECT_EQ(data->WoodenChestOpenCount, 1);
    // The wait is only recorded: the purchases below come before that time and are still let
    // through.
    EXPECT_EQ(data->NextTimeOpenWoodenChest, kNow + 90);
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 1u);

    gm->BuyStoreItem(chest, false);  // second: needs an advert, none loaded yet
    // Gives the advert time to load. The refused purchase is not kept waiting for it, so nothing
    // is granted in the meantime.
    Seconds(5);
    EXPECT_EQ(data->WoodenChestOpenCount, 1);
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 1u);

    auto& net = Ads::SimulatedAdNetwork::Of(*world);
    gm->BuyStoreItem(chest, false);  // loaded by now: the advert plays
    ASSERT_NE(net.CurrentOverlay(), nullptr);
    Seconds(1);
    EXPECT_EQ(data->WoodenChestOpenCount, 1);
    // Moves the calendar in the middle of the advert, so the expected time below shows that the
    // wait counts from the moment of the grant, not from the purchase.
    Clock().Advance(10);
    // With the second already run, 2.2 seconds have passed, just over the countdown.
    Seconds(1.2f);
    EXPECT_EQ(data->WoodenChestOpenCount, 2);
    EXPECT_EQ(data->NextTimeOpenWoodenChest, kNow + 10 + 1080);
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 2u);
    net.CurrentOverlay()->Close();
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 2u);  // closing grants nothing more

    gm->BuyStoreItem(chest, false);  // third: free again
    EXPECT_EQ(data->WoodenChestOpenCount, 3);
    EXPECT_EQ(data->NextTimeOpenWoodenChest, kNow + 10 + 90);
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 3u);
}

TEST_F(RewardsTest, EntriesPayTheirConfiguredPrice) {
    using Utils::CurrencyType;
    using Utils::StoreItemType;
    const auto pack = Entry("diamond_pack", StoreItemType::None, CurrencyType::Diamond, "30", {Reward(RewardType::IronKey, 2)});
    // At 20 diamonds the price of 30 is out of reach and nothing may change; at 40 the purchase
    // leaves 10.
    data->Diamond = 20;
    gm->BuyStoreItem(pack, false);
    EXPECT_EQ(data->IronKey, 0);
    EXPECT_EQ(data->Diamond, 20);
    data->Diamond = 40;
    gm->BuyStoreItem(pack, false);
    EXPECT_EQ(data->IronKey, 2);
    EXPECT_EQ(data->Diamond, 10);

    // The iron chest takes a key while there is one, diamonds after that.
    const auto iron = Entry("vintage_suitcase", StoreItemType::CosmeticBox, CurrencyType::Diamond, "8",
                            {Reward(RewardType::OpenIronBox, 1)});
    // The two keys from the pack pay for these openings and the 10 diamonds stay. The third costs
    // 8 and leaves 2, too few for a fourth.
    gm->BuyStoreItem(iron, false);
    gm->BuyStoreItem(iron, false);
    EXPECT_EQ(data->IronKey, 0);
    EXPECT_EQ(data->Diamond, 10);
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 2u);
    gm->BuyStoreItem(iron, false);
    EXPECT_EQ(data->Diamond, 2);
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 3u);
    gm->BuyStoreItem(iron, false);  // 2 diamonds are not enough
    EXPECT_EQ(data->CosmeticData.Cosmetics.size(), 3u);

    // With 100 diamonds in hand, a price read leniently as 3 or 12 would be affordable, so an
    // unchanged balance shows that the text was refused as a whole.
    for (const char* bad : {"3.5", "", "ten", "-5", "12 "}) {
        data->Diamond = 100;
        gm->BuyStoreItem(Entry("odd", StoreItemType::None, CurrencyType::Diamond, bad, {Reward(RewardType::DiamondKey, 1)}), false);
        EXPECT_EQ(data->Diamond, 100) << bad;
        EXPECT_EQ(data->DiamondKey, 0) << bad;
    }
    EXPECT_TRUE(world->GetLog().Contains("Store: entry 'odd' has the price '3.5', which is not a whole number; nothing bought"));
}

TEST_F(RewardsTest, AdvertPricedEntryIsGrantedOnlyWhenTheRewardIsEarned) {
    const auto booster = Entry("x2_boost", Utils::StoreItemType::None, Utils::CurrencyType::AdsReward, "",
                               {Reward(RewardType::x2Revenue, 600)});
    Seconds(3);  // advert loaded
    auto& net = Ads::SimulatedAdNetwork::Of(*world);
    gm->BuyStoreItem(booster, false);
    Seconds(1);
    // One second into a countdown of two, so the reward has not been earned.
    net.CurrentOverlay()->Close();  // closed early
    EXPECT_TRUE(data->BuffRevenue.empty());
    // The advert just shown is used up, and another needs time to load before the next purchase.
    Seconds(3);
    gm->BuyStoreItem(booster, false);
    Seconds(2.2f);
    EXPECT_EQ(data->BuffRevenue.size(), 1u);
}

TEST_F(RewardsTest, WonCosmeticRunsTheBestItemSearchAgainstItself) {
    gm->AddPlayerReward({Reward(RewardType::Cosmetic, 0, "12|epic|1")}, 1);
    EXPECT_EQ(data->CosmeticData.BestHat, 0) << "nothing owned beats the new item";
    gm->AddPlayerReward({Reward(RewardType::Cosmetic, 0, "11|common|0")}, 1);
    // The 1 is the Id given to the first item won, not its configuration id 12.
    EXPECT_EQ(data->CosmeticData.BestHat, 1) << "the epic item owned beats the new common one";
    EXPECT_EQ(Saved().CosmeticData.BestHat, 1);
}
