/*
 * Builds shops from generated save text, changes their cosmetics through CosmeticManager and
 * follows each change to the places where it must show: the live save, the save file read back
 * from disk, and the income, speeds and prices the shop then uses. The manager is fetched through
 * its singleton after a world has been made, and fetched again when a test builds another world.
 * Items handed to the manager are mostly bare copies whose level and cost differ from the owned
 * record, which shows that the Id picks the item and the owned record supplies the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "characters/Employee.h"
#include "characters/EmployeeCooldown.h"
#include "characters/MainCharacter.h"
#include "core/Constants.h"
#include "core/GameData.h"
#include "progression/CosmeticManager.h"
#include "stage/ShopFixture.h"
#include "ui/TierAbilityItemUI.h"

using Quill::Whiskerdom::Controller::Employee;
using Quill::Whiskerdom::Controller::StageController;
using Quill::Whiskerdom::Data::CosmeticData;
using Quill::Whiskerdom::Data::GameData;
using Quill::Whiskerdom::Manager::CosmeticManager;
using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Utils::Constants;
using Quill::Whiskerdom::Utils::CosmeticRarity;
using Quill::Whiskerdom::Utils::ProductType;
using TestSupport::Opened;
using TestSupport::Product;
using TestSupport::ReadFile;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;
using Att = ::CosmeticAttribute;

namespace {

// The fixture's kinds: 1 a hat, 2 a coat, 3 a utensil. Income per rarity at
// quality 0: Common 0.5 (+0.25 a level, 5 diamonds), Uncommon 1, Rare 1.5
// (levelled with 15 gold), Epic 2, Legendary 3, Mystic 4. The hat's tiers:
// main walk +0.1, main crafting +1, level-ups -0.5, revenue factor +0.25.
// The coat's: staff walk +0.05, main walk +0.1, shop upgrades -0.25, chef walk +0.1.
constexpr int kHat = 1, kCoat = 2;
constexpr auto Common = CosmeticRarity::Common, Uncommon = CosmeticRarity::Uncommon, Rare = CosmeticRarity::Rare,
               Epic = CosmeticRarity::Epic, Legendary = CosmeticRarity::Legendary, Mystic = CosmeticRarity::Mystic;

// The defaults describe a fresh item at level 1 with nothing paid. The cost is the total paid for
// level-ups so far, which merging and resetting give back, so an item given a level without a cost
// has nothing to refund.
CosmeticData Item(int id, int kind, CosmeticRarity rarity, int quality = 0, int level = 1, int cost = 0) {
    CosmeticData c;
    c.Id = id;
    c.CosmeticId = kind;
    c.Rarity = rarity;
    c.QualityLevel = quality;
    c.Level = level;
    c.TotalUpgradeCost = cost;
    return c;
}

// The one-product fixture shop with diamonds, gold, owned cosmetics and what is worn.
std::string Wearing(const std::vector<CosmeticData>& items, int hat = 0, int coat = 0, int utensil = 0, int diamonds = 0,
                    double gold = 0, float productTime = 2, const std::string& upgrades = "") {
    // The hat, coat and utensil arguments are item Ids, not kinds, and 0 leaves a slot empty.
    std::string list;
    // Becomes the save's CosmeticIndex, one above the highest Id in use: Ids 1, 2 and 3 give 4,
    // and an empty list gives 1.
    int next = 1;
    for (const CosmeticData& c : items) {
        // Written by hand in the save's own JSON form, with the rarity as its number and a comma
        // before each item except the first.
        list += fmt::format("{}{{\"Id\":{},\"CosmeticId\":{},\"Rarity\":{},\"QualityLevel\":{},\"Level\":{},\"TotalUpgradeCost\":{}}}",
                            list.empty() ? "" : ",", c.Id, c.CosmeticId, static_cast<int>(c.Rarity), c.QualityLevel, c.Level,
                            c.TotalUpgradeCost);
        next = std::max(next, c.Id + 1);
    }
    // The base save is a complete JSON object. Its opening brace is dropped below and the cosmetic
    // fields, which bring their own brace and end in a comma, go in front of what is left.
    const std::string save = SaveWith(1, gold, Product(1, 1, 10, productTime), upgrades);
    return fmt::format("{{\"Diamond\":{},\"CosmeticIndex\":{},\"CosmeticData\":{{\"Cosmetics\":[{}],\"HatEquiped\":{},"
                       "\"ClothEquiped\":{},\"UtensilEquiped\":{}}},",
                       diamonds, next, list, hat, coat, utensil) +
           save.substr(1);
}

// Parses the file on disk rather than the live save, so it shows whether a change was really
// written.
GameData Saved(const ShopWorld& shop) { return GameData::FromJsonText(TestSupport::SavedText(shop.dir)); }

// Items compared by every saved field.
void ExpectSameItems(const std::vector<CosmeticData>& got, const std::vector<CosmeticData>& want, const std::string& what) {
    // Stops here when the sizes differ, before the loop would index past the shorter list. Items
    // are compared in order, so a reordered list fails too.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Id, want[i].Id) << what << ", item " << i;
        EXPECT_EQ(got[i].CosmeticId, want[i].CosmeticId) << what << ", item " << i;
        EXPECT_EQ(got[i].Rarity, want[i].Rarity) << what << ", item " << i;
        EXPECT_EQ(got[i].QualityLevel, want[i].QualityLevel) << what << ", item " << i;
        EXPECT_EQ(got[i].Level, want[i].Level) << what << ", item " << i;
        EXPECT_EQ(got[i].TotalUpgradeCost, want[i].TotalUpgradeCost) << what << ", item " << i;
    }
}

// Turns a speed attribute, where 1 means no bonus, into the walking speed the characters use.
float Walk(float attribute) { return attribute * Constants::SPEED_FACTOR; }

}  // namespace

TEST(Cosmetics, WornItemsGiveTheirIncomeAndAbilitiesFromTheSave) {
    {
        ShopWorld bare(Wearing({}));
        CosmeticManager* m = CosmeticManager::Instance();
        ASSERT_NE(m, nullptr);
        // With nothing worn, factors rest at 1 and discounts at 0, so multiplying by the one or
        // subtracting the other changes nothing.
        EXPECT_FLOAT_EQ(m->TotalIncom(), 0.0f);
        EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::RevenueFactor), 1.0f);
        EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::UpgradeItemDiscount), 0.0f);
        EXPECT_TRUE(m->Attributes().empty());
    }
    // A Rare hat and an Epic coat; the utensil slot names an item nobody owns.
    ShopWorld shop(Wearing({Item(1, kHat, Rare), Item(2, kCoat, Epic, 0, 3), Item(3, kHat, Mystic)}, 1, 2, 9));
    CosmeticManager* m = CosmeticManager::Instance();
    // The Rare hat gives 1.5, the Epic coat 2 and its two levels above the first 0.5 each, 4.5 in
    // all. The Mystic hat is owned but not worn and adds nothing.
    EXPECT_FLOAT_EQ(m->TotalIncom(), 1.5f + 2.0f + 0.5f * 2);
    // 0.1 (hat) + 0.05 (coat, every staff walk) + 0.1 (coat, main walk).
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterMoveSpeed), 1.25f);
    // One ability on the coat feeds all three staff attributes.
    for (Att staff : {Att::EmployeeMoveSpeed, Att::CasherMoveSpeed, Att::ChefMoveSpeed})
        EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(staff), 1.05f) << static_cast<int>(staff);
    // Tiers open one at a time from Rare upwards. Crafting is the hat's second tier and needs
    // Epic; the shop discount is the coat's third and needs Legendary.
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterProductionSpeed), 1.0f) << "the hat is only Rare";
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::UpgradeShopDiscount), 0.0f) << "the coat is only Epic";
    const auto& main = *std::find_if(m->Attributes().begin(), m->Attributes().end(),
                                     [](const auto& a) { return a.attribute == Att::MainCharacterMoveSpeed; });
    // The entry keeps the rarity of the hat's ability, although the Epic coat adds to the same
    // attribute.
    EXPECT_EQ(main.rarity, Rare);
    EXPECT_EQ(main.description, "Main walk +{0}%") << "the first ability that touched it";
    // Three open abilities make two entries, because the hat and the coat share the main walk by
    // name. The entries stay in the order in which they were first met.
    ASSERT_EQ(m->cosmeticAbilities.size(), 2u);
    EXPECT_EQ(m->cosmeticAbilities[0].first, "IncreaseMainMoveSpeed");
    EXPECT_FLOAT_EQ(m->cosmeticAbilities[0].second.value, 0.2f) << "summed over the hat and the coat";
    EXPECT_EQ(m->cosmeticAbilities[1].first, "IncreaseEmployeeMoveSpeed");
    EXPECT_FLOAT_EQ(m->cosmeticAbilities[1].second.value, 0.05f);
    // The save named item 9 in this slot. Loading clears a slot whose item is not owned and keeps
    // the valid hat.
    EXPECT_EQ(shop.Save().CosmeticData.UtensilEquiped, 0);
    EXPECT_EQ(shop.Save().CosmeticData.HatEquiped, 1);

    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // The same attribute has to arrive in the stage's own speed and in the character already
    // walking in it.
    EXPECT_FLOAT_EQ(stage->mainCharacterSpeed, Walk(1.25f));
    EXPECT_FLOAT_EQ(GameManager::Instance()->MainCharacter()->Speed(), Walk(1.25f));
    EXPECT_FLOAT_EQ(stage->employeeSpeed, Walk(1.05f));
}

TEST(Cosmetics, MergingClimbsTheRarityAndQualityLadder) {
    struct Case {
        CosmeticRarity rarity;
        int quality;
        CosmeticRarity toRarity;
        int toQuality;
    };
    // Up to Epic a merge climbs one rarity and carries the quality along, as Rare 1 to Epic 1.
    // From Epic on the quality climbs first: Epic goes up after quality 2 and Legendary after 3,
    // both starting again at 0. Mystic stays as it is.
    const Case cases[] = {
        {Common, 0, Uncommon, 0}, {Uncommon, 0, Rare, 0},   {Rare, 0, Epic, 0},         {Rare, 1, Epic, 1},
        {Epic, 0, Epic, 1},       {Epic, 2, Legendary, 0},  {Legendary, 1, Legendary, 2}, {Legendary, 3, Mystic, 0},
        {Mystic, 0, Mystic, 0},
    };
    ShopWorld shop(Wearing({}));
    CosmeticManager* m = CosmeticManager::Instance();
    for (const Case& c : cases) {
        // Works out the result from the copy alone: item 7 is not owned in this empty save. Level
        // 5 and the cost of 40 are there to be reset.
        const CosmeticData merged = m->GetMergeCosmetic(Item(7, kHat, c.rarity, c.quality, 5, 40));
        const std::string what = fmt::format("rarity {} quality {}", static_cast<int>(c.rarity), c.quality);
        EXPECT_EQ(merged.Rarity, c.toRarity) << what;
        EXPECT_EQ(merged.QualityLevel, c.toQuality) << what;
        EXPECT_EQ(merged.Id, 7) << what;
        EXPECT_EQ(merged.CosmeticId, kHat) << what;
        EXPECT_EQ(merged.Level, 1) << what;
        EXPECT_EQ(merged.TotalUpgradeCost, 0) << what;
    }
}

TEST(Cosmetics, MergeRefundsLevelUpsAndEmptiesTheSlotOfAnEatenItem) {
    // Three Common hats (levels 3, 1, 1; 10 diamonds of level-ups), the first
    // food one worn and marked best.
    ShopWorld shop(Wearing({Item(1, kHat, Common, 0, 3, 10), Item(2, kHat, Common), Item(3, kHat, Common), Item(4, kCoat, Common)}, 2));
    // The save helper has no field for the best hat, so it is set on the live save before the
    // merge.
    shop.Save().CosmeticData.BestHat = 3;
    CosmeticManager* m = CosmeticManager::Instance();
    // The copies say level 1 with nothing paid, so the refund of 10 has to come from the owned
    // record.
    m->MergeCosmetic(Item(1, kHat, Common), Item(2, kHat, Common), Item(3, kHat, Common));
    const std::vector<CosmeticData> after = {Item(1, kHat, Uncommon), Item(4, kCoat, Common)};
    ExpectSameItems(shop.Save().CosmeticData.Cosmetics, after, "in play");
    EXPECT_EQ(shop.Save().Diamond, 10);
    // Item 2 was worn and is used up. The slot is emptied and does not pass to the merged hat,
    // which is why the income below is 0.
    EXPECT_EQ(shop.Save().CosmeticData.HatEquiped, 0);
    // Item 1 is the one hat left, so it takes over as the best.
    EXPECT_EQ(shop.Save().CosmeticData.BestHat, 1) << "the eaten item is no longer the best";
    EXPECT_FLOAT_EQ(m->TotalIncom(), 0.0f);
    const GameData saved = Saved(shop);
    ExpectSameItems(saved.CosmeticData.Cosmetics, after, "saved");
    EXPECT_EQ(saved.Diamond, 10);

    // A worn main item stays worn at its new rarity, and its new ability counts at once.
    ShopWorld worn(Wearing({Item(1, kHat, Rare), Item(2, kHat, Rare), Item(3, kHat, Rare)}, 1));
    // The second world brings its own manager; the earlier pointer belongs to the first shop,
    // which is still alive.
    m = CosmeticManager::Instance();
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterProductionSpeed), 1.0f);
    m->MergeCosmetic(Item(1, kHat, Rare), Item(2, kHat, Rare), Item(3, kHat, Rare));
    ExpectSameItems(worn.Save().CosmeticData.Cosmetics, {Item(1, kHat, Epic)}, "worn main");
    EXPECT_EQ(worn.Save().CosmeticData.HatEquiped, 1);
    EXPECT_FLOAT_EQ(m->TotalIncom(), 2.0f);
    // Epic opens the hat's crafting tier, and its +1 on the base of 1 doubles the speed.
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterProductionSpeed), 2.0f);
}

TEST(Cosmetics, MergeOfItemsThatDoNotMatchChangesNothing) {
    const std::vector<CosmeticData> owned = {
        Item(1, kHat, Common, 0, 2, 5), Item(2, kHat, Common), Item(3, kHat, Uncommon), Item(4, kCoat, Common),
        Item(5, kHat, Common, 1),       Item(6, kHat, Mystic),  Item(7, kHat, Mystic),   Item(8, kHat, Mystic),
    };
    // The numbers are Ids in the list above, where each item differs from the first in the one way
    // that its case needs.
    struct Case {
        const char* what;
        int main, food1, food2;
    };
    const Case cases[] = {
        {"another rarity", 1, 2, 3}, {"another kind", 1, 2, 4},    {"another quality", 1, 2, 5}, {"Mystic is the top", 6, 7, 8},
        {"one food twice", 1, 2, 2}, {"the main as food", 1, 1, 2}, {"a food not owned", 1, 2, 99},
    };
    // One shop serves all cases, so an attempt that changed anything would also upset the
    // comparisons after it.
    ShopWorld shop(Wearing(owned, 0, 0, 0, 3));
    CosmeticManager* m = CosmeticManager::Instance();
    for (const Case& c : cases) {
        // The copies passed in claim to match; the owned records decide.
        const CosmeticData& base = owned[0];
        m->MergeCosmetic(Item(c.main, base.CosmeticId, Common), Item(c.food1, base.CosmeticId, Common),
                         Item(c.food2, base.CosmeticId, Common));
        ExpectSameItems(shop.Save().CosmeticData.Cosmetics, owned, c.what);
        // The first item has 5 diamonds paid into it, so a merge that refunded before refusing
        // would show 8 here.
        EXPECT_EQ(shop.Save().Diamond, 3) << c.what;
    }
}

TEST(Cosmetics, LevelUpCostsLevelTimesTheRowsPriceInItsCurrencyUpToTheTopLevel) {
    struct Case {
        const char* what;
        CosmeticData item;
        int diamonds;
        double gold;
        bool levelled;
        int diamondsAfter;
        double goldAfter;
        int levelAfter;
        int costAfter;
    };
    // The price is the current level times the row's price, added to the total paid. Level 3 at 5
    // a level costs 15 and takes the total from 10 to 25; a Rare item at level 1 costs 1 × 15
    // gold. Common items stop at level 4, and a rarity and quality without a row cannot be
    // levelled at all.
    const Case cases[] = {
        {"level 3 at 5 a level costs 15", Item(1, kHat, Common, 0, 3, 10), 15, 0, true, 0, 0, 4, 25},
        {"one diamond short", Item(1, kHat, Common, 0, 3, 10), 14, 0, false, 14, 0, 3, 10},
        {"at the top level", Item(1, kHat, Common, 0, 4, 30), 1000, 0, false, 1000, 0, 4, 30},
        {"a gold price is weighed in gold", Item(1, kHat, Rare), 1000, 14, false, 1000, 14, 1, 0},
        {"paid in gold", Item(1, kHat, Rare), 1000, 15, true, 1000, 0, 2, 15},
        {"a quality the table lacks", Item(1, kHat, Uncommon, 1), 1000, 0, false, 1000, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The item is worn, so that a new level shows in the total income.
        ShopWorld shop(Wearing({c.item}, 1, 0, 0, c.diamonds, c.gold));
        CosmeticManager* m = CosmeticManager::Instance();
        const float incomeBefore = m->TotalIncom();
        // The copy passed in is at level 1. Pricing it instead of the owned record would charge 5,
        // not 15, in the first case.
        EXPECT_EQ(m->LevelUpCosmetic(Item(1, kHat, c.item.Rarity)), c.levelled) << c.what;
        const CosmeticData& after = shop.Save().CosmeticData.Cosmetics.at(0);
        EXPECT_EQ(after.Level, c.levelAfter) << c.what;
        EXPECT_EQ(after.TotalUpgradeCost, c.costAfter) << c.what;
        EXPECT_EQ(shop.Save().Diamond, c.diamondsAfter) << c.what;
        EXPECT_EQ(shop.Save().CurrentStage.Gold, c.goldAfter) << c.what;
        // Income must rise when the level-up went through and must not rise when it was refused.
        EXPECT_EQ(m->TotalIncom() > incomeBefore, c.levelled) << c.what;
        if (c.levelled) {
            EXPECT_EQ(Saved(shop).CosmeticData.Cosmetics.at(0).Level, c.levelAfter) << c.what;
        }
    }
    ShopWorld none(Wearing({}, 0, 0, 0, 1000));
    EXPECT_FALSE(CosmeticManager::Instance()->LevelUpCosmetic(Item(1, kHat, Common))) << "an item not owned";
    // The refusal costs nothing, even with plenty to spend.
    EXPECT_EQ(none.Save().Diamond, 1000);
}

TEST(Cosmetics, ResetRefundsTheLevelUpsInTheirCurrencyAndSaves) {
    struct Case {
        const char* what;
        CosmeticData item;
        bool reset;
        int diamondsAfter;
        double goldAfter;
    };
    // Each shop starts with 7 diamonds and 2 gold. The whole amount paid comes back in the
    // currency of the item's rarity: 7 + 30 = 37 diamonds, or 2 + 45 = 47 gold.
    const Case cases[] = {
        {"level 1 has nothing to reset", Item(1, kHat, Common, 0, 1, 0), false, 7, 2},
        {"level 4 with 30 paid", Item(1, kHat, Common, 0, 4, 30), true, 37, 2},
        {"gold levels give gold back", Item(1, kHat, Rare, 0, 3, 45), true, 7, 47},
    };
    for (const Case& c : cases) {
        ShopWorld shop(Wearing({c.item}, 1, 0, 0, 7, 2));
        CosmeticManager* m = CosmeticManager::Instance();
        EXPECT_EQ(m->ResetCosmetic(c.item), c.reset) << c.what;
        const CosmeticData& after = shop.Save().CosmeticData.Cosmetics.at(0);
        EXPECT_EQ(after.Level, 1) << c.what;
        EXPECT_EQ(after.TotalUpgradeCost, 0) << c.what;
        EXPECT_EQ(shop.Save().Diamond, c.diamondsAfter) << c.what;
        EXPECT_EQ(shop.Save().CurrentStage.Gold, c.goldAfter) << c.what;
        // The item is the one thing worn, so the total equals its income at level 1 only if the
        // total was worked out again after the reset.
        EXPECT_FLOAT_EQ(m->TotalIncom(), m->IncomeOf(after)) << c.what;
        if (c.reset) {
            const GameData saved = Saved(shop);
            EXPECT_EQ(saved.CosmeticData.Cosmetics.at(0).Level, 1) << c.what;
            EXPECT_EQ(saved.Diamond, c.diamondsAfter) << c.what;
        }
    }
}

TEST(Cosmetics, EachSlotWearsOneItem) {
    ShopWorld shop(Wearing({Item(1, kHat, Rare), Item(2, kHat, Common), Item(3, kCoat, Rare)}));
    CosmeticManager* m = CosmeticManager::Instance();
    // A reference to the live save, so the checks below see each change without fetching it again.
    auto& inv = shop.Save().CosmeticData;
    m->CosmeticHandle(Item(1, kHat, Rare), true);
    m->CosmeticHandle(Item(3, kCoat, Rare), true);
    EXPECT_EQ(inv.HatEquiped, 1);
    EXPECT_EQ(inv.ClothEquiped, 3);
    // 0.1 from the hat and 0.05 from the coat's staff walk, which counts for the main character
    // too.
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterMoveSpeed), 1.15f);
    m->CosmeticHandle(Item(2, kHat, Common), true);
    EXPECT_EQ(inv.HatEquiped, 2) << "the second hat replaces the first";
    // The Common hat's 0.5 and the Rare coat's 1.5; the Rare hat's 1.5 no longer counts.
    EXPECT_FLOAT_EQ(m->TotalIncom(), 0.5f + 1.5f);
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterMoveSpeed), 1.05f) << "the first hat's ability is gone";
    EXPECT_EQ(Saved(shop).CosmeticData.HatEquiped, 2);

    // Taking off goes by Id, not by slot, so naming the unworn hat must leave the worn one in
    // place.
    m->CosmeticHandle(Item(1, kHat, Rare), false);
    EXPECT_EQ(inv.HatEquiped, 2) << "taking off a hat that is not worn";
    m->CosmeticHandle(Item(99, kHat, Rare), true);
    EXPECT_EQ(inv.HatEquiped, 2) << "an item not owned";
    m->CosmeticHandle(Item(2, kHat, Common), false);
    EXPECT_EQ(inv.HatEquiped, 0);
    EXPECT_EQ(inv.ClothEquiped, 3);
    // What is left is the coat's income; emptying the hat slot does not touch the other slots.
    EXPECT_FLOAT_EQ(m->TotalIncom(), 1.5f);
    EXPECT_EQ(Saved(shop).CosmeticData.HatEquiped, 0);
}

TEST(Cosmetics, TheIncomeBonusRaisesWhatEverySalePays) {
    // A Common hat adds half: a sale of 10 pays 15.
    ShopWorld shop(Wearing({Item(1, kHat, Common)}, 1));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // The bonus is added to 1 before multiplying: 10 × (1 + 0.5).
    EXPECT_EQ(stage->UnitPrice(ProductType::HPPotion), 15);
    // Waits for two sales, so that the bonus is seen on more than the first.
    ASSERT_TRUE(shop.RunFor(240, [&] { return stage->GetStats().unitsSold >= 2; }));
    // The save starts without gold, so the balance is exactly 15 for each unit sold. The count is
    // read again here because the last step may have sold more than two.
    EXPECT_EQ(shop.Save().CurrentStage.Gold, 15.0 * static_cast<double>(stage->GetStats().unitsSold));
}

TEST(Cosmetics, PuttingOnAndTakingOffAbilitiesChangesTheStaffAtOnce) {
    // With the helper upgrade bought: the main character and one employee.
    ShopWorld shop(Wearing({Item(1, kHat, Epic), Item(2, kCoat, Rare)}, 0, 0, 0, 0, 0, 4, "2"));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    auto* main = GameManager::Instance()->MainCharacter();
    ASSERT_NE(main, nullptr);
    // The helper may join after the shop opens, so both have to be present before either is
    // picked.
    ASSERT_TRUE(shop.RunFor(5, [&] { return stage->currentEmployees.size() == 2; }));
    // Picks whichever of the two is not the main character, so the order of the list does not
    // matter.
    Employee* helper = stage->currentEmployees[0] == main ? stage->currentEmployees[1] : stage->currentEmployees[0];
    EXPECT_FLOAT_EQ(main->Speed(), Walk(1.0f));
    CosmeticManager* m = CosmeticManager::Instance();
    m->CosmeticHandle(Item(1, kHat, Epic), true);
    EXPECT_FLOAT_EQ(main->Speed(), Walk(1.1f)) << "though it walks among the employees";
    // The hat's walk ability is for the main character, so the helper keeps the base speed.
    EXPECT_FLOAT_EQ(helper->Speed(), Walk(1.0f));
    // Crafting twice as fast: the four-second product takes two.
    ASSERT_NE(main->cooldownControl, nullptr);
    // The duration is read while a product is being made, so it belongs to a real craft with the
    // hat on.
    ASSERT_TRUE(shop.RunFor(60, [&] { return main->orderMaking && main->cooldownControl->Running(); }));
    // Four seconds divided by the crafting speed of 1 + 1.
    EXPECT_FLOAT_EQ(main->cooldownControl->duration, 2.0f);
    m->CosmeticHandle(Item(1, kHat, Epic), false);
    EXPECT_FLOAT_EQ(main->Speed(), Walk(1.0f)) << "the cat slows down again";
    EXPECT_FLOAT_EQ(stage->mainCharacterSpeed, Walk(1.0f));

    // A bought staff speed upgrade outlasts a change of clothes.
    Quill::Whiskerdom::Config::StageUpgradeConfigData faster;
    // Built by hand, so the bonus of 1.5 does not depend on the upgrade table.
    faster.id = 50;
    faster.upgradeType = Quill::Whiskerdom::Utils::ShopUpgradeType::IncreaseEmployeeSpeed;
    faster.upgradeValue = 1.5f;
    stage->UpgradeStage(faster);
    EXPECT_FLOAT_EQ(helper->Speed(), Walk(1.0f) * 1.5f);
    EXPECT_FLOAT_EQ(main->Speed(), Walk(1.0f) * 1.5f) << "the main character works among the employees";
    // Changing clothes works the speeds out again from the cosmetics, so the bought factor has to
    // be applied on top: 1.05 × 1.5 = 1.575 of the base speed. Losing it would leave 1.05.
    m->CosmeticHandle(Item(2, kCoat, Rare), true);
    EXPECT_FLOAT_EQ(helper->Speed(), Walk(1.05f) * 1.5f);
    // The upgrade held for the other staff but was lost for the main character.
    EXPECT_FLOAT_EQ(main->Speed(), Walk(1.05f) * 1.5f) << "its own cosmetic speed and the bought upgrade";
}

TEST(Cosmetics, ChangesAreRestoredWhenTheGameStartsAgain) {
    ShopWorld first(Wearing({Item(1, kHat, Legendary), Item(2, kCoat, Common)}, 0, 0, 0, 100));
    CosmeticManager* m = CosmeticManager::Instance();
    // The first level of a Legendary item costs 25 diamonds, which leaves 75 of the 100.
    ASSERT_TRUE(m->LevelUpCosmetic(Item(1, kHat, Legendary)));
    m->CosmeticHandle(Item(1, kHat, Legendary), true);
    m->CosmeticHandle(Item(2, kCoat, Common), true);
    // Nothing asks for a save here, so the file holds the level and both worn items only if each
    // change wrote itself.
    const std::string text = TestSupport::SavedText(first.dir);

    // The second shop gets its own name, as the first is still alive.
    ShopWorld again(text, "shop-again");
    m = CosmeticManager::Instance();
    EXPECT_EQ(again.Save().Diamond, 75);
    ExpectSameItems(again.Save().CosmeticData.Cosmetics, {Item(1, kHat, Legendary, 0, 2, 25), Item(2, kCoat, Common)}, "restored");
    // The hat gives 3 and one level of 0.5; the Common coat gives 0.5.
    EXPECT_FLOAT_EQ(m->TotalIncom(), 3.5f + 0.5f);
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::MainCharacterProductionSpeed), 2.0f);
    // Legendary opens the hat's third tier, which takes half off level-ups.
    EXPECT_FLOAT_EQ(m->GetCosmeticAttribute(Att::UpgradeItemDiscount), 0.5f);
    StageController* stage = Opened(again);
    ASSERT_NE(stage, nullptr);
    // The hat's 0.1 alone: a Common coat has no tier open.
    EXPECT_FLOAT_EQ(stage->mainCharacterSpeed, Walk(1.1f));
    // The level-up discount halves the product's upgrade price of 5 (truncated).
    again.Save().CurrentStage.Gold = 5;
    // Half of 5 is 2.5, cut to 2, which leaves 3 of the 5 gold.
    stage->UpgradeProduct(*stage->FindProductData(ProductType::HPPotion));
    EXPECT_EQ(again.Save().CurrentStage.Gold, 3);
}

// Only abilities some behaviour reads are presented as bonuses;
// the five that feed only unread attributes say "No bonus".
TEST(Cosmetics, OnlyAbilitiesThatTakeEffectReadAsBonuses) {
    using A = Quill::Whiskerdom::Utils::CosmeticAbilities;
    // Listed here by hand, so an ability that gains or loses its effect in the manager makes this
    // test fail until the list is changed with it.
    const std::set<A> inert = {A::IncreaseRevenue, A::IncreaseMainPerfectDishRate, A::IncreaseEmployeePerfectDishRate,
                               A::IncreaseExtremelyGenerousTipRate, A::IncreaseCasherCharge};
    // Goes through the abilities by number, so those outside the list are checked to take effect
    // as well.
    for (int32_t v = 0; v <= 15; ++v) {
        const A a = static_cast<A>(v);
        SCOPED_TRACE(v);
        EXPECT_EQ(CosmeticManager::AbilityTakesEffect(a), !inert.count(a));
        Quill::Whiskerdom::Config::CosmeticAbilityConfigData data;
        data.ability = a;
        data.description = "Something +{0}%";
        data.value = 0.08f;
        // The value is shown as a percentage, 0.08 as 8. For an ability without effect the whole
        // description is replaced, not just its number.
        EXPECT_EQ(Quill::Whiskerdom::UI::TierAbilityItemUI::Describe(data), inert.count(a) ? "No bonus" : "Something +8%");
    }
}
