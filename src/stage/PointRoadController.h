#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/FieldVisitor.h"

class CookToolController;

namespace Quill::Whiskerdom::Controller {

class CargoCustomer;
class Employee;

// The point of a walk graph, rest spot or queue: its kind, the workstation
// tool standing there, who rests there and who waits there.
class PointRoadController : public Engine::Component {
    WK_COMPONENT(PointRoadController)
public:
    Utils::NaviatorPointType _PointType = Utils::NaviatorPointType::None;
    CookToolController* _MainTool = nullptr;
    Engine::Weak<Employee> _RestingStaff;
    Engine::Weak<CargoCustomer> _CurrentCargo;

    Utils::NaviatorPointType PointType() const { return _PointType; }
    CookToolController* CookTool() const { return _MainTool; }
    Employee* RestingStaff() const { return _RestingStaff.Get(); }
    CargoCustomer* CurrentCargo() const { return _CurrentCargo.Get(); }

    // Only workstation points animate their tool.
    void ActivatedTool();
    void DeactivatedTool();
    void SetEmployeeRestPoint(Employee* staff);
    // Waiting-queue places: a cargo customer leaves the place it holds and walks here.
    void SetCargoCustomer(CargoCustomer* cargo);
    void EmptySlot();

    void VisitFields(Engine::FieldVisitor& v) override;
};

}  // namespace Quill::Whiskerdom::Controller
