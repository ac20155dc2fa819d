#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/FieldVisitor.h"

class CookToolController;

namespace Quill::Whiskerdom::Controller {

class Employee;

// The point of a walk graph, rest spot or queue: its kind, the workstation
// tool standing there and who rests there.
class PointRoadController : public Engine::Component {
    WK_COMPONENT(PointRoadController)
public:
    Utils::NaviatorPointType _PointType = Utils::NaviatorPointType::None;
    CookToolController* _MainTool = nullptr;
    Engine::Weak<Employee> _RestingStaff;

    Utils::NaviatorPointType PointType() const { return _PointType; }
    CookToolController* CookTool() const { return _MainTool; }
    Employee* RestingStaff() const { return _RestingStaff.Get(); }

    // Only workstation points animate their tool.
    void ActivatedTool();
    void DeactivatedTool();
    void SetEmployeeRestPoint(Employee* staff);

    void VisitFields(Engine::FieldVisitor& v) override;
};

}  // namespace Quill::Whiskerdom::Controller
