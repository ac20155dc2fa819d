/*
 * Runs merchandise loading and buying against a small fixture shop. Each test composes a save from
 * gold, diamonds and owned {type, level} pairs, opens a ShopWorld on it, and only then fetches
 * MerchandiseManager::Instance(). Purchases go through MerchandiseEventHandle. Their effect is
 * read back as the attribute value and in the save, and for customer speed also on the stage and
 * on a customer already in the shop.
 */
#include <gtest/gtest.h>

#include "characters/Customer.h"
#include "progression/MerchandiseManager.h"
#include "stage/ShopFixture.h"

using Quill::Whiskerdom::Manager::MerchandiseManager;
using Quill::Whiskerdom::Utils::MerchandiseType;
using TestSupport::Owning;
using TestSupport::Product;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;

namespace {

// The fixture's merchandise: tip rate 0.25 (+0.05) free, tip 1.5 (+0.1) for
// 30 diamonds, customer speed 0.7 (+0.05) for 10 diamonds, gold reward for 50 gold.
constexpr int kTipRate = 0, kTip = 4, kSpeed = 7, kGoldReward = 8;

std::string Shop(double gold = 0) { return SaveWith(1, gold, Product(1, 1, 10, 2)); }

}  // namespace

TEST(Merchandise, AttributesComeFromTheSave) {
    // The second tip-rate entry is a hand edit: only the first counts. A level
    // past the top counts as the top level.
    ShopWorld shop(Owning(Shop(), 0, {{kTipRate, 3}, {kSpeed, 1}, {kTipRate, 10}, {kTip, 99}}));
    MerchandiseManager* m = MerchandiseManager::Instance();
    ASSERT_NE(m, nullptr);
    // Level 1 gives the base value and each further level adds one step, so level 3 is 0.25 + 0.05
    // * 2 = 0.35. Had the later entry at level 10 won, this would be 0.7.
    EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(MerchandiseType::IncreaseTipRate), 0.35f);
    EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(MerchandiseType::IncreaseCustomerSpeed), 0.7f);
    // Level 99 is cut to 20, which is 19 steps above the first level: 1.5 + 1.9 = 3.4.
    EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(MerchandiseType::IncreaseTip), 1.5f + 0.1f * 19);
    // This type is not in the save, so the neutral 1.0 comes back. The size check below shows that
    // asking for it adds no attribute.
    EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(MerchandiseType::IncreaseOfflineTime), 1.0f);
    EXPECT_EQ(m->attributes.size(), 3u);
    // Both are mended as the save is read.
    EXPECT_TRUE(shop.world->GetLog().Contains("Save: merchandise 0 was listed twice; the second entry was dropped"));
    EXPECT_TRUE(shop.world->GetLog().Contains("Save: the level of merchandise 4 was 99; set to 20"));
    EXPECT_EQ(shop.Save().Merchandises.size(), 3u);
    // The stage reads them as it opens.
    ASSERT_NE(shop.Stage(), nullptr);
    shop.world->RunFrames(1);
    EXPECT_FLOAT_EQ(shop.Stage()->customerSpeed, 0.7f);
}

TEST(Merchandise, BuyingCustomerSpeedReplacesTheDefaultAndSpeedsUpWalkingCustomers) {
    ShopWorld shop(Owning(Shop(), 10, {}));
    auto* stage = shop.Stage();
    ASSERT_NE(stage, nullptr);
    // A customer has to be present before the purchase, or the test could not tell whether the new
    // speed reaches those already in the shop.
    ASSERT_TRUE(shop.RunFor(6, [&] { return !stage->currentCustomers.empty(); }));
    MerchandiseManager* m = MerchandiseManager::Instance();
    EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(MerchandiseType::IncreaseCustomerSpeed), 0.6f);
    EXPECT_FLOAT_EQ(stage->currentCustomers[0]->Speed(), 0.6f);
    m->MerchandiseEventHandle(MerchandiseType::IncreaseCustomerSpeed);
    EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(MerchandiseType::IncreaseCustomerSpeed), 0.7f) << "not 0.6 + 0.7";
    EXPECT_FLOAT_EQ(stage->customerSpeed, 0.7f);
    EXPECT_FLOAT_EQ(stage->currentCustomers[0]->Speed(), 0.7f);
    EXPECT_EQ(shop.Save().Diamond, 0);
    // Saved at once.
    auto saved = Quill::Whiskerdom::Data::GameData::FromJsonText(TestSupport::SavedText(shop.dir));
    // Parsed from the saved text in the shop's folder, not from shop.Save(), so a purchase kept
    // only in memory would fail here.
    ASSERT_EQ(saved.Merchandises.size(), 1u);
    EXPECT_EQ(saved.Merchandises[0].Type, MerchandiseType::IncreaseCustomerSpeed);
    EXPECT_EQ(saved.Merchandises[0].Level, 1);
}

TEST(Merchandise, PurchasesPayTheirPriceOrChangeNothing) {
    struct Case {
        const char* what;
        int type;
        int ownedLevel;  // 0: not owned
        int diamonds;
        double gold;
        int levelAfter;  // 0: still not owned
        int diamondsAfter;
        double goldAfter;
        float valueAfter;
    };
    // A further level costs 20 times the current one: 20 * 1 = 20 and 20 * 19 = 380. Refused
    // purchases repeat their starting level and balances, and a type that is still not owned reads
    // 1.0.
    const Case cases[] = {
        {"free with no diamonds", kTipRate, 0, 0, 0, 1, 0, 0, 0.25f},
        {"first purchase", kTip, 0, 30, 0, 1, 0, 0, 1.5f},
        {"first purchase short by one", kTip, 0, 29, 0, 0, 29, 0, 1.0f},
        {"level 1 to 2 costs 20", kTip, 1, 20, 0, 2, 0, 0, 1.6f},
        {"level 1 short by one", kTip, 1, 19, 0, 1, 19, 0, 1.5f},
        {"level 19 to 20 costs 380", kTipRate, 19, 380, 0, 20, 0, 0, 0.25f + 0.05f * 19},
        {"level 19 short by one", kTipRate, 19, 379, 0, 19, 379, 0, 0.25f + 0.05f * 18},
        {"no level past 20", kTipRate, 20, 100000, 0, 20, 100000, 0, 0.25f + 0.05f * 19},
        // A gold price is weighed against gold, whatever the diamonds.
        {"gold price, short of gold", kGoldReward, 0, 1000, 49, 0, 1000, 49, 1.0f},
        {"gold price", kGoldReward, 0, 1000, 50, 1, 1000, 0, 1.1f},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> owned;
        // Level 0 writes no entry at all, so the first purchase has to create it.
        if (c.ownedLevel) owned.emplace_back(c.type, c.ownedLevel);
        ShopWorld shop(Owning(Shop(c.gold), c.diamonds, owned));
        MerchandiseManager* m = MerchandiseManager::Instance();
        ASSERT_NE(m, nullptr);
        const auto type = static_cast<MerchandiseType>(c.type);
        m->MerchandiseEventHandle(type);
        const auto& after = shop.Save().Merchandises;
        // A refused first purchase must leave the list empty, not holding an entry at level 0.
        EXPECT_EQ(after.size(), c.levelAfter ? 1u : 0u) << c.what;
        if (!after.empty()) {
            EXPECT_EQ(after[0].Level, c.levelAfter) << c.what;
        }
        EXPECT_EQ(shop.Save().Diamond, c.diamondsAfter) << c.what;
        EXPECT_EQ(shop.Save().CurrentStage.Gold, c.goldAfter) << c.what;
        EXPECT_FLOAT_EQ(m->GetMerchandiseAtt(type), c.valueAfter) << c.what;
    }
}
