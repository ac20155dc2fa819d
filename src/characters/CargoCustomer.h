#pragma once

#include <functional>
#include <string>

#include "characters/Customer.h"

class Stage6Controller;

namespace Quill::Whiskerdom::Controller {

class PointRoadController;

// A customer of the cargo stage: orders everything at one window, then waits
// single file until its whole order has been brought to the counter. Its
// skeleton has a side and a front view instead of being mirrored.
class CargoCustomer : public Customer {
    WK_COMPONENT(CargoCustomer)
public:
    Engine::Weak<PointRoadController> _CurrentPointRoad;
    bool _HaveOrder = false;
    bool _Turn = false;
    std::string _AnimationName;
    std::function<void()> _CompleteAnimationCallBack;
    Engine::Weak<PointRoadController> _CurrentQueueSlot;

    void OnEnable() override;
    void OnDisable() override;

    void SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback = {}) override;
    void SetCharacterState(Utils::CharacterState state, Engine::GameObject* target = nullptr) override;
    void MakeOrderCompleteAction() override;
    void CalcDirection(Engine::Vec3) override {}
    void SelectDestiation() override;
    void OrderProduct() override;
    Engine::GameObject* GetEmployeePoint() const override;

    bool TurnsAtTurnPoints() const override { return true; }
    void SetTurn() override;
    void ResetTurn() { _Turn = false; }

    PointRoadController* CurrentQueueSlot() const { return _CurrentQueueSlot.Get(); }
    // Gives up the queue place it holds.
    void EmptySlot();
    void GoToWaitingQueue(PointRoadController* point);

    // The skeleton's own name for a shared animation name.
    static std::string_view MapAnimation(std::string_view animName, bool turned);

private:
    static Stage6Controller* CargoStage();
};

}  // namespace Quill::Whiskerdom::Controller
