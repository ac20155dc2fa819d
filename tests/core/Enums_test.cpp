/*
 * Pins chosen enum values and string constants to literals, so that a change to either fails here
 * before it can disagree with data already stored under the old value.
 */
#include "core/Constants.h"
#include "core/Enums.h"

#include <gtest/gtest.h>

using namespace Quill::Whiskerdom::Utils;

// The save and the configuration store these as integers; the gaps and odd
// values are the ones a careless renumbering would break.
TEST(Vocabulary, StoredValuesKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(ProductType::None), 0);
    EXPECT_EQ(static_cast<int>(ProductType::HPPotion), 1);
    EXPECT_EQ(static_cast<int>(ProductType::Necklace), 31);
    EXPECT_EQ(static_cast<int>(RewardType::Diamond), 5);
    EXPECT_EQ(static_cast<int>(RewardType::x4hRevenue), 11);
    EXPECT_EQ(static_cast<int>(AudioType::Tip), 20);
    EXPECT_EQ(static_cast<int>(AudioType::MaxValue), 255);
    EXPECT_EQ(static_cast<int>(CurrencyType::AdsReward), 4);
    EXPECT_EQ(static_cast<int>(CosmeticAbilities::IncreaseCasherCharge), 15);
    EXPECT_EQ(static_cast<int>(CosmeticAttribute::ExtremelyTipRate), 18);
    EXPECT_EQ(static_cast<int>(ShopUpgradeType::IncreaseAllProductCost), 9);
    EXPECT_EQ(static_cast<int>(NaviatorPointType::In), 7);
    EXPECT_EQ(static_cast<int>(Quill::Whiskerdom::Config::TutorialType::UIInteraction), 2);
    EXPECT_EQ(static_cast<int>(Quill::Whiskerdom::Controller::CharacterWalkType::CarryFoodWalk), 2);
    // Fixes only the order of the two rarities, not their numbers.
    EXPECT_LT(CosmeticRarity::Epic, CosmeticRarity::Legendary);
}

TEST(Vocabulary, BindingNames) {
    // Both constants have to name the same animation, so walking away sideways and walking
    // straight away look alike.
    EXPECT_EQ(Constants::ANIMNAME_WALK_BACK_SIDE, Constants::ANIMNAME_WALK_BACK_UPDOWN);
    // The reward tests use these two ids as the product ids of their wooden and diamond chests.
    EXPECT_EQ(Constants::WOODEN_BOX_ID, "travel_suitcase");
    EXPECT_EQ(Constants::DIAMOND_BOX_ID, "luxury_suitcase");
    // Also the name of a skeleton that the shipped art must contain.
    EXPECT_EQ(Constants::ADDBOX_POOL_NAME, "AddBox");
}
