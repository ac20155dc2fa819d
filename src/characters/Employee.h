#pragma once

#include <memory>
#include <vector>

#include "characters/Character.h"

namespace Engine { class TextRenderer; }
class OrderData;
class TaskInfo;
class TaskObjInfo;
class TaskDeliveryInfo;

namespace Quill::Whiskerdom::Controller {

class EmployeeCooldown;
class PointRoadController;
struct ProductSlot;

// Any member of staff: employees, chefs and cashers (and, derived, the
// player's own cat). Staff never choose work: the stage hands them one task
// at a time through the operations below and they report back to it.
class Employee : public Character {
    WK_COMPONENT(Employee)
public:
    std::shared_ptr<OrderData> orderMaking;
    EmployeeCooldown* cooldownControl = nullptr;
    Engine::GameObject* _OrderPosition = nullptr;
    Engine::GameObject* _CookToolPosition = nullptr;
    Engine::GameObject* _CoinPosition = nullptr;
    Engine::TextRenderer* _TxtPrice = nullptr;
    bool _OnBackSide = false;
    PointRoadController* _CurrentRestPoint = nullptr;
    std::shared_ptr<TaskInfo> _MainTask;
    Utils::NaviatorPointType _DestinationPoint = Utils::NaviatorPointType::None;

    const std::shared_ptr<TaskInfo>& MainTask() const { return _MainTask; }
    Utils::NaviatorPointType DestinationPoint() const { return _DestinationPoint; }
    bool IsFree() const { return !_MainTask; }

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Task operations; false means busy, so the stage offers the task elsewhere.
    virtual bool OrderToCustomer(const std::shared_ptr<TaskInfo>& customerTask);
    virtual bool OrderToCustomer(const std::shared_ptr<TaskInfo>& customerTask, Engine::GameObject* orderPoint);
    bool MakeProductOrder(const std::shared_ptr<ProductSlot>& slot, const std::shared_ptr<TaskObjInfo>& task);
    bool GetAndDeliveryProduct2(const std::shared_ptr<TaskDeliveryInfo>& data);
    void GetAndDeliveryProduct(const std::shared_ptr<TaskDeliveryInfo>& deliveryData);
    virtual bool DoDelivery(const std::shared_ptr<TaskDeliveryInfo>& task);
    void GoToRestPoint(const std::vector<PointRoadController*>& restPointList, PointRoadController* importance);
    void EmptyTask() { _MainTask.reset(); }
    void SetCooldown(float duration, std::function<void()> finishAction);
    void ShowPriceText(double price);
    void HidePriceTxt();
    bool PriceShown() const;
    void ChangeLayer(bool toCustomer) override;
    // Only plain employees and the main character switch layers at doors.
    bool ChangesLayerAtDoors() const override;

    using Character::SetCharacterState;
    virtual void SetCharacterState(Utils::CharacterState state, bool checkTask, float delay);
    void CheckTask();
    void CheckTaskSequence();
    void CancelCheckTask();
    virtual void DoIdle();
    void DoSleep() override;

    void SetTarget(Engine::GameObject* target, CharacterWalkType walkType, std::function<void()> reachToTargetCallback) override;
    void SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback = {}) override;
    void SetCharacterLeftRight(bool isLeftSide, bool backSide) override;
    void OnFrame() override;
    // Plays an animation at the next fixed step.
    void ChangeAnimation(std::string_view animationName, bool loop, std::function<void()> finishCallback = {});

protected:
    std::string_view WalkAnimation(Utils::Direction d, bool normalWalk) const override;
    // Facing and carried-product rules of an animation name; false when it must not play.
    bool ApplyAnimationRules(std::string_view animName, bool carryTestOnSecondPart);
    void ReleaseRestPoint();
    void ScheduleCheckTask(float delay);

private:
    bool StartOrder(const std::shared_ptr<TaskInfo>& customerTask, Engine::GameObject* orderPoint, bool callChef);
    void TakeOrder(bool callChef);
    void StartProduction(std::shared_ptr<ProductSlot> slot);
    void FinishProduct(double price, bool instant);
    float ProductionSpeedAttribute() const;

    std::shared_ptr<ProductSlot> _WorkSlot;
    std::vector<Engine::RoutineHandle> _PendingChecks;
    uint64_t _RepeatCheck = 0;
};

}  // namespace Quill::Whiskerdom::Controller
