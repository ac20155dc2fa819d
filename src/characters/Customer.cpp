/*
 * Leads a shopper from the door to its order. Enabling gives it a number, a skin and an empty
 * order list, and shortly after it asks the stage for a slot and walks there. On arrival it queues
 * an order task; OrderProduct later fills productOrders, registers each unit with the stage and
 * shows the bubble. RemoveOrder then shrinks both list and bubble, and disabling resets the cat
 * for its next use.
 */
#include "characters/Customer.h"

#include <cmath>

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "navigation/MovementOnPath.h"
#include "stage/CustomerSlot.h"
#include "stage/PointRoadController.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;

WK_REGISTER_COMPONENT(Customer)

void Customer::VisitFields(Engine::FieldVisitor& v) {
    Character::VisitFields(v);
    v.Ref("customerOrder", customerOrder);
}

void Customer::OnEnable() {
    Character::OnEnable();
    // The counter is raised first, so a stored count of 4 makes this customer 5.
    if (auto* gm = Manager::GameManager::Instance()) customerId = ++gm->GameData().CurrentStage.CustomerCount;
    gameObject().SetName(fmt::format("Customer{}", customerId));
    RandomCustomerSkin();
    productOrders.clear();
    // The call belongs to this cat, so CancelTarget in OnDisable drops it if the cat goes away
    // first.
    Engine::DelayedCalls::Of(world()).After(world().GetTime().DeltaTime(), [this] { SelectDestiation(); }, this);
}

void Customer::OnDisable() {
    Engine::DelayedCalls::Of(world()).CancelTarget(this);
    if (customerOrder) customerOrder->Hide();
    productOrders.clear();
    // Back to None, so that the first Idle after the next enabling counts as a change and plays
    // its animation.
    SetCharacterState(State::None);
}

void Customer::RandomCustomerSkin() {
    // Drawn before the skeleton check, so the random sequence advances the same with or without a
    // skeleton.
    const int n = world().GetRandom().Sim().Range(1, 4);
    if (!skeleton) return;
    skeleton->SetSkin(fmt::format("Customer_{}", n));
    if (auto* s = skeleton->GetSkeleton()) s->SetSlotsToSetupPose();
}

void Customer::SelectDestiation() {
    StageController* stage = Stage();
    if (!stage) return;
    currentSlot = stage->GetEmptyCustomerSlot(this);
    // The stage spawns only while a slot is free; a full shop leaves the cat waiting at the door.
    if (!currentSlot) return;
    SetTarget(currentSlot->customerPoint, CharacterWalkType::NormalWalk, [this] { ReachToEmptySlot(); });
}

void Customer::ReachToEmptySlot() {
    SetCharacterState(State::Idle);
    if (StageController* stage = Stage()) stage->AddOrderTask(this);
}

void Customer::OrderProduct() {
    StageController* stage = Stage();
    if (!stage) return;
    // The stage is told how many kinds the bubble can show, since kinds beyond its entries would
    // stay unseen.
    productOrders = stage->GetOrderProduct(BubbleEntries());
    for (const auto& [type, count] : productOrders)
        for (int32_t i = 0; i < count; ++i) stage->AddOrder(customerId, type, this);
    _WaitingForProduce = true;
    if (customerOrder) {
        // In a queue the customer ahead stands just above: the bubble goes
        // beside the head, on the side away from the shop's middle.
        const bool queued = currentSlot && currentSlot->row > 0 && currentSlot->customerPoint;
        // In a later row a slot at x = -2 puts the bubble on the left, one at x = 2 on the right.
        customerOrder->SetSide(queued ? (currentSlot->customerPoint->transform().Position().x < 0 ? -1 : 1) : 0);
        customerOrder->SetCustomerProduct(productOrders);
    }
    SetCharacterState(State::Order);
}

size_t Customer::BubbleEntries() const {
    return customerOrder ? customerOrder->orderObjs.size() : StageController::kAnyKinds;
}

int32_t Customer::OrderCount(Utils::ProductType type) const {
    for (const auto& [t, c] : productOrders)
        if (t == type) return c;
    return 0;
}

void Customer::RemoveOrder(Utils::ProductType type) {
    for (auto it = productOrders.begin(); it != productOrders.end(); ++it) {
        if (it->first != type) continue;
        // Erasing invalidates the iterator, so the loop must end here; only one unit goes per
        // call.
        if (--it->second <= 0) productOrders.erase(it);
        break;
    }
    if (!customerOrder) return;
    if (!productOrders.empty()) customerOrder->SetCustomerProduct(productOrders);
    else customerOrder->Hide();
}

Engine::GameObject* Customer::GetEmployeePoint() const { return currentSlot ? currentSlot->employeePoint : nullptr; }

void Customer::SetCurrentNode(Engine::GameObject* node) {
    if (_GuidingSystem) _GuidingSystem->SetCurrentNode(node ? node->GetComponent<PointRoadController>() : nullptr);
}

void Customer::SetCharacterState(State state, Engine::GameObject*) {
    // Repeating a state does nothing, so a running idle animation is not restarted.
    if (state == CharacterState) return;
    CharacterState = state;
    if (state == State::Idle || state == State::Order) SetAnimation(Utils::Constants::ANIMNAME_IDLE_FRONT, true);
}

void Customer::SetCharacterLeftRight(bool isLeftSide, bool backSide) {
    if (!skeleton) return;
    Engine::Transform& t = skeleton->gameObject().transform();
    Engine::Vec3 s = t.LocalScale();
    s.x = std::fabs(s.x);
    // Mirrored for left seen from the front or right seen from the back. Taking the absolute value
    // first keeps repeated calls from flipping it back.
    if (isLeftSide != backSide) s.x = -s.x;
    t.SetLocalScale(s);
}

void Customer::OnFrame() {
    // A larger vertical position draws further behind: layer 2 at 1.5 gives 500 + 2 - 60 = 442.
    if (renderer) renderer->sortingOrder = 500 + _Layer - static_cast<int>(std::trunc(VerticalPosition() * 40.0f));
}

}  // namespace Quill::Whiskerdom::Controller
