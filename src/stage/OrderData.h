#pragma once

#include <cstdint>

#include "core/Enums.h"

// One ordered unit of one product, alive from the order until its hand-over.
class OrderData {
public:
    std::int32_t orderId = 0;
    std::int32_t customerId = 0;
    Quill::Whiskerdom::Utils::ProductType type = Quill::Whiskerdom::Utils::ProductType::None;
    Quill::Whiskerdom::Utils::OrderState state = Quill::Whiskerdom::Utils::OrderState::None;

    // Takes the next number of the stage record's order counter as its id, so
    // ids keep growing across sessions of one stage.
    OrderData(std::int32_t customerId, Quill::Whiskerdom::Utils::ProductType type);
    // For callers that number orders themselves (tests, tools).
    OrderData(std::int32_t orderId, std::int32_t customerId, Quill::Whiskerdom::Utils::ProductType type)
        : orderId(orderId), customerId(customerId), type(type) {}
};
