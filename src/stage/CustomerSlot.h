#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"

namespace Quill::Whiskerdom::Controller {

class Customer;

// Where one customer stands to be served, and where staff stand to serve it.
struct CustomerSlot {
    std::int32_t row = 0;
    Engine::GameObject* customerPoint = nullptr;
    Utils::Direction customerDirection = Utils::Direction::None;
    Engine::GameObject* employeePoint = nullptr;
    Utils::Direction employeeDirection = Utils::Direction::None;
    // First child: the coin particle effect; an optional second child: the coin pile.
    Engine::GameObject* tipPoint = nullptr;
    Engine::Weak<Customer> customer;

    Customer* Occupant() const { return customer.Get(); }

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("row", row);
        v.Ref("customerPoint", customerPoint);
        v.Field("customerDirection", customerDirection);
        v.Ref("employeePoint", employeePoint);
        v.Field("employeeDirection", employeeDirection);
        v.Ref("tipPoint", tipPoint);
    }
};

}  // namespace Quill::Whiskerdom::Controller
