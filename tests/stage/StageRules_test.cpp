/*
 * Checks single rules of the shop floor: customer limits, upgrade factors, order rolls, who gets
 * which task, slot searches, prices and tips. Every test starts a ShopWorld from a save text and
 * waits in Opened for the staff; after that it either calls a stage method directly or changes
 * factors, tables or positions and lets frames run. Some case tables build a new shop per case,
 * while others share one shop, so there the cases must reset what they change or run in the given
 * order. Stage, staff, customers and piles are raw pointers into the world and end with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "characters/CoinTipController.h"
#include "characters/Customer.h"
#include "characters/Employee.h"
#include "characters/EmployeeCooldown.h"
#include "core/GameUtilities.h"
#include "host/GreedyBot.h"
#include "progression/MerchandiseManager.h"
#include "stage/ShopFixture.h"
#include "stage/TaskObjInfo.h"

using Engine::Vec3;
using Quill::Whiskerdom::Config::StageUpgradeConfigData;
using Quill::Whiskerdom::Controller::Customer;
using Quill::Whiskerdom::Controller::Employee;
using Quill::Whiskerdom::Controller::ProductSlot;
using Quill::Whiskerdom::Controller::StageController;
using Quill::Whiskerdom::Utils::ProductType;
using Quill::Whiskerdom::Utils::ShopUpgradeType;
using Quill::Whiskerdom::Utils::TaskType;
using Quill::Whiskerdom::Controller::CoinTipController;
using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Manager::MerchandiseManager;
using Quill::Whiskerdom::Utils::GameUtilities;
using Quill::Whiskerdom::Utils::MerchandiseType;
using TestSupport::Opened;
using TestSupport::Owning;
using TestSupport::Product;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;

namespace {

constexpr ProductType HP = ProductType::HPPotion;
constexpr ProductType MP = ProductType::MPPotion;

// Both fixture products unlocked at level 1 (one open workstation each).
std::string TwoProducts(float hpTime = 2) { return Product(1, 1, 10, hpTime) + "," + Product(2, 1, 30, 3); }

// Waits for the first customer to appear (it is still walking to its slot).
Customer* FirstCustomer(ShopWorld& shop, StageController& stage) {
    // Null after 5 seconds without a customer, so callers must check the result.
    if (!shop.RunFor(5, [&] { return !stage.currentCustomers.empty(); })) return nullptr;
    return stage.currentCustomers.front();
}

// The fixture merchandise of tip rate (0.25) and tip amount (x1.5).
constexpr int kTipRate = 0, kTip = 4;

// The coin piles lying at customer slots.
std::vector<CoinTipController*> Piles(ShopWorld& shop, StageController& stage) {
    std::vector<CoinTipController*> out;
    // A pile counts only while it hangs directly under a customer slot's tip point, so piles
    // resting elsewhere in the world are left out.
    for (auto* pile : shop.world->FindObjectsOfType<CoinTipController>())
        for (const auto& slot : stage.customerSlots)
            if (pile->gameObject().Parent() == slot->tipPoint) out.push_back(pile);
    return out;
}

}  // namespace

TEST(StageRules, CustomersNeverOutnumberTheLimitAndAddCustomerOpensTheNextSlotGroup) {
    struct Case {
        const char* upgrades;
        int limit;
        size_t slots;
    };
    // Fixture upgrade 1 adds two customers: the two front slots no longer do.
    for (const Case& c : {Case{"", 1, 2}, Case{"1", 3, 4}}) {
        ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 2), c.upgrades));
        StageController* stage = Opened(shop);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->LimitCustomer(), c.limit) << c.upgrades;
        EXPECT_EQ(stage->customerSlots.size(), c.slots) << c.upgrades;
        size_t most = 0;
        // The predicate never holds, so this runs the full 40 seconds, or 2800 frames, and only
        // records the peak. The result of RunFor would be false and is ignored.
        shop.RunFor(40, [&] {
            most = std::max(most, stage->currentCustomers.size());
            return false;
        });
        // Equality checks two things at once: the limit is not exceeded, and it is really reached.
        // A shop that stays empty would fail too.
        EXPECT_EQ(most, static_cast<size_t>(c.limit)) << c.upgrades;
    }
}

TEST(StageRules, BoughtUpgradesAreReappliedOnLoadAndNeverOfferedAgain) {
    // The helper of upgrade 2 was bought but its box never tapped: the staff start brings it.
    ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 2), "2,1"));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // Upgrade 2 raises the staff limit to 2 and upgrade 1 raises the customer limit from 1 to 3.
    // The save lists them as 2,1, so loading must not depend on their order.
    EXPECT_EQ(stage->limitEmployee, 2);
    EXPECT_EQ(stage->LimitCustomer(), 3);
    EXPECT_EQ(stage->currentEmployees.size(), 2u);
    // The fixture stage offers nothing beyond these two upgrades, so with both bought the list has
    // to be empty.
    EXPECT_TRUE(stage->StageConfig().upgrades.empty());
}

TEST(StageRules, CostAndTimeFactorsMultiplyAndTruncate) {
    struct Up {
        ShopUpgradeType type;
        ProductType target;
        float value;
    };
    struct Case {
        std::vector<Up> bought;
        int64_t hpCost, mpCost;
        float hpTime;
    };
    // Two doublings of one product give 2 x 2 = 4 and leave the other at 1. Adding a doubling of
    // all products gives 8 and 2. Time factors multiply without truncation: 0.8 x 0.5 = 0.4.
    const Case cases[] = {
        {{{ShopUpgradeType::IncreaseProductCost, HP, 2}, {ShopUpgradeType::IncreaseProductCost, HP, 2}}, 4, 1, 1.0f},
        {{{ShopUpgradeType::IncreaseProductCost, HP, 2},
          {ShopUpgradeType::IncreaseProductCost, HP, 2},
          {ShopUpgradeType::IncreaseAllProductCost, ProductType::None, 2}},
         8, 2, 1.0f},
        {{{ShopUpgradeType::IncreaseProductCost, HP, 1.5f}}, 1, 1, 1.0f},  // 1.5 truncates to 1
        {{{ShopUpgradeType::ReduceProductTime, HP, 0.8f}, {ShopUpgradeType::ReduceProductTime, HP, 0.5f}}, 1, 1, 0.4f},
    };
    ShopWorld shop(SaveWith(1, 0, TwoProducts()));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    for (const Case& c : cases) {
        // This is the live list in the save data, not a copy, so clearing it here takes back the
        // purchases of the case before.
        auto& ids = shop.Save().CurrentStage.CurrentUpgradeIds;
        ids.clear();
        // Ids start again at 901 in each case. That works only if the load has taken the previous
        // case's bought upgrades out of the configuration, which the last check in the loop
        // confirms.
        int32_t id = 900;
        for (const Up& u : c.bought) {
            StageUpgradeConfigData data;
            data.id = ++id;
            data.upgradeType = u.type;
            data.productTarget = u.target;
            data.upgradeValue = u.value;
            // An upgrade needs both parts to take effect: its data in the configuration and its id
            // among the bought ones.
            stage->stageConfig->upgrades.push_back(data);
            ids.push_back(id);
        }
        // The load has to begin from neutral factors each time. If it multiplied onto the old
        // ones, the second case would give 4 x 8 = 32 instead of 8.
        stage->LoadStageUpgradeAttributes();
        EXPECT_EQ(stage->CostFactor(HP), c.hpCost) << c.bought.size();
        EXPECT_EQ(stage->CostFactor(MP), c.mpCost) << c.bought.size();
        EXPECT_FLOAT_EQ(stage->TimeFactor(HP), c.hpTime) << c.bought.size();
        // The price uses the truncated factor: with 1.5 bought it is worked out from 10 x 1, not
        // from 15.
        EXPECT_EQ(stage->UnitPrice(HP), Quill::Whiskerdom::Utils::GameUtilities::CalcRevenue(10.0 * c.hpCost));
        for (const auto& u : stage->StageConfig().upgrades) EXPECT_LE(u.id, 900) << "bought upgrade still offered";
    }
}

TEST(StageRules, OrdersFollowTheRateTables) {
    struct Case {
        const char* what;
        std::vector<int32_t> countRate, typeRate2;
        std::set<int32_t> counts;  // unit counts that may appear
        size_t minKinds, maxKinds;
    };
    // Each table entry is a threshold that a roll must exceed to add one more unit or one more
    // kind. So -1 lets every roll through, 100 lets none through, and three entries of -1 ask for
    // 1 + 3 = 4 kinds.
    const Case cases[] = {
        {"empty tables: one unit of one kind", {}, {}, {1}, 1, 1},
        {"every roll above -1: two units", {-1}, {}, {2}, 1, 1},
        {"no roll above 100: one unit", {100}, {}, {1}, 1, 1},
        // Four kinds asked of two products: the redraw stops once both are in.
        {"more kinds than products", {}, {-1, -1, -1}, {1}, 2, 2},
        // A one-entry table bounds the redraw at one kind: the second draw may repeat.
        {"redraw bounded by the table", {}, {-1}, {1}, 1, 2},
    };
    ShopWorld shop(SaveWith(1, 0, TwoProducts()));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    for (const Case& c : cases) {
        // The tables are overwritten in the running stage, and the following GetOrderProduct calls
        // must already follow them; no reload takes place.
        stage->stageConfig->orderCountRate = c.countRate;
        stage->stageConfig->orderTypeCountRate2 = c.typeRate2;
        std::set<size_t> kindsSeen;
        // One order shows only one outcome. Many draws are needed so that the last case meets both
        // a repeated kind and two different kinds.
        for (int i = 0; i < 200; ++i) {
            const auto order = stage->GetOrderProduct();
            kindsSeen.insert(order.size());
            for (const auto& [type, count] : order) {
                EXPECT_TRUE(type == HP || type == MP) << c.what;
                EXPECT_TRUE(c.counts.count(count)) << c.what << ": " << count;
            }
        }
        // The set is sorted, so its first and last entries are the fewest and the most kinds seen.
        // Both ends must be met exactly, not just stay within bounds.
        EXPECT_EQ(*kindsSeen.begin(), c.minKinds) << c.what;
        EXPECT_EQ(*kindsSeen.rbegin(), c.maxKinds) << c.what;
    }
}

TEST(StageRules, FirstOrderOfAnEmptyShopIsOneUnitOfTheFirstProduct) {
    // No product is unlocked in this save, yet a customer's order must not come out empty, or
    // there would be nothing to serve.
    ShopWorld shop(SaveWith(1, 2, ""));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    const auto order = stage->GetOrderProduct();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].first, HP);
    EXPECT_EQ(order[0].second, 1);
}

TEST(StageRules, TheNearestFreeEmployeeIsOfferedTheOrderFirst) {
    // Squared distances to the customer: the main character's, the helper's.
    struct Case {
        float mainDistance, helperDistance;
        bool mainTakesIt;
    };
    for (const Case& c : {Case{2, 1, false}, Case{1, 2, true}}) {
        // Upgrade 2 brings the helper, which makes two members of staff who can compete for the
        // order.
        ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 2), "2"));
        StageController* stage = Opened(shop);
        ASSERT_NE(stage, nullptr);
        Customer* customer = FirstCustomer(shop, *stage);
        ASSERT_NE(customer, nullptr);
        ASSERT_EQ(stage->currentEmployees.size(), 2u);
        // The main character comes first in the list and the helper after it; the expected taker
        // below depends on that order.
        Employee* main = stage->currentEmployees[0];
        Employee* helper = stage->currentEmployees[1];
        ASSERT_TRUE(main->IsFree() && helper->IsFree());
        // The customer is still walking, so its position holds only for this frame. No frame may
        // run between placing the staff and CallStaff, or the distances would change.
        const Vec3 at = customer->transform().Position();
        main->transform().SetPosition(at + Vec3{c.mainDistance, 0, 0});
        helper->transform().SetPosition(at + Vec3{0, c.helperDistance, 0});
        auto task = std::make_shared<TaskInfo>(customer, TaskType::OrderTask);
        // The task has to be handed over within this call, since the checks follow without running
        // a frame. In the first case the helper stands 1 away and the main character 2, so the
        // helper gets it.
        stage->CallStaff(task);
        Employee* taker = c.mainTakesIt ? main : helper;
        Employee* other = c.mainTakesIt ? helper : main;
        EXPECT_EQ(taker->MainTask(), task);
        EXPECT_TRUE(other->IsFree());
        // A task that was accepted straight away must not be queued as well, or a second employee
        // could pick it up later.
        EXPECT_TRUE(stage->_ListOrderTask.empty());
    }
}

TEST(StageRules, WithCashersOnlyACasherAcceptsAnOrder) {
    ShopWorld shop(SaveWith(5, 0, Product(1, 1, 10, 2)));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    Customer* customer = FirstCustomer(shop, *stage);
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(stage->currentChefs.size(), 1u);
    ASSERT_EQ(stage->currentCashers.size(), 1u);
    Employee* chef = stage->currentChefs[0];
    Employee* casher = stage->currentCashers[0];
    ASSERT_TRUE(chef->IsFree() && casher->IsFree());

    struct Case {
        std::vector<Employee*> offered;
        bool accepted;
    };
    // Both cases share one shop, so their order matters: the refusal leaves the casher free, while
    // the second case leaves it busy.
    for (const Case& c : {Case{{chef}, false}, Case{{chef, casher}, true}}) {
        auto task = std::make_shared<TaskInfo>(customer, TaskType::OrderTask);
        // Starts at -1 so that a callback that was not called differs from a refusal (0) and an
        // acceptance (1).
        int answer = -1;
        // The answer is read right after the start, so the routine must reach its callback before
        // its first wait. The chef stands first in the second list and still has to be passed
        // over.
        stage->StartRoutine(stage->CheckFreeEmployee(c.offered, task, [&](bool ok) { answer = ok; }));
        EXPECT_EQ(answer, c.accepted ? 1 : 0) << c.offered.size();
        EXPECT_TRUE(chef->IsFree()) << "a chef never takes orders while cashers exist";
        EXPECT_EQ(casher->MainTask() == task, c.accepted);
    }
}

TEST(StageRules, WorkstationSearchPrefersProductsInConfigurationOrder) {
    struct Case {
        bool reversed;
        ProductType picked;
    };
    for (const Case& c : {Case{false, HP}, Case{true, MP}}) {
        ShopWorld shop(SaveWith(1, 0, TwoProducts()));
        StageController* stage = Opened(shop);
        ASSERT_NE(stage, nullptr);
        // Only the configuration order changes between the cases; the queue below is filled the
        // same way in both.
        if (c.reversed) std::reverse(stage->stageConfig->products.begin(), stage->stageConfig->products.end());
        // Both products need a free workstation, otherwise the search would have just one possible
        // answer and prove nothing about preference.
        ASSERT_NE(stage->GetEmptyProductSlot(HP), nullptr);
        ASSERT_NE(stage->GetEmptyProductSlot(MP), nullptr);
        // The MP task is the older one.
        stage->_ListObjTask.clear();
        // The first case is the telling one: going by age would give MP, going by configuration
        // gives HP. In the second case both lead to MP, which rules out a fixed preference for HP.
        stage->_ListObjTask.push_back(std::make_shared<TaskObjInfo>(nullptr, std::make_shared<OrderData>(1, 1, MP)));
        stage->_ListObjTask.push_back(std::make_shared<TaskObjInfo>(nullptr, std::make_shared<OrderData>(2, 1, HP)));
        ProductType found = ProductType::None;
        ProductType slotType = ProductType::None;
        stage->CheckEmptySlot([&](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
            if (task) found = task->_ProductType;
            if (slot) slotType = slot->productType;
        });
        EXPECT_EQ(found, c.picked);
        EXPECT_EQ(slotType, c.picked);
        EXPECT_EQ(stage->_ListObjTask.size(), 2u) << "the search only reports";
    }
}

TEST(StageRules, ProductionTimeIsTheProductTimeTimesItsFactor) {
    ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 4)));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // Has to be set before the employee starts producing, since the check reads the duration of
    // the running cooldown.
    stage->ProductionTimeFactor[HP] = 0.5f;
    Employee* main = stage->currentEmployees.at(0);
    // The predicate below dereferences this on each call, so a missing control must stop the test
    // here.
    ASSERT_NE(main->cooldownControl, nullptr);
    // The first cooldown is the one-second order; the next is the production.
    ASSERT_TRUE(shop.RunFor(60, [&] { return main->orderMaking && main->cooldownControl->Running(); }));
    // The product time of 4 seconds in the save times the factor 0.5 gives 2 seconds.
    EXPECT_FLOAT_EQ(main->cooldownControl->duration, 2.0f);
}

TEST(StageRules, ProducersPickTheNearestFreeDeliverySlot) {
    struct Case {
        bool firstTaken;
        int nearTo;  // the slot whose take point the chef stands on
        int expected;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{false, 1, 1}, Case{true, 0, 1}}) {
        ShopWorld shop(SaveWith(5, 0, Product(1, 1, 10, 2)));
        StageController* stage = Opened(shop);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->deliverySlots.size(), 2u);
        Employee* chef = stage->currentChefs.at(0);
        // Marks the slot as reserved by hand, without a real product on it, to push the chef to
        // the other one.
        stage->deliverySlots[0]->_BeEmpty = !c.firstTaken;
        stage->deliverySlots[1]->_BeEmpty = true;
        // Standing exactly on the take point makes the distance to that slot zero, so nearness
        // alone can pick only this one.
        chef->transform().SetPosition(stage->deliverySlots[c.nearTo]->takePoint->transform().Position());
        // The slot must be reserved inside this call, before the chef has walked anywhere.
        // Otherwise a second producer could choose the same slot in the meantime.
        stage->DeliveryProduct(std::make_shared<OrderData>(7, 1, HP), chef, nullptr);
        EXPECT_FALSE(stage->deliverySlots[c.expected]->_BeEmpty);
        const int other = 1 - c.expected;
        // The slot that was not chosen must keep its state. In the third case slot 0 was taken
        // before and stays taken; in the other two cases the remaining slot stays empty.
        EXPECT_EQ(stage->deliverySlots[other]->_BeEmpty, !(c.firstTaken && other == 0));
    }
}

TEST(StageRules, EverySaleEarnsItsPriceAndNoTipWithoutTipMerchandise) {
    // Tip rate 0: no roll of 0 to 99 is below it, so no pile ever holds a coin.
    ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 1), "1"));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // Waits for four units or more, so the gold check below covers repeated sales and not just the
    // first one.
    ASSERT_TRUE(shop.RunFor(240, [&] { return stage->GetStats().unitsSold >= 4; }));
    EXPECT_EQ(stage->GetStats().tipsPaid, 0);
    for (auto* pile : shop.world->FindObjectsOfType<Quill::Whiskerdom::Controller::CoinTipController>())
        EXPECT_EQ(pile->TipTotal(), 0) << pile->gameObject().Path();
    // Compared with the units actually sold, which may be more than four when the wait ends. Four
    // units would make 40 gold, and any tip on top would break the equality.
    EXPECT_EQ(shop.Save().CurrentStage.Gold, 10.0 * static_cast<double>(stage->GetStats().unitsSold));
}

TEST(StageRules, ATipIsPaidBelowTheTipRateFromTheBarePrice) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> owned;
        int paying;  // rolls 0 to paying - 1 tip
        int64_t tip;
    };
    // A rate of 0.25 means that rolls 0 to 24 pay and 25 no longer does. The bare price of 10 is
    // the tip, and the x1.5 merchandise makes it 15.
    const Case cases[] = {
        {"no tip merchandise", {}, 0, 0},
        {"tip rate 0.25", {{kTipRate, 1}}, 25, 10},
        {"tip rate 0.25, tips x1.5", {{kTipRate, 1}, {kTip, 1}}, 25, 15},
    };
    for (const Case& c : cases) {
        ShopWorld shop(Owning(SaveWith(1, 0, Product(1, 1, 10, 2)), 0, c.owned));
        StageController* stage = Opened(shop);
        ASSERT_NE(stage, nullptr);
        // The sale itself earns the shop's price; the tip ignores it.
        stage->ProductCostFactor[HP] = 3;
        // The cost factor of 3 must show up here, in the price of the sale, while the tips below
        // are still worked out from 10.
        EXPECT_EQ(stage->UnitPrice(HP), GameUtilities::CalcRevenue(30.0)) << c.what;
        // TipFor takes the roll as an argument, so all 100 rolls can be tried without any chance
        // involved.
        for (int roll = 0; roll < 100; ++roll) EXPECT_EQ(stage->TipFor(HP, roll), roll < c.paying ? c.tip : 0) << c.what << ", roll " << roll;
    }
}

TEST(StageRules, TipsPileUpAtTheirSlotUntilATapTurnsThemIntoGold) {
    // Three customers, two slots: sales come back to a slot that has a pile.
    ShopWorld shop(Owning(SaveWith(1, 0, Product(1, 1, 10, 1), "1"), 0, {{kTipRate, 1}, {kTip, 1}}));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // This is added to the 0.25 of the owned merchandise: 0.25 + 0.75 = 1.
    MerchandiseManager::Instance()->UpdateAttribute(MerchandiseType::IncreaseTipRate, 0.75f);  // every roll pays
    // Makes a sale (worked out from 30) differ from a tip (15), so gold from one cannot pass for
    // the other.
    stage->ProductCostFactor[HP] = 3;
    CoinTipController* grown = nullptr;
    ASSERT_TRUE(shop.RunFor(240, [&] {
        // One tip is 15, so 30 in a single pile means that a second tip joined the first one
        // instead of starting a new pile.
        for (auto* pile : Piles(shop, *stage))
            if (pile->TipTotal() >= 30) grown = pile;
        return grown != nullptr;
    }));
    const auto& stats = stage->GetStats();
    // With every roll paying, the number of tips equals the number of units, and the sum below is
    // 15 for each of them.
    EXPECT_EQ(stats.tipsPaid, stats.unitsSold);
    int64_t total = 0;
    for (auto* pile : Piles(shop, *stage)) total += pile->TipTotal();
    EXPECT_EQ(total, 15 * stats.unitsSold);
    // The tip point has one child even without a pile, as the count of 1 after the tap shows, so
    // two children mean one pile.
    for (const auto& slot : stage->customerSlots) EXPECT_LE(slot->tipPoint->ChildCount(), 2u) << "one pile a slot";
    // Tips still lying on the floor are not gold yet, so the save holds the revenue of the sales
    // alone.
    EXPECT_EQ(shop.Save().CurrentStage.Gold, GameUtilities::CalcRevenue(30.0) * static_cast<double>(stats.unitsSold));

    const double before = shop.Save().CurrentStage.Gold;
    const int64_t amount = grown->TipTotal();
    // Amount, parent and position are all read before the tap, because the tap sends the pile back
    // to its pool and away from this tip point.
    Engine::GameObject* tipPoint = grown->gameObject().Parent();
    const Vec3 at = grown->transform().Position();
    // The tap goes through the game's own entry point with the pile's x and y, so it also has to
    // find the pile at that place.
    GameManager::Instance()->TapAt({at.x, at.y});
    EXPECT_EQ(shop.Save().CurrentStage.Gold, before + static_cast<double>(amount));
    EXPECT_FALSE(grown->gameObject().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(tipPoint->ChildCount(), 1u);
}

TEST(StageRules, TheGreedyBotCollectsTipCoins) {
    // Nothing left to buy, and no customer comes: only the coin can move the gold.
    ShopWorld shop(SaveWith(1, 0, Product(1, 1, 10, 2, 1e9) + "," + Product(2, 1, 30, 3, 1e9), "1,2"));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    // Stops new customers as soon as the staff is there, so no sale can add to the gold.
    stage->canSpawn = false;
    CoinTipController* pile = stage->AddTip(stage->customerSlots[0]->tipPoint, 15, nullptr);
    ASSERT_NE(pile, nullptr);
    Host::GreedyBot bot(*shop.world);
    // The bot acts only when ticked, so the predicate drives it and then looks whether the pile
    // has been put away.
    ASSERT_TRUE(shop.RunFor(3, [&] {
        bot.Tick();
        return !pile->gameObject().ActiveSelf();
    }));
    // The save began with 0 gold and both products cost far too much to upgrade, so exactly the 15
    // of the pile must be there.
    EXPECT_EQ(shop.Save().CurrentStage.Gold, 15.0);
}

TEST(StageRules, StaffArrivingAtARestPointTakeWorkQueuedOnTheWay) {
    ShopWorld shop(SaveWith(5, 0, Product(1, 1, 10, 2)));
    StageController* stage = Opened(shop);
    ASSERT_NE(stage, nullptr);
    stage->canSpawn = false;
    Employee* chef = stage->currentChefs.at(0);
    ASSERT_TRUE(chef->IsFree());
    // Walking to the rest point counts as Work, which the next check pins down: on the way the
    // chef is not free, and new orders pass it by.
    chef->GoToRestPoint(stage->_RestPoint, nullptr);
    ASSERT_EQ(chef->CharacterState, Quill::Whiskerdom::Utils::CharacterState::Work);
    // Queued on the way, the unit is offered to nobody: offers go to idle staff.
    stage->AddOrder(99, HP, nullptr);
    // With no customers coming, nothing else would wake the chef later. It has to look through the
    // queue itself on arrival, or the unit would stay there.
    EXPECT_TRUE(shop.RunFor(20, [&] { return chef->orderMaking != nullptr; }));
}
