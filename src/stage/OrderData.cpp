/*
 * Numbers each new order from the stage record's counter; without a GameManager orderId stays 0.
 */
#include "stage/OrderData.h"

#include "core/GameManager.h"

OrderData::OrderData(std::int32_t customerId, Quill::Whiskerdom::Utils::ProductType type) : customerId(customerId), type(type) {
    if (auto* gm = Quill::Whiskerdom::Manager::GameManager::Instance()) orderId = ++gm->GameData().CurrentStage.OrderCount;
}
