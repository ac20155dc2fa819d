#pragma once

#include "core/Enums.h"
#include "engine/Object.h"

namespace Quill::Whiskerdom::Controller { class Customer; }

// A piece of work waiting for a member of staff: taking an order (this class
// itself), making a unit (TaskObjInfo) or carrying one from a counter
// (TaskDeliveryInfo).
class TaskInfo {
public:
    Engine::Weak<Quill::Whiskerdom::Controller::Customer> _MainCustomer;
    Quill::Whiskerdom::Utils::TaskType _TaskType = Quill::Whiskerdom::Utils::TaskType::None;

    TaskInfo() = default;
    TaskInfo(Quill::Whiskerdom::Controller::Customer* customer, Quill::Whiskerdom::Utils::TaskType type);
    virtual ~TaskInfo() = default;

    Quill::Whiskerdom::Controller::Customer* MainCustomer() const { return _MainCustomer.Get(); }
};
