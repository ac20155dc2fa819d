#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "navigation/PathNodeProcess.h"

namespace Quill::Whiskerdom::Controller {
class PointRoadController;
}

class PathFindingSystem;
class PathNode;
class PathResult;
class PathWalker;

// The path follower every character carries: finds the node it stands on,
// asks its graph for a path, and walks it at fixed steps with constant speed.
// It is the only code that moves characters.
class MovementOnPath : public Engine::Component {
    WK_COMPONENT(MovementOnPath)
public:
    using Callback = std::function<void()>;
    using PointRoadController = Quill::Whiskerdom::Controller::PointRoadController;
    using Direction = Quill::Whiskerdom::Utils::Direction;
    using CharacterWalkType = Quill::Whiskerdom::Controller::CharacterWalkType;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    void SetPathFindingSystem(PathFindingSystem* system);
    // Starts a trip to target, an object carrying a PathNode.
    void SetTarget(Engine::GameObject* target, CharacterWalkType walkType, Callback toTargetCallback);
    void CommandPathFinding(PathNode* start, PathNode* end, Callback finishPathAction);
    // The search's answer: begins walking path (nothing: the walker stays).
    void StartRun(std::shared_ptr<PathResult> path);
    void SetupPath();
    void CompletePath();
    void ReloadPath();
    void SetCurrentNode(PointRoadController* point);
    void SetMovementSpeed(float speed) { _MovementSpeed = speed; }
    float GetMovementSpeed() const { return _MovementSpeed + _BonusSpeed; }
    // Ignores dir: the facing follows the current path segment.
    void CalcDirection(Engine::Vec3 dir);

    Direction CurrentDirection = Direction::None;
    CharacterWalkType walkType = CharacterWalkType::None;
    PathWalker* character = nullptr;

    // State, for the stage's checks and the debug overlay.
    PathFindingSystem* GetPathFindingSystem() const { return _PathFindingSystem.Get(); }
    PointRoadController* CurrentNode() const { return _CurrentNode.Get(); }
    PathNode* CurrentEnd() const { return _CurrentEnd.Get(); }
    PathNode* EndPath() const { return _EndPath.Get(); }
    PathNode* CurrentStart() const { return _CurrentStart.Get(); }
    const std::vector<PathNodeProcess>& ListPath() const { return _ListPath; }
    int32_t PathCount() const { return _PathCount; }
    bool AllowRun() const { return _AllowRun; }
    bool WaitForPath() const { return _WaitForPath; }
    bool WaitForGuidingSystem() const { return _WaitForGuidingSystem; }
    bool IsWalking() const { return _AllowRun && _EndPath.Get() != nullptr; }
    const std::string& PathCode() const { return _PathCode; }
    const std::string& PreviousPathCode() const { return _PreviousPathCode; }
    float BonusSpeed() const { return _BonusSpeed; }
    Engine::Vec3 AnimationDirection() const { return _AnimationDirection; }

private:
    Engine::Routine GetNearestNode();
    Engine::Routine AfterFixedStep(void (MovementOnPath::*action)());
    void NodeKnown();
    PathNode* NodeOf(const Engine::GameObject* obj) const;
    void ActOnPoint();
    void Place(Engine::Vec3 position);
    Engine::Vec3 Position() const;

    Engine::Weak<PathFindingSystem> _PathFindingSystem;
    Engine::Weak<PathNode> _StartNode, _EndNode;
    std::vector<PathNodeProcess> _ListPath;
    bool _AllowRun = true;
    int32_t _PathCount = 0;
    Engine::Weak<PathNode> _CurrentStart;
    Engine::Weak<PathNode> _CurrentEnd;
    Engine::Weak<PathNode> _EndPath;
    Engine::Weak<PathNode> _StartPath;
    std::string _PathCode, _PreviousPathCode;
    Engine::Vec3 _MoveVec;
    float _MovementSpeed = 1;
    float _BonusSpeed = 0;
    Callback _FinishPathCallBack;
    Engine::Weak<PointRoadController> _CurrentNode;
    bool _WaitForPath = false;
    Engine::Weak<Engine::GameObject> _Target;
    bool _WaitForGuidingSystem = false;
    Engine::Vec3 _AnimationDirection;
};
