/*
 * Specialises a customer for a stage with one order window and a waiting queue. The cat walks to
 * the order point, places its order with the stage, then is sent to the queue, where _HaveOrder
 * holds it in the Order state. Animation requests use shared names, which are mapped to side or
 * front views depending on _Turn. Stage access goes through a cast that gives null on other stage
 * types, so the methods check it first.
 */
#include "characters/CargoCustomer.h"

#include <array>

#include "engine/ComponentRegistry.h"
#include "stage/PointRoadController.h"
#include "stage/Stage6Controller.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;

WK_REGISTER_COMPONENT(CargoCustomer)

Stage6Controller* CargoCustomer::CargoStage() { return dynamic_cast<Stage6Controller*>(Stage()); }

void CargoCustomer::OnEnable() {
    // A pooled cat comes back from its last visit: it holds no place and faces sideways again.
    _HaveOrder = false;
    _Turn = false;
    _CurrentPointRoad = nullptr;
    _CurrentQueueSlot = nullptr;
    _AnimationName.clear();
    _CompleteAnimationCallBack = nullptr;
    // Comes last so that whatever the base call starts already sees the cleared fields.
    Customer::OnEnable();
}

void CargoCustomer::OnDisable() {
    Customer::OnDisable();
    EmptySlot();
    ResetTurn();
}

// Unlisted names come back unchanged as a view of the argument, so the result must not outlive it.
std::string_view CargoCustomer::MapAnimation(std::string_view animName, bool turned) {
    if (animName == "Idle") return turned ? "Front_Idle" : "Side_Idle";
    if (animName == "Walk2_Back" || animName == "Walk2_Side" || animName == "Walk2_Front") return turned ? "Front_Move" : "Side_Move";
    return animName;
}

void CargoCustomer::SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback) {
    // Stores the mapped name, which is what SetTurn() later compares against its lists.
    _AnimationName = std::string(MapAnimation(animName, _Turn));
    _CompleteAnimationCallBack = std::move(finishCallback);
    std::function<void()> onComplete;
    if (_CompleteAnimationCallBack)
        onComplete = [this] {
            if (_CompleteAnimationCallBack) _CompleteAnimationCallBack();
        };
    PlayNow(_AnimationName, loop, std::move(onComplete));
}

// Switches a running animation to its front view at once: Side_Move becomes Front_Move and
// Side_Idle becomes Front_Idle. A name in neither list is kept and replayed as a loop.
void CargoCustomer::SetTurn() {
    _Turn = true;
    static constexpr std::array<std::string_view, 9> kMoves = {"Walk_Front_Side", "Walk_Back_Side", "Side_Move", "Walk_Back_UpDown", "Walk2_Back",
                                                               "Walk_Front_UpDown", "Walk2_Front", "Walk2_Side", "Front_Move"};
    static constexpr std::array<std::string_view, 4> kIdles = {"Idle", "Side_Idle", "Front_Idle", "Idle_Front"};
    std::string_view now = _AnimationName;
    std::string front = _AnimationName;
    for (std::string_view m : kMoves)
        if (now == m) front = "Front_Move";
    for (std::string_view i : kIdles)
        if (now == i) front = "Front_Idle";
    // The view used in the loops points into this string, so it is overwritten only after both are
    // done.
    _AnimationName = front;
    if (!_AnimationName.empty()) PlayNow(_AnimationName, true, {});
}

void CargoCustomer::SetCharacterState(State state, Engine::GameObject* target) {
    Customer::SetCharacterState(state, target);
    // Once its order is placed the cat only ever waits for it.
    if ((state == State::Idle || state == State::Order) && _HaveOrder) {
        // Overrides the result of the base call, so a request for Idle also ends as Order. The
        // animation is set again even if the state did not change.
        CharacterState = State::Order;
        SetAnimation("Idle", true);
    }
}

void CargoCustomer::SelectDestiation() {
    Stage6Controller* stage = CargoStage();
    if (!stage || !stage->_CustomerOrderPoint) return;
    SetAnimation("Walk2_Back", true);
    SetTarget(&stage->_CustomerOrderPoint->gameObject(), CharacterWalkType::NormalWalk, [this] { ReachToEmptySlot(); });
}

void CargoCustomer::OrderProduct() {
    Stage6Controller* stage = CargoStage();
    if (!stage) return;
    productOrders = stage->GetOrderProduct(BubbleEntries());
    // The same list goes to the stage and to the order display, so it has to be filled first.
    stage->AddOrder(productOrders, this);
    if (customerOrder) customerOrder->SetCustomerProduct(productOrders);
    SetCharacterState(State::Order);
}

void CargoCustomer::MakeOrderCompleteAction() {
    Customer::MakeOrderCompleteAction();
    Stage6Controller* stage = CargoStage();
    if (!stage) return;
    stage->SetCargoToWaitingQueue(this);
    // An empty order leaves the flag false, so such a cat is not held in the Order state.
    _HaveOrder = !productOrders.empty();
    // The permission is raised just before the spawn request, after this cat has been sent to the
    // queue.
    stage->_AllowSpawnCustomer = true;
    stage->SpawnCustomer();
}

Engine::GameObject* CargoCustomer::GetEmployeePoint() const {
    Stage6Controller* stage = CargoStage();
    return stage && stage->_CasherOrderPoint ? &stage->_CasherOrderPoint->gameObject() : nullptr;
}

void CargoCustomer::EmptySlot() {
    // The slot is released only if it still records this cat, so a place since given to another is
    // left alone. The pointer is dropped either way, which makes a second call harmless.
    if (PointRoadController* slot = CurrentQueueSlot(); slot && slot->CurrentCargo() == this) slot->EmptySlot();
    _CurrentQueueSlot = nullptr;
}

// The point is dereferenced and must not be null. The Order state is requested on arrival, not
// when the walk starts.
void CargoCustomer::GoToWaitingQueue(PointRoadController* point) {
    _CurrentPointRoad = point;
    SetAnimation("Walk2_Back", true);
    SetTarget(&point->gameObject(), CharacterWalkType::NormalWalk, [this] { SetCharacterState(State::Order); });
}

}  // namespace Quill::Whiskerdom::Controller
