#pragma once

#include <memory>

#include "stage/DeliveryOrderData.h"
#include "stage/TaskInfo.h"

// A finished product on a delivery slot, waiting for a casher.
class TaskDeliveryInfo : public TaskInfo {
public:
    std::shared_ptr<DeliveryOrderData> _DeliveryOrderData;

    explicit TaskDeliveryInfo(std::shared_ptr<DeliveryOrderData> data) : _DeliveryOrderData(std::move(data)) {
        _TaskType = Quill::Whiskerdom::Utils::TaskType::DeliveryTask;
    }
};
