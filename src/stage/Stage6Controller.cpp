/*
 * Runs a shop that serves one cargo customer's whole order at a time. AddOrder puts an order at
 * the back of _QueueOrder; NextOrder moves the front one into _CurrentOrder and hands its tasks to
 * the chefs, whose products pass through the delivery slots to a casher and the counter.
 * ProductionTasks exposes the current order's tasks, so the base class searches work on that list.
 * When a customer leaves, the next order starts, the waiting line moves up and the spawn gate
 * reopens.
 */
#include "stage/Stage6Controller.h"

#include <algorithm>

#include "characters/CargoCustomer.h"
#include "characters/Employee.h"
#include "core/Constants.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "stage/PointRoadController.h"

using Quill::Whiskerdom::Utils::CharacterType;
using Quill::Whiskerdom::Utils::Constants;
using State = Quill::Whiskerdom::Utils::CharacterState;

WK_REGISTER_COMPONENT(Stage6Controller)

void Stage6Controller::VisitFields(Engine::FieldVisitor& v) {
    StageController::VisitFields(v);
    v.Ref("_CustomerOrderPoint", _CustomerOrderPoint);
    v.Ref("_CasherOrderPoint", _CasherOrderPoint);
    v.RefList("_QueuePointList", _QueuePointList);
    v.Field("_AllowSpawnCustomer", _AllowSpawnCustomer);
}

void Stage6Controller::OnDestroy() {
    _QueueOrder.clear();
    _CurrentOrder.reset();
    _QueuePointList.clear();
    StageController::OnDestroy();
}

Stage6Controller::CargoCustomer* Stage6Controller::CurrentCargo() const { return _CurrentOrder ? _CurrentOrder->MainCargo() : nullptr; }

// Null when nothing is being served or the customer is gone. The pointer dies with the current
// order, so fetch it again after a wait instead of keeping it.
std::vector<std::shared_ptr<TaskObjInfo>>* Stage6Controller::ProductionTasks() {
    return HasCurrentOrder() ? &_CurrentOrder->_ListOrderData : nullptr;
}

Stage6Controller::PointRoadController* Stage6Controller::PreferredCasherRest() const {
    return _RestPointCasher.empty() ? nullptr : _RestPointCasher.front();
}

// --- Customers --------------------------------------------------------------

void Stage6Controller::SpawnCustomer() {
    if (static_cast<int32_t>(currentCustomers.size()) >= limitCustomer || !_AllowSpawnCustomer || customerEnterPoint.empty()) return;
    Customer* customer = TakeCustomer(Constants::CARGOCUSTOMER_POOL_NAME);
    // The gate closes only on a real spawn: a failed one must not keep the shop empty for good.
    if (!customer) return;
    _AllowSpawnCustomer = false;
    PlaceCustomer(customer, customerEnterPoint.front());
}

Stage6Controller::Orders Stage6Controller::GetOrderProduct(size_t bubbleEntries) { return DrawOrder(true, bubbleEntries); }

void Stage6Controller::SetCargoToWaitingQueue(CargoCustomer* cargo) {
    if (!cargo) return;
    // Join at the back of the line, behind everyone still holding a place; a
    // gap in front is closed by the line moving up, never by jumping ahead.
    size_t from = 0;
    // With places 0 and 2 held, from becomes 3: the newcomer takes place 3 and not the gap at 1.
    // The customer's own place is ignored, and with the last place held by another nobody is
    // seated.
    for (size_t i = 0; i < _QueuePointList.size(); ++i)
        if (CargoCustomer* held = _QueuePointList[i]->CurrentCargo(); held && held != cargo) from = i + 1;
    for (size_t i = from; i < _QueuePointList.size(); ++i)
        if (!_QueuePointList[i]->CurrentCargo()) {
            _QueuePointList[i]->SetCargoCustomer(cargo);
            return;
        }
}

Engine::Routine Stage6Controller::UpdateWaitingQueue() {
    co_await Engine::WaitSeconds{0.5f};
    // Runs front to back, so a gap travels towards the end: with place 0 free, its neighbour moves
    // up, then the one behind takes place 1 a quarter of a second later.
    for (size_t i = 0; i + 1 < _QueuePointList.size(); ++i) {
        // Only into a free place: a second move-up running at the same time must not push anyone out.
        if (CargoCustomer* next = _QueuePointList[i + 1]->CurrentCargo(); next && !_QueuePointList[i]->CurrentCargo())
            _QueuePointList[i]->SetCargoCustomer(next);
        co_await Engine::WaitSeconds{0.25f};
    }
    // Customers who found the line full wait at the window; they join now, in order.
    std::vector<CargoCustomer*> waiting;
    // The current order left _QueueOrder when it started, so its customer is added by hand and
    // goes first. There is no wait after this point, so the raw pointers cannot go stale.
    if (CargoCustomer* head = CurrentCargo()) waiting.push_back(head);
    for (const auto& order : _QueueOrder)
        if (CargoCustomer* cargo = order->MainCargo()) waiting.push_back(cargo);
    for (CargoCustomer* cargo : waiting)
        if (!cargo->CurrentQueueSlot() && !cargo->_GoToEnd) SetCargoToWaitingQueue(cargo);
}

// --- Orders -----------------------------------------------------------------

void Stage6Controller::AddOrder(const Orders& order, CargoCustomer* cargo) {
    auto multi = std::make_shared<OrderDataMulti>(cargo);
    multi->AddOrderData(order);
    _QueueOrder.push_back(std::move(multi));
    CheckCurrentOrder();
}

void Stage6Controller::CheckCurrentOrder() {
    // Tests the customer and not just the pointer: an order whose customer has vanished still
    // fills _CurrentOrder and would make NextOrder return at once.
    if (HasCurrentOrder()) return;
    // An order whose customer is gone is not worth serving.
    _CurrentOrder.reset();
    NextOrder();
}

void Stage6Controller::NextOrder() {
    if (_CurrentOrder || _QueueOrder.empty()) return;
    _CurrentOrder = _QueueOrder.front();
    _QueueOrder.pop_front();
    CallChef();
}

void Stage6Controller::CallChef() { StartSearch(GiveTaskToChef()); }

std::shared_ptr<OrderData> Stage6Controller::GetNextOrder(std::shared_ptr<ProductSlot>& slot) {
    slot.reset();
    if (!HasCurrentOrder()) return nullptr;
    for (const auto& task : _CurrentOrder->_ListOrderData) {
        if (task->_OrderData->state != Quill::Whiskerdom::Utils::OrderState::None) continue;
        if (auto s = GetEmptyProductSlot(task->_ProductType)) {
            slot = s;
            // Marks the unit as taken right here, so a second call passes on to the next unit. The
            // base search leaves the state alone.
            task->_OrderData->state = Quill::Whiskerdom::Utils::OrderState::InProduction;
            return task->_OrderData;
        }
    }
    return nullptr;
}

Engine::Routine Stage6Controller::GetProductSlot(ProductSlotCallback callBack) {
    if (!HasCurrentOrder()) {
        callBack(nullptr, nullptr);
        co_return;
    }
    co_await StageController::GetProductSlot(std::move(callBack));
}

Engine::Routine Stage6Controller::GiveTaskToChef() { return HandOutCurrentOrder(currentChefs, true); }

Engine::Routine Stage6Controller::GiveTaskToChef(std::vector<Employee*> listFreeChef) { return HandOutCurrentOrder(std::move(listFreeChef), false); }

Engine::Routine Stage6Controller::HandOutCurrentOrder(std::vector<Employee*> chefs, bool restWhenNothing) {
    // The list is a copy, and each chef is checked just before its own search, because the
    // searches awaited for earlier chefs may have taken several frames.
    for (Employee* chef : chefs) {
        if (!chef || chef->CharacterState != State::Idle || !chef->IsFree()) continue;
        co_await GetProductSlot([this, chef, restWhenNothing](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
            if (slot && task && chef->MakeProductOrder(slot, task)) {
                // Taken off at once, so the next chef in this loop is offered a different unit.
                if (auto* tasks = ProductionTasks()) std::erase(*tasks, task);
                return;
            }
            if (restWhenNothing) chef->GoToRestPoint(_RestPoint, nullptr);
        });
    }
}

// --- Delivery ---------------------------------------------------------------

std::shared_ptr<Stage6Controller::DeliverySlot> Stage6Controller::GetEmptyDeliverySlot() const {
    for (const auto& slot : deliverySlots)
        if (slot->_BeEmpty) return slot;
    return nullptr;
}

void Stage6Controller::PutOnNearestEmptySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product) {
    for (const auto& slot : DeliverySlotsByDistance(producer->transform().Position()))
        if (slot->_BeEmpty) {
            SendToDeliverySlot(orderData, producer, product, slot);
            return;
        }
}

Engine::Routine Stage6Controller::WaitForDeliverySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product) {
    // The free slot is looked up again after the wait, since only then is it known which one was
    // cleared.
    co_await Engine::WaitUntil{[this] { return GetEmptyDeliverySlot() != nullptr; }};
    PutOnNearestEmptySlot(std::move(orderData), producer, product);
}

void Stage6Controller::DeliveryProduct(std::shared_ptr<OrderData> orderData, Employee* employee, Engine::GameObject* product) {
    if (!orderData || !employee) return;
    const CharacterType kind = employee->CharacterType;
    if (kind == CharacterType::MainCharacter || kind == CharacterType::Chef) {
        if (deliverySlots.empty()) return;
        // Two products never share a hatch here: with every hatch taken the
        // producer holds on to its product until a casher clears one.
        if (GetEmptyDeliverySlot()) PutOnNearestEmptySlot(orderData, employee, product);
        else StartSearch(WaitForDeliverySlot(orderData, employee, product));
        std::vector<Employee*> idle;
        for (Employee* chef : currentChefs)
            if (chef->CharacterState == State::Idle && chef->IsFree()) idle.push_back(chef);
        StartSearch(GiveTaskToChef(std::move(idle)));
        return;
    }
    if (kind == CharacterType::Casher) {
        CargoCustomer* cargo = CurrentCargo();
        if (!cargo || customerSlots.empty()) return;
        // The unit is paid at a randomly drawn counter slot, which is passed along so that the
        // coins and the tip land there and not at the customer's own slot.
        auto counter = customerSlots[world().GetRandom().Sim().Range(0, static_cast<int>(customerSlots.size()))];
        CarryToCustomer(orderData, employee, product, counter->employeePoint, counter);
    }
}

void Stage6Controller::CustomerLeaves(Customer* customer) {
    // Must precede NextOrder, which does nothing while _CurrentOrder is set. The queue place is
    // likewise given up before the line moves up.
    if (customer == CurrentCargo()) _CurrentOrder.reset();
    if (auto* cargo = dynamic_cast<CargoCustomer*>(customer)) {
        cargo->EmptySlot();
        // A cargo cat never picks its walk from its heading: it is told to walk.
        cargo->SetAnimation("Walk2_Back", true);
    }
    NextOrder();
    StartSearch(UpdateWaitingQueue());
    // Opened before the base call, because that call spawns the next customer and would be turned
    // away by a closed gate.
    _AllowSpawnCustomer = true;
    StageController::CustomerLeaves(customer);
}
