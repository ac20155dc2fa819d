#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters/CargoCustomer.h"
#include "characters/Employee.h"
#include "core/Constants.h"
#include "core/ObjectPoolManager.h"
#include "navigation/MovementOnPath.h"
#include "navigation/PathNode.h"
#include "stage/PointRoadController.h"
#include "stage/Stage6Controller.h"
#include "support/RunCommand.h"
#include "support/ShippedGame.h"

using Quill::Whiskerdom::Controller::CargoCustomer;
using Quill::Whiskerdom::Controller::Employee;
using Quill::Whiskerdom::Controller::PointRoadController;
using Quill::Whiskerdom::Utils::CharacterState;
using Quill::Whiskerdom::Utils::CharacterType;
using Quill::Whiskerdom::Utils::ProductType;
using Quill::Whiskerdom::Utils::TaskType;
using TestSupport::Folder;
using TestSupport::ShippedGame;

namespace {

// The shipped cargo docks with the first product bought; upgrades as listed
// (601, 604, 611: three more customers; 602, 609: two more chefs; 606: a second casher).
Folder CargoSave(const std::string& name, const std::string& upgrades) {
    Folder f{TestSupport::FreshTempDir(name)};
    std::ofstream(f.dir / "data.json")
        << R"({"StageId":6,"TutorialStep":5000,"LastTime":1767225600,"CurrentStage":{"Gold":0,"CurrentProducts":[)"
        << R"({"ProductType":23,"ProductLevel":1,"ProductCost":10,"ProductTime":1.5,"ProductUpgradeCost":5,"upgradeCost":5}],)"
        << R"("CurrentUpgradeIds":[)" << upgrades << "]}}";
    return f;
}

Stage6Controller* Cargo(ShippedGame& game) { return dynamic_cast<Stage6Controller*>(game.Stage()); }

float Distance(const Engine::Component* a, const Engine::Component* b) {
    return Engine::Vec3::Distance(a->transform().Position(), b->transform().Position());
}

int QueueIndex(Stage6Controller* stage, CargoCustomer* cargo) {
    for (size_t i = 0; i < stage->_QueuePointList.size(); ++i)
        if (stage->_QueuePointList[i]->CurrentCargo() == cargo) return static_cast<int>(i);
    return -1;
}

// Customers in the order they are served: the current one, then the queued orders.
std::vector<CargoCustomer*> ServingOrder(Stage6Controller* stage) {
    std::vector<CargoCustomer*> out;
    if (CargoCustomer* head = stage->CurrentCargo()) out.push_back(head);
    for (const auto& order : stage->_QueueOrder)
        if (order->MainCargo()) out.push_back(order->MainCargo());
    return out;
}

}  // namespace

// A busy afternoon at the docks, watched frame by frame: every rule of the
// one-order-at-a-time shop holds at every moment, not just at the end.
TEST(CargoStage, ServesWholeOrdersOneAtATimeFromASingleFileQueue) {
    Folder f = CargoSave("cargo-day", "601,604,611,602,609,606");
    ShippedGame game(f.dir);
    Stage6Controller* stage = Cargo(game);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->limitCustomer, 4);
    game.Run(3);
    ASSERT_TRUE(stage->canSpawn);

    // Until the first order is taken one cat at most is on its way, whatever the timer does.
    auto* first = stage->currentCustomers.empty() ? nullptr : dynamic_cast<CargoCustomer*>(stage->currentCustomers.front());
    ASSERT_TRUE(game.W().RunUntil(70 * 60, [&] {
        if (first && first->_HaveOrder) return true;
        EXPECT_LE(stage->currentCustomers.size(), 1u);
        if (!first && !stage->currentCustomers.empty()) first = dynamic_cast<CargoCustomer*>(stage->currentCustomers.front());
        return false;
    }));
    // The whole order was placed at the window, and the cat queues at the head.
    EXPECT_LT(Engine::Vec3::Distance(first->transform().Position(), stage->_CustomerOrderPoint->transform().Position()), 0.05f);
    EXPECT_EQ(stage->CurrentCargo(), first);
    EXPECT_EQ(QueueIndex(stage, first), 0);
    int units = 0;
    for (const auto& [type, count] : first->ProductOrders()) units += count;
    EXPECT_EQ(static_cast<int>(stage->_CurrentOrder->_ListOrderData.size()) +
                  static_cast<int>(std::count_if(stage->currentChefs.begin(), stage->currentChefs.end(), [](Employee* e) { return e->MainTask() != nullptr; })),
              units);

    std::set<CargoCustomer*> movedUp;
    std::map<CargoCustomer*, int> lastPlace;
    int64_t served = 0, sold = 0;
    bool checkedNext = false;
    const auto& counters = stage->customerSlots;
    std::vector<CargoCustomer*> before = ServingOrder(stage);
    ASSERT_TRUE(game.W().RunUntil(70 * 600, [&] {
        // Production only ever serves the customer at the head of the line.
        for (Employee* chef : stage->currentChefs)
            if (chef->orderMaking) {
                EXPECT_EQ(chef->orderMaking->customerId, stage->CurrentCargo() ? stage->CurrentCargo()->CustomerId() : -1);
            }
        // No unit goes missing: each one the head customer still wants is waiting,
        // being made, on its way to a hatch, waiting there, or carried to the counter.
        if (CargoCustomer* head = stage->CurrentCargo()) {
            int wanted = 0, accounted = static_cast<int>(stage->_CurrentOrder->_ListOrderData.size() + stage->_ListDeliveryTask.size());
            for (const auto& [type, count] : head->ProductOrders()) wanted += count;
            for (Employee* chef : stage->currentChefs)
                if (chef->MainTask() && chef->MainTask()->_TaskType == TaskType::ObjTask) ++accounted;
            for (Employee* casher : stage->currentCashers)
                if (casher->MainTask() ? casher->MainTask()->_TaskType == TaskType::DeliveryTask : casher->CharacterState == CharacterState::Delivery)
                    ++accounted;
            EXPECT_EQ(wanted, accounted) << "customer " << head->CustomerId();
            if (wanted != accounted) return true;
        }
        // Each sale is paid by a casher standing at a counter place.
        if (stage->GetStats().unitsSold > sold) {
            sold = stage->GetStats().unitsSold;
            const bool atCounter = std::any_of(stage->currentCashers.begin(), stage->currentCashers.end(), [&](Employee* c) {
                return std::any_of(counters.begin(), counters.end(), [&](const auto& s) {
                    return Engine::Vec3::Distance(c->transform().Position(), s->employeePoint->transform().Position()) < 0.05f;
                });
            });
            EXPECT_TRUE(atCounter) << "sale " << sold;
        }
        // A paid-up customer hands the shop to the next order in line.
        if (stage->GetStats().customersServed > served) {
            served = stage->GetStats().customersServed;
            if (before.size() > 1) {
                EXPECT_EQ(stage->CurrentCargo(), before[1]);
                checkedNext = true;
            }
        }
        // Single file: places in line follow the serving order, and nobody shares one.
        std::vector<int> places;
        for (CargoCustomer* c : ServingOrder(stage)) {
            const int at = QueueIndex(stage, c);
            if (at < 0) continue;
            EXPECT_EQ(c->CurrentQueueSlot(), stage->_QueuePointList[static_cast<size_t>(at)]);
            if (!places.empty()) {
                EXPECT_GT(at, places.back());
            }
            places.push_back(at);
            if (lastPlace.count(c) && at < lastPlace[c]) movedUp.insert(c);
            lastPlace[c] = at;
        }
        before = ServingOrder(stage);
        return served >= 6 && checkedNext && !movedUp.empty();
    })) << "served " << served << ", moved up " << movedUp.size();
    EXPECT_EQ(stage->GetStats().unitsDeliveredByCashers, stage->GetStats().unitsSold);
    EXPECT_EQ(game.W().GetLog().Count("Character: "), 0u);
}

// The line moves up front first, a quarter second apart; a cat that joins
// while it moves goes to the back; and two move-ups at once push nobody out.
TEST(CargoStage, TheLineMovesUpOnePlaceAtATime) {
    Folder f = CargoSave("cargo-line", "601,604,611,614");
    ShippedGame game(f.dir);
    Stage6Controller* stage = Cargo(game);
    ASSERT_NE(stage, nullptr);
    game.Run(3);
    // No one comes in by themselves; the test brings its own cats, from the street.
    stage->canSpawn = false;
    stage->_AllowSpawnCustomer = false;
    auto* pools = Quill::Whiskerdom::Manager::ObjectPoolManager::Instance();
    for (auto* c : stage->currentCustomers) pools->ReturnObject(&c->gameObject(), "CargoCustomer");
    stage->currentCustomers.clear();
    std::vector<CargoCustomer*> cats;
    for (int i = 0; i < 4; ++i) {
        auto* obj = pools->GetObjectFromPool(Quill::Whiskerdom::Utils::Constants::CARGOCUSTOMER_POOL_NAME);
        cats.push_back(obj->GetComponent<CargoCustomer>());
        cats.back()->SetPathFindingSystem(stage->_CustomerPath);
        obj->transform().SetPosition(stage->customerEnterPoint.front()->transform().Position());
    }
    game.Run(0.1f);
    auto& q = stage->_QueuePointList;
    for (int i = 0; i < 3; ++i) stage->SetCargoToWaitingQueue(cats[i]);
    ASSERT_EQ(q[0]->CurrentCargo(), cats[0]);
    ASSERT_EQ(q[2]->CurrentCargo(), cats[2]);

    cats[0]->EmptySlot();
    stage->StartRoutine(stage->UpdateWaitingQueue());
    // Joins during the move-up: behind the last cat, not in the gap at the front.
    stage->SetCargoToWaitingQueue(cats[3]);
    EXPECT_EQ(QueueIndex(stage, cats[3]), 3);
    game.W().RunFrames(static_cast<int>(0.5f * 70) - 2);
    EXPECT_EQ(q[0]->CurrentCargo(), nullptr);
    game.W().RunFrames(4);
    EXPECT_EQ(q[0]->CurrentCargo(), cats[1]);
    EXPECT_EQ(q[1]->CurrentCargo(), nullptr);
    EXPECT_EQ(q[2]->CurrentCargo(), cats[2]);
    // A second move-up starts while the first is still going.
    stage->StartRoutine(stage->UpdateWaitingQueue());
    game.W().RunFrames(static_cast<int>(0.25f * 70));
    EXPECT_EQ(q[1]->CurrentCargo(), cats[2]);
    game.Run(60);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(q[i]->CurrentCargo(), cats[i + 1]) << "place " << i;
    EXPECT_EQ(q[3]->CurrentCargo(), nullptr);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(cats[i]->CurrentQueueSlot(), q[static_cast<size_t>(i - 1)]);
        EXPECT_LT(Distance(cats[i], q[static_cast<size_t>(i - 1)]), 0.05f) << "cat " << i << " walked to its place";
    }
}

// Orders: repeats of a product add up; with nothing unlocked the first product is ordered.
TEST(CargoStage, ARepeatedProductAddsItsUnits) {
    Folder f = CargoSave("cargo-order", "");
    ShippedGame game(f.dir);
    Stage6Controller* stage = Cargo(game);
    ASSERT_NE(stage, nullptr);
    // Three draws of one unit each, and only one product to draw.
    stage->stageConfig->orderTypeCountRate1 = {-1, -1};
    stage->stageConfig->orderCountRate = {};
    EXPECT_EQ(stage->GetOrderProduct(), (Stage6Controller::Orders{{ProductType::LuMpPotion, 3}}));
    // The other stages keep the last draw's count.
    EXPECT_EQ(stage->StageController::GetOrderProduct(), (Stage6Controller::Orders{{ProductType::LuMpPotion, 1}}));
    game.Save().CurrentStage.CurrentProducts.clear();
    EXPECT_EQ(stage->GetOrderProduct(), (Stage6Controller::Orders{{ProductType::LuMpPotion, 1}}));
}

// With every hatch full a finished product is not put down on top of another:
// the producer holds it until a casher clears a hatch, then brings it there.
TEST(CargoStage, AProducerWaitsForAFreeHatch) {
    Folder f = CargoSave("cargo-hatch", "");
    ShippedGame game(f.dir);
    Stage6Controller* stage = Cargo(game);
    ASSERT_NE(stage, nullptr);
    game.Run(3);
    stage->canSpawn = false;
    Employee* producer = stage->currentChefs.front();
    ASSERT_EQ(producer->CharacterType, CharacterType::MainCharacter);
    for (auto& slot : stage->deliverySlots) slot->_BeEmpty = false;
    auto* pools = Quill::Whiskerdom::Manager::ObjectPoolManager::Instance();
    Engine::GameObject* product = pools->GetObjectFromPool(Quill::Whiskerdom::Utils::Constants::PRODUCT_POOL_NAME, &producer->gameObject());
    auto order = std::make_shared<OrderData>(1, ProductType::LuMpPotion);
    stage->DeliveryProduct(order, producer, product);
    game.Run(1);
    auto* walk = producer->GetComponent<MovementOnPath>();
    for (auto& slot : stage->deliverySlots) EXPECT_NE(walk->EndPath(), slot->takePoint->GetComponent<PathNode>());

    auto& freed = stage->deliverySlots.back();
    freed->_BeEmpty = true;
    game.W().RunFrames(2);
    EXPECT_FALSE(freed->_BeEmpty);
    ASSERT_TRUE(game.W().RunUntil(70 * 30, [&] { return product->Parent() == freed->productPoint; }));
    EXPECT_TRUE(producer->IsFree());
}
