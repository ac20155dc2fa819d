/*
 * Keeps what stands at one point of the floor: a tool switched only at Obj points, a resting staff
 * member and a waiting cargo customer, both held weakly.
 */
#include "stage/PointRoadController.h"

#include "characters/CargoCustomer.h"
#include "characters/CookToolController.h"
#include "characters/Employee.h"
#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(PointRoadController)

void PointRoadController::ActivatedTool() {
    if (_MainTool && _PointType == Utils::NaviatorPointType::Obj) _MainTool->Activated();
}

void PointRoadController::DeactivatedTool() {
    if (_MainTool && _PointType == Utils::NaviatorPointType::Obj) _MainTool->Deactivated();
}

void PointRoadController::SetEmployeeRestPoint(Employee* staff) { _RestingStaff = staff; }

void PointRoadController::EmptySlot() { _CurrentCargo = nullptr; }

void PointRoadController::SetCargoCustomer(CargoCustomer* cargo) {
    if (!cargo) return;
    // Leaving the old place comes first: if the customer already holds this very place, emptying
    // it afterwards would wipe the entry made below.
    cargo->EmptySlot();
    _CurrentCargo = cargo;
    cargo->GoToWaitingQueue(this);
    cargo->_CurrentQueueSlot = this;
}

void PointRoadController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_PointType", _PointType);
    v.Ref("_MainTool", _MainTool);
}

}  // namespace Quill::Whiskerdom::Controller
