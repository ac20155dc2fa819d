#pragma once

#include <memory>

#include "stage/OrderData.h"
#include "stage/TaskInfo.h"

// One unit of one product to be made for one customer.
class TaskObjInfo : public TaskInfo {
public:
    Quill::Whiskerdom::Utils::ProductType _ProductType = Quill::Whiskerdom::Utils::ProductType::None;
    std::shared_ptr<OrderData> _OrderData;

    TaskObjInfo(Quill::Whiskerdom::Controller::Customer* customer, std::shared_ptr<OrderData> order)
        : TaskInfo(customer, Quill::Whiskerdom::Utils::TaskType::ObjTask), _ProductType(order->type), _OrderData(std::move(order)) {}
};
