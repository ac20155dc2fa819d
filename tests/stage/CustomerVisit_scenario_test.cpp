/*
 * Plays customer visits from start to sale and checks who staffs the stage, how gold and sale
 * counts move, and what lands in the save file. Each test builds a ShopWorld from a save text,
 * takes its stage, then steps frames with RunFor until a condition holds or time runs out. The
 * checks after a RunFor describe the shop at the moment it stopped, so moving one across a wait
 * changes what it proves. The stage is a raw pointer into that world and must not be used once the
 * shop is gone.
 */
#include <gtest/gtest.h>

#include "characters/Customer.h"
#include "characters/Employee.h"
#include "characters/ProductController.h"
#include "stage/ShopFixture.h"

using Quill::Whiskerdom::Controller::StageController;
using Quill::Whiskerdom::Utils::CharacterType;
using TestSupport::Product;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;

TEST(CustomerVisit, MainCharacterServesTheFirstCustomerOnStageOne) {
    ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 2)));
    StageController* stage = shop.Stage();
    ASSERT_NE(stage, nullptr);
    auto& log = shop.world->GetLog();
    ASSERT_TRUE(shop.RunFor(1, [&] { return log.Contains("Customer map Complete"); }));
    EXPECT_TRUE(log.Contains("Employes map Complete"));
    EXPECT_FALSE(log.Contains("Casher map Complete"));
    // Must be read before the next wait: it shows that finished maps alone do not let customers
    // in.
    EXPECT_FALSE(stage->canSpawn);
    // The staff comes two seconds after the maps.
    ASSERT_TRUE(shop.RunFor(2.5f, [&] { return stage->canSpawn; }));
    ASSERT_EQ(stage->currentEmployees.size(), 1u);
    EXPECT_EQ(stage->currentEmployees[0]->CharacterType, CharacterType::MainCharacter);

    ASSERT_TRUE(shop.RunFor(60, [&] { return stage->GetStats().customersServed >= 1; }));
    // The save starts with 0 gold and its one product costs 10, so a single unit sold gives
    // exactly 10.0.
    EXPECT_EQ(shop.Save().CurrentStage.Gold, 10.0);
    EXPECT_EQ(stage->GetStats().unitsSold, 1);
    EXPECT_TRUE(stage->orderList.empty());
    // The saved file holds the sale.
    auto saved = Quill::Whiskerdom::Data::GameData::FromJsonText(TestSupport::SavedText(shop.dir));
    EXPECT_EQ(saved.CurrentStage.Gold, 10.0);
    EXPECT_EQ(log.Count("Character: "), 0u);
}

TEST(CustomerVisit, CashersTakeOrdersAndDeliverFromTheCounterOnStageFive) {
    ShopWorld shop(SaveWith(5, 0, Product(1, 1, 10, 2)));
    StageController* stage = shop.Stage();
    ASSERT_NE(stage, nullptr);
    auto& log = shop.world->GetLog();
    ASSERT_TRUE(shop.RunFor(4, [&] { return stage->canSpawn; }));
    EXPECT_TRUE(log.Contains("Casher map Complete"));
    // The main character takes the chef place; one casher comes.
    EXPECT_EQ(stage->currentChefs.size(), 1u);
    EXPECT_EQ(stage->currentCashers.size(), 1u);
    EXPECT_TRUE(stage->currentEmployees.empty());

    ASSERT_TRUE(shop.RunFor(90, [&] { return stage->GetStats().customersServed >= 1; }));
    EXPECT_EQ(shop.Save().CurrentStage.Gold, 10.0);
    // DeliveryProduct clears this flag when it reserves a slot. After the sale both reservations
    // must be released, or later products would find fewer free slots.
    for (auto& slot : stage->deliverySlots) EXPECT_TRUE(slot->_BeEmpty);
}

// Stage 7: the cashers brew the lucky potion and carry it straight to the
// customer; the other product goes from the main character through a
// delivery slot; and no casher ever lies down at a rest point.
TEST(CustomerVisit, OnStageSevenCashersBrewTheLuckyPotionAndTheRestPassesTheHatch) {
    using Quill::Whiskerdom::Controller::Employee;
    using Quill::Whiskerdom::Controller::ProductController;
    using Quill::Whiskerdom::Utils::ProductType;
    ShopWorld shop(SaveWith(7, 0, Product(22, 1, 10, 2) + "," + Product(1, 1, 10, 2), "1"));
    StageController* stage = shop.Stage();
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(stage->_RestPointCasher.empty());
    bool casherBrewed = false, mainMadeOther = false, otherOnHatch = false;
    std::string fault;
    // RunFor calls this as its predicate, so it watches the shop while it runs. The flags are
    // latched with |= because a worker stands at a slot only for a while.
    auto look = [&] {
        for (const auto& slot : stage->productSlots)
            if (Employee* worker = slot->Worker()) {
                const bool byCasher = worker->CharacterType == CharacterType::Casher;
                if (slot->productType == ProductType::LuHpPotion) {
                    casherBrewed |= byCasher;
                    if (!byCasher) fault = "a producer took the lucky potion";
                } else {
                    mainMadeOther |= worker->CharacterType == CharacterType::MainCharacter;
                    if (byCasher) fault = "a casher made another product";
                }
            }
        // Only active children count, so an inactive product object left under the point is not
        // taken for goods on display.
        for (const auto& slot : stage->deliverySlots)
            for (size_t i = 0; i < slot->productPoint->ChildCount(); ++i)
                if (auto* product = slot->productPoint->Child(i)->GetComponent<ProductController>();
                    product && slot->productPoint->Child(i)->ActiveSelf()) {
                    if (product->_Type == ProductType::LuHpPotion) fault = "the lucky potion went through a delivery slot";
                    else otherOnHatch = true;
                }
        for (Employee* casher : stage->currentCashers)
            if (casher->_CurrentRestPoint) fault = "a casher went to a rest point";
        // A fault also returns true. That ends the run at once and lets the later check print the
        // fault text, instead of waiting out 300 seconds and failing as a timeout.
        return !fault.empty() || (stage->GetStats().unitsSold >= 5 && casherBrewed && mainMadeOther && otherOnHatch);
    };
    ASSERT_TRUE(shop.RunFor(300, look)) << "sold " << stage->GetStats().unitsSold << ", casher brewed " << casherBrewed
                                         << ", main made the other " << mainMadeOther << ", seen on a hatch " << otherOnHatch;
    EXPECT_EQ(fault, "");
    // Holds for both routes: potions the cashers brew themselves and goods they fetch from a
    // delivery slot.
    EXPECT_EQ(stage->GetStats().unitsDeliveredByCashers, stage->GetStats().unitsSold);
    EXPECT_EQ(shop.world->GetLog().Count("Character: "), 0u);
}
