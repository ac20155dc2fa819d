/*
 * Splits production by kind of staff: cashers make kCasherProduct; the main character, employees
 * and chefs make the rest. GetProductSlot hands the matching filter to the base FindProductSlot,
 * and both CheckEmptySlot and ProductionSearchFor go through it. In CharacterAction a casher first
 * passes the call to an idle chef, then tries queued orders and deliveries, and only then brews.
 * Staff that find no work step aside through MakeRoom.
 */
#include "stage/Stage7Controller.h"

#include "characters/Employee.h"
#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;
using Utils::CharacterType;
using Utils::ProductType;

WK_REGISTER_COMPONENT(Stage7Controller)

namespace {
bool MadeByCashers(ProductType p) { return p == Stage7Controller::kCasherProduct; }
bool MadeByChefs(ProductType p) { return p != Stage7Controller::kCasherProduct; }
}  // namespace

Engine::Routine Stage7Controller::GetProductSlot(CharacterType type, ProductSlotCallback callBack) {
    switch (type) {
        case CharacterType::MainCharacter:
        case CharacterType::Employee:
        case CharacterType::Chef: co_await FindProductSlot(MadeByChefs, std::move(callBack)); break;
        case CharacterType::Casher: co_await FindProductSlot(MadeByCashers, std::move(callBack)); break;
        default: break;
    }
}

void Stage7Controller::CheckEmptySlot(CharacterType type, ProductSlotCallback callBack) {
    StartSearch(GetProductSlot(type, std::move(callBack)));
}

Engine::Routine Stage7Controller::ProductionSearchFor(Employee* producer, ProductSlotCallback callBack) {
    return GetProductSlot(producer->CharacterType, std::move(callBack));
}

std::shared_ptr<OrderData> Stage7Controller::GetNextOrder(std::shared_ptr<ProductSlot>& slot) {
    return FindNextOrder(MadeByChefs, slot);
}

std::shared_ptr<OrderData> Stage7Controller::GetNextLuHpPotion(std::shared_ptr<ProductSlot>& slot) {
    return FindNextOrder(MadeByCashers, slot);
}

void Stage7Controller::RequestTask(Employee* staff) {
    if (!staff || _ListObjTask.empty()) return;
    CheckEmptySlot(staff->CharacterType, [this, staff](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
        OfferProduction(staff, slot, task);
    });
}

void Stage7Controller::CharacterAction(Character* source) {
    auto* staff = dynamic_cast<Employee*>(source);
    if (!staff) return;
    switch (staff->CharacterType) {
        case CharacterType::MainCharacter:
        case CharacterType::Chef: RequestTaskOrMakeRoom(staff); return;
        case CharacterType::Casher: break;
        default: return;
    }
    // Passes the call to the first idle chef only. The recursion ends after one step, because the
    // main character and chefs return from the switch above before reaching this loop.
    for (Employee* chef : currentChefs)
        if (chef->CharacterState == State::Idle) {
            CharacterAction(chef);
            break;
        }
    if (TakeQueuedCasherWork(staff)) return;
    // Only the lucky potion is left for it; without one the casher waits where it stands.
    RequestTaskOrMakeRoom(staff);
}

// Nobody rests on this shop: staff with nothing to do wait where they are,
// unless another already stands there.
void Stage7Controller::RequestTaskOrMakeRoom(Employee* staff) {
    if (_ListObjTask.empty()) {
        MakeRoom(staff);
        return;
    }
    // Making room is decided inside the callback, since the search can stretch over several frames
    // and its result is not known when CheckEmptySlot returns.
    CheckEmptySlot(staff->CharacterType, [this, staff](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
        if (!OfferProduction(staff, slot, task)) MakeRoom(staff);
    });
}

Employee* Stage7Controller::FirstIdleProducer() const {
    // Cashers are asked first; the base choice counts only when none of them is both idle and
    // free.
    for (Employee* e : currentCashers)
        if (e->CharacterState == State::Idle && e->IsFree()) return e;
    return StageController::FirstIdleProducer();
}

}  // namespace Quill::Whiskerdom::Controller
