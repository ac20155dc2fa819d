#pragma once

#include <memory>
#include <vector>

#include "engine/FieldVisitor.h"
#include "stage/CustomerSlot.h"
#include "stage/SlotList.h"

namespace Quill::Whiskerdom::Controller {

// A group of extra customer slots, hidden until an upgrade opens it.
struct AdditionCustomerSlot {
    Engine::GameObject* parent = nullptr;
    std::vector<std::shared_ptr<CustomerSlot>> slots;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Ref("parent", parent);
        VisitSlotList(v, "slots", slots);
    }
};

}  // namespace Quill::Whiskerdom::Controller
