#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "stage/OrderDataMulti.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {
class CargoCustomer;
}

// The cargo stage: every customer orders at one window and waits single file;
// the shop serves one whole order at a time, and cashers carry each unit from
// the hatches to the counter, where it is paid.
class Stage6Controller : public Quill::Whiskerdom::Controller::StageController {
    WK_COMPONENT(Stage6Controller)
public:
    using CargoCustomer = Quill::Whiskerdom::Controller::CargoCustomer;
    using Customer = Quill::Whiskerdom::Controller::Customer;
    using Employee = Quill::Whiskerdom::Controller::Employee;
    using PointRoadController = Quill::Whiskerdom::Controller::PointRoadController;
    using ProductSlot = Quill::Whiskerdom::Controller::ProductSlot;
    using DeliverySlot = Quill::Whiskerdom::Controller::DeliverySlot;

    PointRoadController* _CustomerOrderPoint = nullptr;
    PointRoadController* _CasherOrderPoint = nullptr;
    std::vector<PointRoadController*> _QueuePointList;
    std::deque<std::shared_ptr<OrderDataMulti>> _QueueOrder;
    std::shared_ptr<OrderDataMulti> _CurrentOrder;
    bool _AllowSpawnCustomer = true;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnDestroy() override;

    void SpawnCustomer() override;
    std::shared_ptr<OrderData> GetNextOrder(std::shared_ptr<ProductSlot>& slot) override;
    Engine::Routine GetProductSlot(ProductSlotCallback callBack) override;
    void DeliveryProduct(std::shared_ptr<OrderData> orderData, Employee* employee, Engine::GameObject* product) override;
    // Cashers taking an order call no chef here: a queued order is handed out when it becomes current.
    void RequestChef() override {}
    Orders GetOrderProduct(size_t bubbleEntries = kAnyKinds) override;

    using StageController::AddOrder;
    void AddOrder(const Orders& order, CargoCustomer* cargo);
    void CheckCurrentOrder();
    void NextOrder();
    Engine::Routine GiveTaskToChef();
    Engine::Routine GiveTaskToChef(std::vector<Employee*> listFreeChef);
    void CallChef();
    Engine::Routine UpdateWaitingQueue();
    void SetCargoToWaitingQueue(CargoCustomer* cargo);
    std::shared_ptr<DeliverySlot> GetEmptyDeliverySlot() const;

    // The customer whose order is being served, or none.
    CargoCustomer* CurrentCargo() const;
    bool HasCurrentOrder() const { return CurrentCargo() != nullptr; }

protected:
    std::vector<std::shared_ptr<TaskObjInfo>>* ProductionTasks() override;
    PointRoadController* PreferredCasherRest() const override;
    void CustomerLeaves(Customer* customer) override;

private:
    Engine::Routine HandOutCurrentOrder(std::vector<Employee*> chefs, bool restWhenNothing);
    Engine::Routine WaitForDeliverySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product);
    void PutOnNearestEmptySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product);
};
