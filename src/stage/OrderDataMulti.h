#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/Object.h"
#include "stage/TaskObjInfo.h"

namespace Quill::Whiskerdom::Controller { class CargoCustomer; }

// Every unit of one cargo customer's order, served together before the next
// customer's order starts.
class OrderDataMulti {
public:
    using Orders = std::vector<std::pair<Quill::Whiskerdom::Utils::ProductType, std::int32_t>>;

    std::vector<std::shared_ptr<TaskObjInfo>> _ListOrderData;
    Engine::Weak<Quill::Whiskerdom::Controller::CargoCustomer> _MainCargo;

    explicit OrderDataMulti(Quill::Whiskerdom::Controller::CargoCustomer* mainCargo);

    Quill::Whiskerdom::Controller::CargoCustomer* MainCargo() const;
    // Replaces the tasks by one per unit of the order (each unit takes the next order id).
    void AddOrderData(const Orders& order);
    void AddOrderData(Quill::Whiskerdom::Utils::ProductType product, std::int32_t amount);
};
