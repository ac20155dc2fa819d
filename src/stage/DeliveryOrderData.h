#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "stage/OrderData.h"

namespace Quill::Whiskerdom::Controller { struct DeliverySlot; }

// A finished product waiting on, or carried away from, a delivery slot.
class DeliveryOrderData {
public:
    std::shared_ptr<OrderData> orderData;
    Engine::Weak<Engine::GameObject> product;
    std::shared_ptr<Quill::Whiskerdom::Controller::DeliverySlot> deliverySlot;

    explicit DeliveryOrderData(std::shared_ptr<OrderData> data) : orderData(std::move(data)) {}
};
