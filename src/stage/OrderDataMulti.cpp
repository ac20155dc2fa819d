/*
 * Expands a cargo customer's order into one-unit tasks, holding the customer weakly so that a
 * despawned one reads as null.
 */
#include "stage/OrderDataMulti.h"

#include "characters/CargoCustomer.h"

OrderDataMulti::OrderDataMulti(Quill::Whiskerdom::Controller::CargoCustomer* mainCargo) : _MainCargo(mainCargo) {}

Quill::Whiskerdom::Controller::CargoCustomer* OrderDataMulti::MainCargo() const { return _MainCargo.Get(); }

void OrderDataMulti::AddOrderData(const Orders& order) {
    _ListOrderData.clear();
    for (const auto& [product, count] : order) AddOrderData(product, count);
}

// Appends without clearing: entries of 2 and 3 units give five tasks, each with its own OrderData.
// With the customer gone the id is 0.
void OrderDataMulti::AddOrderData(Quill::Whiskerdom::Utils::ProductType product, std::int32_t amount) {
    Quill::Whiskerdom::Controller::CargoCustomer* cargo = MainCargo();
    const std::int32_t customerId = cargo ? cargo->CustomerId() : 0;
    for (std::int32_t i = 0; i < amount; ++i)
        _ListOrderData.push_back(std::make_shared<TaskObjInfo>(cargo, std::make_shared<OrderData>(customerId, product)));
}
