#pragma once

#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {

// The stage where the cashers brew the lucky potion themselves and carry it
// straight to the customer; every other product comes from the main
// character and the chefs through the delivery slots. Idle staff wait where
// they stand instead of going to rest.
class Stage7Controller : public StageController {
    WK_COMPONENT(Stage7Controller)
public:
    // The product only cashers make.
    static constexpr Utils::ProductType kCasherProduct = Utils::ProductType::LuHpPotion;

    using StageController::CheckEmptySlot;
    using StageController::GetProductSlot;

    void CharacterAction(Character* source) override;
    std::shared_ptr<OrderData> GetNextOrder(std::shared_ptr<ProductSlot>& slot) override;
    std::shared_ptr<OrderData> GetNextLuHpPotion(std::shared_ptr<ProductSlot>& slot);
    void RequestTask(Employee* staff) override;

    // The production search restricted to what a producer of this kind makes;
    // for a kind that makes nothing it ends without calling back.
    Engine::Routine GetProductSlot(Utils::CharacterType type, ProductSlotCallback callBack);
    void CheckEmptySlot(Utils::CharacterType type, ProductSlotCallback callBack);

protected:
    Engine::Routine ProductionSearchFor(Employee* producer, ProductSlotCallback callBack) override;
    // A casher wakes an idle chef on its way, so an opened workstation wakes a casher first.
    Employee* FirstIdleProducer() const override;

private:
    // RequestTask, and when it finds nothing for the staff member, MakeRoom.
    void RequestTaskOrMakeRoom(Employee* staff);
};

}  // namespace Quill::Whiskerdom::Controller
