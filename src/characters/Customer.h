#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "characters/Character.h"
#include "characters/CustomerOrder.h"

namespace Quill::Whiskerdom::Controller {

struct CustomerSlot;
class PointRoadController;

// A shopper: takes a free slot, waits to be served, shows its order in a
// bubble and leaves once every unit is delivered.
class Customer : public Character {
    WK_COMPONENT(Customer)
public:
    using Orders = CustomerOrder::Orders;  // in the order the entries were added

    int32_t customerId = 0;
    std::shared_ptr<CustomerSlot> currentSlot;
    Orders productOrders;
    CustomerOrder* customerOrder = nullptr;
    bool _WaitingForProduce = false;
    bool _GoToEnd = false;
    bool _WaitingOnOrder = false;

    int32_t CustomerId() const { return customerId; }
    const Orders& ProductOrders() const { return productOrders; }
    const std::shared_ptr<CustomerSlot>& CurrentSlot() const { return currentSlot; }
    void SetCurrentSlot(std::shared_ptr<CustomerSlot> slot) { currentSlot = std::move(slot); }

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void RandomCustomerSkin();
    void ReachToEmptySlot();
    void RemoveOrder(Utils::ProductType type);
    bool CheckOrder() const { return !productOrders.empty(); }
    int32_t OrderCount(Utils::ProductType type) const;
    // How many kinds of product its bubble can show; any number without a bubble.
    size_t BubbleEntries() const;
    void SetCurrentNode(Engine::GameObject* node);

    void SetCharacterState(Utils::CharacterState state, Engine::GameObject* target = nullptr) override;
    void SetCharacterLeftRight(bool isLeftSide, bool backSide) override;
    void OnFrame() override;

    virtual void SelectDestiation();
    virtual void OrderProduct();
    virtual Engine::GameObject* GetEmployeePoint() const;
};

}  // namespace Quill::Whiskerdom::Controller
