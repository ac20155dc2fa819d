#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"

namespace Quill::Whiskerdom::Controller {

class Employee;

// One workstation of a product.
struct ProductSlot {
    std::int32_t index = 0;  // position among the slots of its product, 0 first
    bool isOpen = false;
    Utils::ProductType productType = Utils::ProductType::None;
    Engine::GameObject* table = nullptr;         // shown only when open
    Engine::GameObject* productPoint = nullptr;  // where the producer stands; carries the tool's point controller
    Engine::Weak<Employee> employee;
    Utils::Direction productDirection = Utils::Direction::None;

    Employee* Worker() const { return employee.Get(); }

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("index", index);
        v.Field("isOpen", isOpen);
        v.Field("productType", productType);
        v.Ref("table", table);
        v.Ref("productPoint", productPoint);
        v.Field("productDirection", productDirection);
    }
};

}  // namespace Quill::Whiskerdom::Controller
