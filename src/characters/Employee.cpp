/*
 * Runs a staff cat through taking orders, producing, delivering and resting. _MainTask is the
 * claim on the cat: each job start refuses while it is set, and the callbacks of walks and
 * cooldowns carry the job on. Production passes through StartProduction and FinishProduct, which
 * share _WorkSlot, orderMaking and _CookToolPosition, and ends by handing the product to the
 * stage. A cat without a task offers itself to the stage through CharacterAction, at once or by a
 * scheduled check.
 */
#include "characters/Employee.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "audio/GameAudioManager.h"
#include "characters/CookToolController.h"
#include "characters/Customer.h"
#include "characters/EmployeeCooldown.h"
#include "characters/MainCharacter.h"
#include "characters/ProductController.h"
#include "characters/ToolScissors.h"
#include "core/Constants.h"
#include "core/GameUtilities.h"
#include "core/ObjectPoolManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/Skeleton.h"
#include "navigation/MovementOnPath.h"
#include "stage/PointRoadController.h"
#include "stage/ProductSlot.h"
#include "stage/StageController.h"
#include "stage/TaskDeliveryInfo.h"
#include "stage/TaskObjInfo.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;
using Utils::AudioType;
using Utils::CharacterType;
using Utils::Constants;
using Utils::Direction;
using Utils::NaviatorPointType;

WK_REGISTER_COMPONENT(Employee)

void Employee::VisitFields(Engine::FieldVisitor& v) {
    Character::VisitFields(v);
    v.Ref("cooldownControl", cooldownControl);
    v.Ref("_CoinPosition", _CoinPosition);
    v.Ref("_TxtPrice", _TxtPrice);
}

void Employee::OnEnable() {
    Character::OnEnable();
    SetCharacterState(State::Idle, false, 0);
}

void Employee::OnDisable() {
    if (cooldownControl) cooldownControl->Hide();
    if (_CoinPosition) _CoinPosition->SetActive(false);
    // None makes the Idle set in OnEnable a real change; from Idle to Idle it would return early
    // and no check for work would be scheduled.
    CharacterState = State::None;
    _MainTask.reset();
    ReleaseRestPoint();
    CancelCheckTask();
    _WorkSlot.reset();
    orderMaking.reset();
    _Product = nullptr;
}

void Employee::ReleaseRestPoint() {
    // The link has two ends and both must be cleared: a point that still names this cat counts as
    // taken in GoToRestPoint.
    if (_CurrentRestPoint) _CurrentRestPoint->SetEmployeeRestPoint(nullptr);
    _CurrentRestPoint = nullptr;
}

// --- Work polling ---------------------------------------------------------

void Employee::ScheduleCheckTask(float delay) {
    // Finished checks are dropped here, so the list does not grow with every call.
    std::erase_if(_PendingChecks, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    // The cat and the delay are passed as parameters because a coroutine copies those into its
    // frame. Captures would live in the lambda object, which is gone when the routine resumes.
    auto wait = [](Employee* self, float d) -> Engine::Routine {
        if (d > 0) co_await Engine::WaitSeconds{d};
        else co_await Engine::NextFrame{};
        // Work taken meanwhile stands: calling the cat idle now would offer a
        // busy casher the next delivery and lose the product in its paws.
        if (!self->_MainTask) self->CheckTask();
    };
    // A disabled cat schedules nothing; OnEnable starts the checks again.
    if (!IsActiveAndEnabled()) return;
    _PendingChecks.push_back(StartRoutine(wait(this, delay)));
}

void Employee::CancelCheckTask() {
    for (auto& h : _PendingChecks) h.Stop();
    _PendingChecks.clear();
}

void Employee::CheckTask() {
    // Written directly, without SetCharacterState, so the animation is left alone and a sleeping
    // cat does not stand up just to ask.
    CharacterState = State::Idle;
    if (StageController* stage = Stage()) stage->CharacterAction(this);
}

void Employee::CheckTaskSequence() {
    auto& calls = Engine::DelayedCalls::Of(world());
    if (_MainTask) {
        if (_RepeatCheck) calls.Cancel(_RepeatCheck);
        _RepeatCheck = 0;
        return;
    }
    CheckTask();
    // Booked even if the check just brought a task: the next call, 0.5 s later, finds _MainTask
    // set and ends the chain.
    _RepeatCheck = calls.After(0.5f, [this] { CheckTaskSequence(); }, this);
}

// An idle cat set to Idle again reacts only with checkTask: at delay 0 it asks the stage now,
// otherwise later. A cat turning idle asks now with checkTask, whatever the delay, and without it
// after the delay. So (Idle, false, 0) does nothing to an idle cat, but makes a busy one look for
// work next frame.
void Employee::SetCharacterState(State state, bool checkTask, float delay) {
    if (state == State::Idle && CharacterState == State::Idle) {
        if (!checkTask) return;
        if (delay == 0) {
            if (StageController* stage = Stage()) stage->CharacterAction(this);
        } else {
            ScheduleCheckTask(delay);
        }
        return;
    }
    CharacterState = state;
    // The other states are only recorded; whoever sets them chooses the animation.
    if (state != State::Idle && state != State::Order) return;
    ChangeAnimation(Constants::ANIMNAME_IDLE_FRONT, true);
    if (state != State::Idle) return;
    if (checkTask) {
        if (StageController* stage = Stage()) stage->CharacterAction(this);
    } else {
        ScheduleCheckTask(delay);
    }
}

void Employee::DoIdle() { ChangeAnimation(Constants::ANIMNAME_IDLE_FRONT, true); }
void Employee::DoSleep() { ChangeAnimation(Constants::ANIMNAME_SLEEP, true); }

// --- Walking and animation ------------------------------------------------

void Employee::SetTarget(Engine::GameObject* target, CharacterWalkType walkType, std::function<void()> reachToTargetCallback) {
    Character::SetTarget(target, walkType, std::move(reachToTargetCallback));
    if (!target) return;
    // Whoever idles where this cat is sent to work steps aside.
    if (_MainTask)
        if (StageController* stage = Stage()) stage->MakeWay(this, target);
    auto* point = target->GetComponent<PointRoadController>();
    if (!point) return;
    // The tool is switched off as the walk is ordered; StartProduction switches it on after
    // arrival.
    point->DeactivatedTool();
    if (point->PointType() == NaviatorPointType::Obj) {
        // Remembered for StartProduction and FinishProduct, which find the tool through it.
        _CookToolPosition = target;
        _DestinationPoint = NaviatorPointType::Obj;
    } else if (point->PointType() == NaviatorPointType::Order) {
        _OrderPosition = target;
        _DestinationPoint = NaviatorPointType::Order;
    }
}

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// "a_b_c" gives three parts, and a name without an underscore gives one. The parts are views into
// the name, so it must outlive them.
std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = name.find('_', start);
        parts.push_back(name.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}
}  // namespace

// Tells whether the animation may play, and as a side effect records whether the cat shows its
// back. Names of one part and idle names pass without touching the side. "CarryFood_Back" sets the
// back side even when it is then refused because the cat holds no product.
bool Employee::ApplyAnimationRules(std::string_view animName, bool carryTestOnSecondPart) {
    const auto parts = SplitName(animName);
    if (parts.size() <= 1 || Lower(parts.front()) == "idle") return true;
    const std::string last = Lower(parts.back());
    if (last == "back") _OnBackSide = true;
    else if (last == "side" || last == "front") _OnBackSide = false;
    const std::string carry = Lower(carryTestOnSecondPart ? parts[1] : parts.front());
    return !(carry == "carryfood" && !_Product);
}

void Employee::SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback) {
    if (!skeleton || !skeleton->GetAnimationState()) return;
    if (!ApplyAnimationRules(animName, false)) return;
    PlayNow(animName, loop, std::move(finishCallback));
}

void Employee::ChangeAnimation(std::string_view animationName, bool loop, std::function<void()> finishCallback) {
    if (!skeleton || !skeleton->GetAnimationState() || !IsActiveAndEnabled()) return;
    auto play = [](Employee* self, std::string name, bool l, std::function<void()> cb) -> Engine::Routine {
        // The change waits for a fixed step, so the name travels as a string of its own: a view
        // might no longer be valid by then. This way also skips ApplyAnimationRules and leaves
        // _OnBackSide as it was.
        co_await Engine::WaitFixedStep{};
        self->PlayNow(name, l, std::move(cb));
    };
    StartRoutine(play(this, std::string(animationName), loop, std::move(finishCallback)));
}

void Employee::SetCharacterLeftRight(bool isLeftSide, bool) {
    // The side comes from _OnBackSide, not from the second argument, so the animation must be
    // chosen before the turn. Facing left is 180 degrees from the front but 0 from the back.
    if (skeleton) skeleton->rotationY = isLeftSide == _OnBackSide ? 0.0f : 180.0f;
}

std::string_view Employee::WalkAnimation(Direction d, bool normalWalk) const {
    switch (d) {
        case Direction::Top: return normalWalk ? Constants::ANIMNAME_WALK_BACK_UPDOWN : Constants::ANIMNAME_CARRYFOOD_BACK;
        case Direction::Bottom: return normalWalk ? Constants::ANIMNAME_WALK_FRONT_SIDE : Constants::ANIMNAME_CARRYFOOD_FRONT;
        case Direction::None: return {};
        // Left and right share one animation; SetCharacterLeftRight tells them apart by turning
        // the skeleton.
        default: return normalWalk ? Constants::ANIMNAME_WALK_FRONT_SIDE : Constants::ANIMNAME_CARRYFOOD_SIDE;
    }
}

void Employee::OnFrame() {
    Character::OnFrame();
    if (!_Product || !renderer) return;
    _Product->sortingLayer = renderer->sortingLayer;
    // With the cat at order 450 the product gets 451 from the front, and 449 from the back so that
    // the body covers it.
    _Product->sortingOrder = renderer->sortingOrder + (_OnBackSide ? -1 : 1);
    if (auto* product = _Product->gameObject().GetComponentInParent<ProductController>())
        product->SetOffset(_OnBackSide ? Engine::Vec3{0, 0.36f, 0} : Engine::Vec3{});
}

bool Employee::ChangesLayerAtDoors() const {
    // An exact type match: other classes derived from Employee get false, where a dynamic_cast
    // would let them through.
    return typeid(*this) == typeid(Employee) || typeid(*this) == typeid(MainCharacter);
}

void Employee::ChangeLayer(bool toCustomer) {
    if (renderer) renderer->sortingLayer = toCustomer ? "CustomerRender" : "EmployeeRender";
}

// --- Cooldown and price label ---------------------------------------------

void Employee::SetCooldown(float duration, std::function<void()> finishAction) {
    if (cooldownControl) {
        cooldownControl->SetCooldown(duration, std::move(finishAction));
        return;
    }
    // A cat without a bar still keeps time.
    Engine::DelayedCalls::Of(world()).After(duration, std::move(finishAction), this);
}

void Employee::ShowPriceText(double price) {
    // The label is shown even when there is no text to fill in.
    if (_CoinPosition) _CoinPosition->SetActive(true);
    if (!_TxtPrice) return;
    _TxtPrice->SetText(Utils::GameUtilities::ConvertGold(price));
    // The label grows with the amount, so the largest prices still read whole.
    auto* label = _CoinPosition ? _CoinPosition->GetComponent<Engine::SpriteRenderer>() : nullptr;
    const Engine::Sprite* art = label ? label->GetSprite() : nullptr;
    if (!art) return;
    constexpr float kRim = 0.34f;  // the label's rounded ends, both sides
    // The measured width is in pixels, so it is turned into world units and scaled like the text.
    // With art 0.9 wide, words of 0.8 stretch the label to 1.14, while words of 0.4 leave it at
    // 0.9.
    const float words = Engine::TextMetrics::Of(world()).Measurer().Width(_TxtPrice->text, _TxtPrice->fontSize, _TxtPrice->bold) /
                        Engine::kPixelsPerUnit * _TxtPrice->transform().LocalScale().x;
    label->size = {std::max(art->Size().x, words + kRim), art->Size().y};
}

void Employee::HidePriceTxt() {
    if (_CoinPosition) _CoinPosition->SetActive(false);
    // The product reference goes too, so a new product has to be set after this call, as
    // FinishProduct does.
    _Product = nullptr;
}

bool Employee::PriceShown() const { return _CoinPosition && _CoinPosition->ActiveSelf(); }

// --- Taking orders --------------------------------------------------------

bool Employee::OrderToCustomer(const std::shared_ptr<TaskInfo>& customerTask) {
    Customer* customer = customerTask ? customerTask->MainCustomer() : nullptr;
    // Uses the customer's own employee point and allows the chef call; the overload with a given
    // point does not call the chef.
    return StartOrder(customerTask, customer ? customer->GetEmployeePoint() : nullptr, true);
}

bool Employee::OrderToCustomer(const std::shared_ptr<TaskInfo>& customerTask, Engine::GameObject* orderPoint) {
    return StartOrder(customerTask, orderPoint, false);
}

bool Employee::StartOrder(const std::shared_ptr<TaskInfo>& customerTask, Engine::GameObject* orderPoint, bool callChef) {
    if (_MainTask || !customerTask) return false;
    Customer* customer = customerTask->MainCustomer();
    // Claimed before SetTarget, which asks idle cats to make way only when a task is set.
    _MainTask = customerTask;
    ReleaseRestPoint();
    SetCharacterState(State::Order, false, 0);
    if (customer) {
        customer->SetCharacterState(State::Order);
        customer->_WaitingForProduce = true;
    }
    auto arrived = [this, callChef] {
        DoIdle();
        SetCooldown(1.0f, [this, callChef] { TakeOrder(callChef); });
    };
    // Without a point, or closer than 0.1 to it, the walk is skipped and the one-second cooldown
    // starts right here.
    if (!orderPoint || Engine::Vec3::Distance(transform().Position(), orderPoint->transform().Position()) < 0.1f) arrived();
    else SetTarget(orderPoint, CharacterWalkType::NormalWalk, arrived);
    return true;
}

void Employee::TakeOrder(bool callChef) {
    // The local copy keeps the task alive while the customer is served, and _MainTask can then be
    // cleared.
    std::shared_ptr<TaskInfo> task = _MainTask;
    if (Customer* customer = task ? task->MainCustomer() : nullptr) {
        customer->OrderProduct();
        customer->MakeOrderCompleteAction();
        customer->_WaitingOnOrder = false;
    }
    // Must come before the check scheduled below, which does nothing while a task is set.
    _MainTask.reset();
    if (auto* audio = Manager::GameAudioManager::Instance()) {
        audio->PlaySound(AudioType::TakeOrder);
        audio->DoNya();
    }
    if (CharacterType == CharacterType::Casher && callChef)
        if (StageController* stage = Stage()) stage->RequestChef();
    // Older checks are replaced by a single one next frame, so they do not pile up.
    CancelCheckTask();
    ScheduleCheckTask(0);
}

// --- Production -----------------------------------------------------------

bool Employee::MakeProductOrder(const std::shared_ptr<ProductSlot>& slot, const std::shared_ptr<TaskObjInfo>& task) {
    // Stricter than the other job starts: the cat must also be in the Idle state.
    if (CharacterState != State::Idle || _MainTask || !slot || !task) return false;
    _MainTask = task;
    ReleaseRestPoint();
    slot->employee = this;
    _WorkSlot = slot;
    // Marked before the walk, so the order already reads as in production while the cat is on its
    // way.
    task->_OrderData->state = Utils::OrderState::InProduction;
    orderMaking = task->_OrderData;
    SetCharacterState(State::Work, false, 0);
    _OrderPosition = nullptr;
    // Cleared before SetTarget, which fills it only for a point of type Obj. Otherwise the tool of
    // the last job would be switched on again.
    _CookToolPosition = nullptr;
    _Product = nullptr;
    SetTarget(slot->productPoint, CharacterWalkType::NormalWalk, [this, slot] { StartProduction(slot); });
    return true;
}

// The result divides the production time, so a value of 1.25 turns 10 s into 8 s.
float Employee::ProductionSpeedAttribute() const {
    switch (CharacterType) {
        case CharacterType::MainCharacter: return StageController::CosmeticAttribute(CosmeticAttribute::MainCharacterProductionSpeed);
        case CharacterType::Chef: return StageController::CosmeticAttribute(CosmeticAttribute::ChefProductionSpeed);
        case CharacterType::Casher: return StageController::CosmeticAttribute(CosmeticAttribute::CasherProductionSpeed);
        default: return StageController::CosmeticAttribute(CosmeticAttribute::EmployeeProductionSpeed);
    }
}

void Employee::StartProduction(std::shared_ptr<ProductSlot> slot) {
    StageController* stage = Stage();
    // OnDisable clears orderMaking, so an arrival reported after that ends here.
    if (!stage || !orderMaking) return;
    if (_CookToolPosition)
        if (auto* point = _CookToolPosition->GetComponent<PointRoadController>()) {
            CookToolController* tool = point->CookTool();
            // Only the exact class ToolScissors is handed the cat's renderer; other tools start
            // through their point.
            if (tool && typeid(*tool) == typeid(ToolScissors)) static_cast<ToolScissors*>(tool)->Activated(renderer);
            else point->ActivatedTool();
        }
    switch (slot->productDirection) {
        case Direction::Left:
        case Direction::Right:
            SetAnimation(Constants::ANIMNAME_COOK_SIDE, true);
            // Set after the animation and directly from the slot, so the cat faces its work
            // whichever way it walked in.
            if (skeleton) skeleton->rotationY = slot->productDirection == Direction::Left ? 180.0f : 0.0f;
            break;
        case Direction::Top: SetAnimation(Constants::ANIMNAME_COOK_BACK, true); break;
        case Direction::Bottom: SetAnimation(Constants::ANIMNAME_COOK_FRONT, true); break;
        default: break;
    }
    const Utils::ProductType type = orderMaking->type;
    const Data::ProductData* data = stage->FindProductData(type);
    // Without product data both the time and the price come out as 0.
    float t = (data ? data->ProductTime : 0.0f) * stage->TimeFactor(type);
    bool instant = false;
    if (CharacterType == CharacterType::MainCharacter) {
        const int r = world().GetRandom().Sim().Range(0, 100);
        // At 15 percent a draw of 14 finishes at once and a draw of 15 does not. Other staff do
        // not draw at all.
        instant = r < Utils::GameUtilities::WholePercent(StageController::CosmeticAttribute(CosmeticAttribute::MainInstaCompleteDishRate));
    }
    if (!instant) t /= ProductionSpeedAttribute();
    const double price = (data ? data->ProductCost : 0.0) * static_cast<double>(stage->CostFactor(type));
    if (instant) FinishProduct(price, true);
    else SetCooldown(t, [this, price] { FinishProduct(price, false); });
}

void Employee::FinishProduct(double price, bool instant) {
    StageController* stage = Stage();
    if (!stage || !orderMaking) return;
    if (_CookToolPosition)
        if (auto* point = _CookToolPosition->GetComponent<PointRoadController>()) point->DeactivatedTool();
    auto* audio = Manager::GameAudioManager::Instance();
    if (audio) audio->PlaySound(AudioType::FinishItem);
    // The earlier state was Work; the cat is marked as delivering before the stage hears of the
    // product.
    SetCharacterState(State::Delivery, false, 0);
    auto* pools = Manager::ObjectPoolManager::Instance();
    Engine::GameObject* product = pools ? pools->GetObjectFromPool(Constants::PRODUCT_POOL_NAME, &gameObject()) : nullptr;
    if (product) {
        if (auto* pc = product->GetComponent<ProductController>()) pc->SetProductData(orderMaking->type, false, ProductPoint, price);
        product->transform().SetLocalPosition({});
    }
    // The price shows over the cat when the dish was instant or no casher is present; otherwise it
    // is hidden.
    if (instant || stage->CurrentCashers().empty()) ShowPriceText(price);
    else HidePriceTxt();
    SetProduct(product);
    GetRenderLayer();
    if (audio) audio->PlaySound(AudioType::FinishItem);
    // The slot is freed before the hand-over, so the stage finds it without an employee when
    // DeliveryProduct runs.
    if (_WorkSlot) _WorkSlot->employee = nullptr;
    _WorkSlot.reset();
    stage->DeliveryProduct(orderMaking, this, product);
}

// --- Delivery -------------------------------------------------------------

bool Employee::GetAndDeliveryProduct2(const std::shared_ptr<TaskDeliveryInfo>& data) {
    if (_MainTask || !data) return false;
    // The claim is made here because GetAndDeliveryProduct itself does not check for a running
    // task.
    _MainTask = data;
    ReleaseRestPoint();
    SetCharacterState(State::Delivery, false, 0);
    GetAndDeliveryProduct(data);
    return true;
}

void Employee::GetAndDeliveryProduct(const std::shared_ptr<TaskDeliveryInfo>& deliveryData) {
    auto delivery = deliveryData->_DeliveryOrderData;
    SetTarget(delivery->deliverySlot->getPoint, CharacterWalkType::CarryFoodWalk, [this, delivery] {
        // The slot is marked empty on arrival, even if the product has vanished meanwhile; the
        // stage is then given a null product.
        delivery->deliverySlot->_BeEmpty = true;
        Engine::GameObject* product = delivery->product.Get();
        if (product) {
            product->SetParent(ProductPoint ? ProductPoint : &gameObject(), false);
            product->transform().SetLocalPosition({});
        }
        if (StageController* stage = Stage()) stage->DeliveryProduct(delivery->orderData, this, product);
        // Cleared after the hand-over, so during DeliveryProduct the cat still counts as busy and
        // the job starts refuse it.
        _MainTask.reset();
    });
}

bool Employee::DoDelivery(const std::shared_ptr<TaskDeliveryInfo>& task) {
    if (_MainTask || !task) return false;
    _MainTask = task;
    ReleaseRestPoint();
    // The cat walks with empty paws and leaves the pickup to the stage, with _MainTask still set
    // on arrival.
    SetTarget(task->_DeliveryOrderData->deliverySlot->getPoint, CharacterWalkType::NormalWalk, [this, task] {
        if (StageController* stage = Stage()) stage->DoCasherDeliveryAction(this, task);
    });
    return true;
}

// --- Resting --------------------------------------------------------------

void Employee::GoToRestPoint(const std::vector<PointRoadController*>& restPointList, PointRoadController* importance) {
    if (_CurrentRestPoint || _MainTask) return;
    // The preferred point wins if nobody rests there, however far away it is; otherwise the list
    // below decides.
    if (importance && !importance->RestingStaff()) {
        SetCharacterState(State::Work, false, 0);
        _CurrentRestPoint = importance;
        importance->SetEmployeeRestPoint(this);
        SetTarget(&importance->gameObject(), CharacterWalkType::NormalWalk, [this] {
            // Written directly, because SetCharacterState would bring up the standing animation
            // that DoSleep is meant to replace.
            CharacterState = State::Idle;
            DoSleep();
            if (skeleton) skeleton->rotationY = 0;
            if (StageController* stage = Stage()) stage->CharacterAction(this);
            // A second look shortly afterwards, which does nothing if the first one brought a
            // task.
            ScheduleCheckTask(0.1f);
        });
        return;
    }
    std::vector<PointRoadController*> free;
    for (PointRoadController* p : restPointList)
        if (p && !p->RestingStaff()) free.push_back(p);
    // With every point taken the cat keeps its state and leaves it to the stage to make room.
    if (free.empty()) {
        if (StageController* stage = Stage()) stage->MakeRoom(this);
        return;
    }
    const Engine::Vec3 here = transform().Position();
    // Squared distances sort the same way as real ones, 4 before 9 like 2 before 3, and save the
    // root. Points equally far keep their order in the list, so the choice is repeatable.
    std::stable_sort(free.begin(), free.end(), [&](PointRoadController* a, PointRoadController* b) {
        return (a->transform().Position() - here).SqrLength() < (b->transform().Position() - here).SqrLength();
    });
    PointRoadController* target = free.front();
    SetCharacterState(State::Work, false, 0);
    _CurrentRestPoint = target;
    // Claimed before the walk starts, so another cat choosing in the meantime sees the point as
    // taken.
    target->SetEmployeeRestPoint(this);
    SetTarget(&target->gameObject(), CharacterWalkType::NormalWalk, [this] {
        CharacterState = State::Idle;
        DoSleep();
        if (skeleton) skeleton->rotationY = 0;
        // Work that came while walking here was offered only to idle staff:
        // without this look a queued task waits until something else wakes us.
        if (StageController* stage = Stage()) stage->CharacterAction(this);
    });
}

}  // namespace Quill::Whiskerdom::Controller
