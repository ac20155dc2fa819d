// The stage where cashers brew the lucky potion themselves: who may make
// what, and what an idle member of staff does there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/AddBoxController.h"
#include "characters/Employee.h"
#include "stage/DeliveryOrderData.h"
#include "stage/ShopFixture.h"
#include "stage/Stage7Controller.h"
#include "stage/TaskDeliveryInfo.h"
#include "stage/TaskObjInfo.h"

using Quill::Whiskerdom::Controller::Employee;
using Quill::Whiskerdom::Controller::ProductSlot;
using Quill::Whiskerdom::Controller::Stage7Controller;
using Quill::Whiskerdom::Utils::CharacterState;
using Quill::Whiskerdom::Utils::CharacterType;
using Quill::Whiskerdom::Utils::OrderState;
using Quill::Whiskerdom::Utils::ProductType;
using Quill::Whiskerdom::Utils::TaskType;
using TestSupport::Product;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;

namespace {

constexpr ProductType LU = ProductType::LuHpPotion;
constexpr ProductType HP = ProductType::HPPotion;

// The fixture stage 7 with both its products unlocked (one workstation each),
// its staff there (the main character in the chef place, one casher) and no
// customers coming, so only the test hands out work.
struct Stage7 {
    // The three pointers below reach into this world, so they are valid only as long as this
    // object lives.
    ShopWorld shop;
    Stage7Controller* stage = nullptr;
    Employee* main = nullptr;
    Employee* casher = nullptr;

    explicit Stage7(const std::string& save = SaveWith(7, 0, Product(22, 1, 10, 2) + "," + Product(1, 1, 10, 2))) : shop(save) {
        // The cast gives null both when there is no stage and when the stage runs another
        // controller class; Ready() then reports false.
        stage = dynamic_cast<Stage7Controller*>(shop.Stage());
        // A constructor cannot use the ASSERT macros, so a failed start just leaves the staff
        // pointers null. Each test therefore has to assert Ready() before it touches them.
        if (!stage || !shop.RunFor(5, [&] { return stage->canSpawn; })) return;
        stage->limitCustomer = 0;
        // Exactly one of each is required. With any other staffing both pointers stay null, and no
        // test can go on with the wrong person.
        if (stage->currentChefs.size() == 1 && stage->currentCashers.size() == 1) {
            main = stage->currentChefs[0];
            casher = stage->currentCashers[0];
        }
    }
    // The template runs the stage's own controller and its staff are there, free.
    bool Ready() const { return stage && main && casher && main->IsFree() && casher->IsFree(); }
    // Puts a one-unit task without a customer straight into the production queue, so nobody is
    // offered it until the test acts. The returned pointer lets a test recognise this very task
    // later.
    std::shared_ptr<TaskObjInfo> Queue(ProductType type, int id) {
        auto task = std::make_shared<TaskObjInfo>(nullptr, std::make_shared<OrderData>(id, 1, type));
        stage->_ListObjTask.push_back(task);
        return task;
    }
};

}  // namespace

// Each case fills the queues, turns one member of staff idle through CharacterAction, and then
// looks at both of them. Both matter because an idle casher that finds work it may not do passes
// it on to the chef.
TEST(Stage7Rules, IdleStaffTakeOnlyTheirOwnWork) {
    enum class Gets { Nothing, Order, Delivery, Potion, Other };
    struct Case {
        const char* what;
        bool casherBecomesIdle;  // else the main character does
        bool orderTask, deliveryTask;
        std::vector<ProductType> production;
        Gets casherGets, mainGets;
    };
    const Case cases[] = {
        {"a producer finds only the potion: nothing", false, false, false, {LU}, Gets::Nothing, Gets::Nothing},
        {"a casher with nothing else brews the potion", true, false, false, {LU}, Gets::Potion, Gets::Nothing},
        {"a casher takes no other product but wakes the idle chef", true, false, false, {HP}, Gets::Nothing, Gets::Other},
        {"an order task comes before the potion", true, true, false, {LU}, Gets::Order, Gets::Nothing},
        {"a queued delivery comes before the potion", true, false, true, {LU}, Gets::Delivery, Gets::Nothing},
        {"with nothing to do a casher waits where it stands", true, false, false, {}, Gets::Nothing, Gets::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh shop for each case, since taken tasks and busy staff would carry over into the
        // next one.
        Stage7 s;
        ASSERT_TRUE(s.Ready());
        std::vector<std::shared_ptr<TaskObjInfo>> production;
        // Ids count up from 10, which keeps them apart from the delivery's id 20.
        for (ProductType p : c.production) production.push_back(s.Queue(p, 10 + static_cast<int>(production.size())));
        auto order = std::make_shared<TaskInfo>(nullptr, TaskType::OrderTask);
        if (c.orderTask) s.stage->_ListOrderTask.push_back(order);
        // The order and the delivery are built in each case but queued only when the case asks for
        // it, so the comparisons in got have a real pointer to test against.
        auto onSlot = std::make_shared<DeliveryOrderData>(std::make_shared<OrderData>(20, 1, HP));
        onSlot->deliverySlot = s.stage->deliverySlots.at(0);
        auto delivery = std::make_shared<TaskDeliveryInfo>(onSlot);
        if (c.deliveryTask) s.stage->_ListDeliveryTask.push_back(delivery);

        s.stage->CharacterAction(c.casherBecomesIdle ? s.casher : s.main);

        // Known tasks are matched by identity first, and only then is a production task sorted by
        // product. A main task of some other kind also reads as Nothing.
        auto got = [&](Employee* e) {
            const auto& t = e->MainTask();
            if (!t) return Gets::Nothing;
            if (t == order) return Gets::Order;
            if (t == delivery) return Gets::Delivery;
            auto obj = std::dynamic_pointer_cast<TaskObjInfo>(t);
            if (!obj) return Gets::Nothing;
            return obj->_ProductType == LU ? Gets::Potion : Gets::Other;
        };
        EXPECT_EQ(got(s.casher), c.casherGets);
        EXPECT_EQ(got(s.main), c.mainGets);
        // A taken task leaves its queue; the others wait.
        const size_t taken = (c.casherGets == Gets::Potion || c.casherGets == Gets::Other) + (c.mainGets != Gets::Nothing);
        // With the potion queued and the casher brewing it, 1 - 1 leaves 0. When the casher takes
        // the order task instead, nothing is subtracted and the potion task must still be there.
        EXPECT_EQ(s.stage->_ListObjTask.size(), production.size() - taken);
        EXPECT_EQ(s.stage->_ListOrderTask.size(), c.orderTask && c.casherGets != Gets::Order ? 1u : 0u);
        EXPECT_EQ(s.stage->_ListDeliveryTask.size(), c.deliveryTask && c.casherGets != Gets::Delivery ? 1u : 0u);
        // Nobody went to a rest point, though the stage has rest points for both.
        ASSERT_FALSE(s.stage->_RestPointCasher.empty());
        EXPECT_EQ(s.casher->_CurrentRestPoint, nullptr);
        EXPECT_EQ(s.main->_CurrentRestPoint, nullptr);
        // The state is checked only for a casher that got nothing; one that took a task is judged
        // by the task alone.
        if (c.casherGets == Gets::Nothing) {
            EXPECT_EQ(s.casher->CharacterState, CharacterState::Idle);
        }
    }
}

TEST(Stage7Rules, TheRestrictedSearchHandsEachKindOnlyItsProducts) {
    Stage7 s;
    ASSERT_TRUE(s.Ready());
    // The potion task is the older one and comes first in the configuration.
    s.Queue(LU, 1);
    // Both products now wait with a free workstation each. The kind of character is thus the only
    // thing that can change the answer, and a chef must pass over the older potion task.
    s.Queue(HP, 2);
    struct Case {
        CharacterType kind;
        bool callsBack;
        ProductType found;
    };
    // The customer case expects no callback at all, which is different from a callback with null
    // arguments; that is why calls are counted.
    for (const Case& c : {Case{CharacterType::Casher, true, LU}, Case{CharacterType::Chef, true, HP},
                          Case{CharacterType::MainCharacter, true, HP}, Case{CharacterType::Employee, true, HP},
                          Case{CharacterType::Customer, false, ProductType::None}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        int calls = 0;
        ProductType found = ProductType::None, slotType = ProductType::None;
        // Task and workstation are recorded separately, so a potion task paired with the other
        // product's station would fail the test.
        s.stage->CheckEmptySlot(c.kind, [&](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
            ++calls;
            if (task) found = task->_ProductType;
            if (slot) slotType = slot->productType;
        });
        EXPECT_EQ(calls, c.callsBack ? 1 : 0);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(slotType, c.found);
    }
    EXPECT_EQ(s.stage->_ListObjTask.size(), 2u) << "the search only reports";
}

TEST(Stage7Rules, NextOrderLookupsTakeTheFirstWaitingOrderWithAFreeWorkstation) {
    struct Case {
        const char* what;
        bool potionStationBusy, otherStationOpen;
        // Zero can stand for none because the orders below are numbered from 1.
        int nextOrder, nextPotion;  // ids; 0: none
    };
    const Case cases[] = {
        {"both stations free", false, true, 3, 1},
        {"the potion station in use", true, true, 3, 0},
        {"the other product's station closed", false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage7 s;
        ASSERT_TRUE(s.Ready());
        auto order = [](int id, ProductType t, OrderState state) {
            auto o = std::make_shared<OrderData>(id, 1, t);
            o->state = state;
            return o;
        };
        // For the other product, order 2 is already in production, so 3 is the first one waiting,
        // ahead of 5. For the potion it is 1, ahead of 4. With a product's only station busy or
        // closed, both of its waiting orders are out of reach and the answer is 0.
        s.stage->orderList = {order(1, LU, OrderState::None), order(2, HP, OrderState::InProduction), order(3, HP, OrderState::None),
                              order(4, LU, OrderState::None), order(5, HP, OrderState::None)};
        // The two ways a station drops out are tried here: a worker on it, or not being open. Each
        // lookup is dereferenced unchecked, which relies on the fixture having a free station for
        // both products at this point.
        if (c.potionStationBusy) s.stage->GetEmptyProductSlot(LU)->employee = s.casher;
        if (!c.otherStationOpen) s.stage->GetEmptyProductSlot(HP)->isOpen = false;
        struct Lookup {
            std::shared_ptr<OrderData> (Stage7Controller::*fn)(std::shared_ptr<ProductSlot>&);
            int expected;
            ProductType type;
        };
        // Both lookups share one signature, so pointers to members let the same checks run on
        // each. They run one after the other on the same stage, so the first must not use up what
        // the second looks for.
        for (const Lookup& l : {Lookup{&Stage7Controller::GetNextOrder, c.nextOrder, HP},
                                Lookup{&Stage7Controller::GetNextLuHpPotion, c.nextPotion, LU}}) {
            // Starts from a real workstation on purpose. If the lookup finds nothing, the null
            // check below then proves that it cleared the argument; starting from null would prove
            // nothing.
            std::shared_ptr<ProductSlot> slot = s.stage->productSlots.front();
            auto next = (s.stage->*l.fn)(slot);
            EXPECT_EQ(next ? next->orderId : 0, l.expected);
            if (next) {
                ASSERT_NE(slot, nullptr);
                EXPECT_EQ(slot->productType, l.type);
                EXPECT_EQ(slot->Worker(), nullptr);
            } else {
                EXPECT_EQ(slot, nullptr);
            }
        }
    }
}

// The potion's first workstation opens while its order waits and the casher
// idles at the counter: the opening sets the casher brewing, where waking a
// producer (who may not touch the potion) would leave the customer waiting.
TEST(Stage7Rules, OpeningThePotionsWorkstationSetsTheIdleCasherBrewing) {
    // Only the other product is unlocked in this save, so the potion has no open workstation at
    // first.
    Stage7 s(SaveWith(7, 2, Product(1, 1, 10, 2)));
    ASSERT_TRUE(s.Ready());
    auto task = s.Queue(LU, 1);
    // The casher looks for work once and finds none it can start. The task stays queued, and from
    // here on only a new event can bring the two together.
    s.stage->CharacterAction(s.casher);
    ASSERT_TRUE(s.casher->IsFree()) << "no potion station is open yet";
    // Unlocking leads to a box in the scene, which the test has to find and trigger itself.
    s.stage->UnlockProduct(*s.stage->FindProductConfig(LU));
    Quill::Whiskerdom::Controller::AddBoxController* box = nullptr;
    // Other boxes may share this component, so the object's name decides which one is meant.
    for (auto* b : s.shop.world->FindObjectsOfType<Quill::Whiskerdom::Controller::AddBoxController>())
        if (b->gameObject().Name() == "AddSlotBox") box = b;
    ASSERT_NE(box, nullptr);
    // The box is not ready at once, so frames have to pass before it may be triggered.
    ASSERT_TRUE(s.shop.RunFor(5, [&] { return box->CanOpen(); }));
    box->OnExcute();
    ASSERT_TRUE(s.shop.RunFor(3, [&] { return !s.casher->IsFree(); }));
    // It must be the very task queued at the start, not a new one made when the station opened.
    EXPECT_EQ(s.casher->MainTask(), task);
    EXPECT_TRUE(s.main->IsFree());
}
