/*
 * Walks an object along a graph of nodes to a target and calls back on arrival. Being given the
 * graph settles which node the walker stands on, by a scan over several frames if none was set; a
 * target set meanwhile waits for it. A path found is stored, set up after one fixed step and then
 * followed in FixedUpdate, which moves toward _CurrentEnd until that is _EndPath and it is
 * reached. While a path is followed, _PathCount is the index of _CurrentEnd in _ListPath, so the
 * two must change together.
 */
#include "navigation/MovementOnPath.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "navigation/PathFindingSystem.h"
#include "navigation/PathNode.h"
#include "navigation/PathResult.h"
#include "navigation/PathWalker.h"
#include "stage/PointRoadController.h"

WK_REGISTER_COMPONENT(MovementOnPath)

using Engine::Vec3;
using Quill::Whiskerdom::Utils::NaviatorPointType;

namespace {

// Too short a vector gives zero instead of a division by almost nothing, so a walker standing on
// its waypoint gets no direction.
Vec3 Normalise(Vec3 v) {
    const float len = v.Length();
    return len > 1e-5f ? v / len : Vec3{};
}

}  // namespace

void MovementOnPath::VisitFields(Engine::FieldVisitor& v) { v.Field("_MovementSpeed", _MovementSpeed); }

void MovementOnPath::Start() {
    if (!character) character = GetComponent<PathWalker>();
}

Vec3 MovementOnPath::Position() const { return transform().Position(); }
void MovementOnPath::Place(Vec3 position) { transform().SetPosition(position); }

// Null in gives null out, so a missing target or standing point reaches CommandPathFinding, which
// reports it.
PathNode* MovementOnPath::NodeOf(const Engine::GameObject* obj) const { return obj ? obj->GetComponent<PathNode>() : nullptr; }

void MovementOnPath::SetCurrentNode(PointRoadController* point) { _CurrentNode = point; }

void MovementOnPath::SetPathFindingSystem(PathFindingSystem* system) {
    _PathFindingSystem = system;
    if (!_CurrentNode.Get()) StartRoutine(GetNearestNode());
    else NodeKnown();
}

Engine::Routine MovementOnPath::GetNearestNode() {
    PathFindingSystem* graph = _PathFindingSystem.Get();
    if (graph && !graph->ListNode().empty()) {
        // Held weakly: the stage may go away while we wait between frames.
        std::vector<Engine::Weak<PathNode>> nodes(graph->ListNode().begin(), graph->ListNode().end());
        // The node is told only when the scan is over: a target given meanwhile
        // waits for it instead of setting off from a half-scanned guess, whose
        // walk the end of the scan would then cut short.
        Engine::Weak<PointRoadController> nearest = nodes[0]->PointRoad();
        float best = (nodes[0]->transform().Position() - Position()).SqrLength();
        for (size_t i = 1; i < nodes.size(); ++i) {
            PathNode* node = nodes[i].Get();
            if (!node) continue;
            const float d = (node->transform().Position() - Position()).SqrLength();
            if (d < best) {  // the earlier node wins a tie
                best = d;
                nearest = node->PointRoad();
            }
            // Spreads a large graph over frames: with 25 nodes the scan pauses after nodes 10 and
            // 20. The walker's position is read again for each node, so it is current after a
            // pause.
            if (i % 10 == 0) co_await Engine::NextFrame{};
        }
        _CurrentNode = nearest.Get();
    }
    NodeKnown();
}

void MovementOnPath::NodeKnown() {
    if (_WaitForGuidingSystem) {
        _WaitForGuidingSystem = false;
        PointRoadController* current = _CurrentNode.Get();
        CommandPathFinding(NodeOf(current ? &current->gameObject() : nullptr), NodeOf(_Target.Get()), _FinishPathCallBack);
    }
    // Clears the leftovers of an earlier trip; with _EndPath null FixedUpdate does nothing. A path
    // started just above is not lost, as SetupPath fills these in after the next fixed step.
    _CurrentStart = nullptr;
    _CurrentEnd = nullptr;
    _StartPath = nullptr;
    _EndPath = nullptr;
}

void MovementOnPath::SetTarget(Engine::GameObject* target, CharacterWalkType type, Callback toTargetCallback) {
    CurrentDirection = Direction::None;
    walkType = type;
    if (character) character->SetDirectionWalk(Direction::None, type);
    _Target = target;
    _FinishPathCallBack = std::move(toTargetCallback);
    if (PointRoadController* current = _CurrentNode.Get()) {
        _WaitForGuidingSystem = false;
        PathNode* start = NodeOf(&current->gameObject());
        _StartNode = start;
        CommandPathFinding(start, NodeOf(target), _FinishPathCallBack);
    } else {
        // NodeKnown picks the trip up from _Target and _FinishPathCallBack; a second call before
        // then replaces both, so only the latest target is walked to.
        _WaitForGuidingSystem = true;
    }
}

void MovementOnPath::CommandPathFinding(PathNode* start, PathNode* end, Callback finishPathAction) {
    _WaitForPath = true;
    _FinishPathCallBack = std::move(finishPathAction);
    _StartNode = start;
    _EndNode = end;
    PathFindingSystem* graph = _PathFindingSystem.Get();
    if (!start || !end || !graph) {
        // A target or a standing point without a node (or no graph) is a stage-template fault:
        // report it and stand still, as when no path exists.
        _WaitForPath = false;
        Engine::LogWarning(fmt::format("Character: {} has no walk-graph node for its {}{}", gameObject().Name(),
                                       !graph ? "graph" : (!start ? "standing point" : "target"),
                                       !end && _Target.Get() ? " '" + _Target.Get()->Path() + "'" : std::string()));
        return;
    }
    if (start != end) {
        // The answer may come after this walker is gone, so the callback holds it weakly.
        Engine::Weak<MovementOnPath> self(this);
        graph->CommandPathFinding(start, end, [self](std::shared_ptr<PathResult> path) {
            if (MovementOnPath* me = self.Get()) me->StartRun(std::move(path));
        });
        return;
    }
    // Same node but off its spot: a path of one entry walks back onto it and arrives the usual
    // way.
    if ((start->transform().Position() - Position()).SqrLength() != 0.0f) {
        auto path = std::make_shared<PathResult>();
        path->AddNode(PathNodeProcess(start, start, nullptr));
        StartRun(std::move(path));
        return;
    }
    // Already standing on the target: arrive once, now, and leave nothing
    // running that would arrive a second time a step later.
    _WaitForPath = false;
    _ListPath.clear();
    _CurrentEnd = end;
    _EndPath = nullptr;
    _AllowRun = true;
    if (end->PointRoad()) _CurrentNode = end->PointRoad();
    if (_FinishPathCallBack) {
        Callback cb = _FinishPathCallBack;
        cb();
    }
}

void MovementOnPath::StartRun(std::shared_ptr<PathResult> path) {
    _WaitForPath = false;
    if (!path || path->Empty()) {
        Engine::LogWarning(fmt::format("Character: {} Path Not Found", gameObject().Name()));
        return;
    }
    _PreviousPathCode = std::move(_PathCode);
    _PathCode = path->ToText();
    _ListPath = *path->_ListPath;
    StartRoutine(AfterFixedStep(&MovementOnPath::SetupPath));
}

Engine::Routine MovementOnPath::AfterFixedStep(void (MovementOnPath::*action)()) {
    co_await Engine::WaitFixedStep{};
    (this->*action)();
}

// Standing within 0.00001 of the first node counts as being on it (the limit below is that
// distance squared), and the walk heads straight for the second; otherwise the first node is the
// first goal.
void MovementOnPath::SetupPath() {
    if (_ListPath.empty()) return;  // the trip ended or was replaced meanwhile
    PathNode* first = _ListPath.front()._MainNode;
    const Vec3 pos = Position();
    const Vec3 p0 = first->transform().Position();
    // A one-entry path has no second node to head for: walk to its only node.
    if ((p0 - pos).SqrLength() < 1e-10f && _ListPath.size() > 1) {
        PathNode* second = _ListPath[1]._MainNode;
        _CurrentStart = first;
        _CurrentEnd = second;
        _PathCount = 1;
        _MoveVec = second->transform().Position() - p0;
    } else {
        _CurrentEnd = first;
        _PathCount = 0;
        _MoveVec = p0 - pos;
    }
    _AnimationDirection = _MoveVec;
    PathNode* last = _ListPath.back()._MainNode;
    _EndPath = last;
    _AllowRun = true;
    // A last node without a point leaves _BonusSpeed as the trip before set it; a point of another
    // type than Start or End puts it back to 0.
    if (PointRoadController* point = last->PointRoad()) {
        const NaviatorPointType type = point->PointType();
        if (type == NaviatorPointType::Start || type == NaviatorPointType::End) {
            // [0.1, 0.5): the generator's range includes its upper end.
            float bonus;
            do bonus = world().GetRandom().Sim().Range(0.1f, 0.5f);
            while (bonus >= 0.5f);
            _BonusSpeed = bonus;
        } else {
            _BonusSpeed = 0;
        }
    }
}

void MovementOnPath::CompletePath() {
    if (_FinishPathCallBack) {
        Callback cb = _FinishPathCallBack;  // the callback may set a new target
        cb();
    }
}

// Begins the stored path again from its first node, not from the node last passed; after arrival
// the list is empty and nothing happens.
void MovementOnPath::ReloadPath() {
    if (_ListPath.empty()) return;
    auto path = std::make_shared<PathResult>();
    path->_ListPath = _ListPath;
    StartRun(std::move(path));
}

// The argument is ignored: the character faces along _AnimationDirection, which follows the whole
// segment rather than the bit still to go.
void MovementOnPath::CalcDirection(Vec3) {
    if (character) character->CalcDirection(_AnimationDirection);
}

void MovementOnPath::FixedUpdate() {
    if (!_AllowRun) return;
    PathNode* endPath = _EndPath.Get();
    if (!endPath) return;
    PathNode* currentEnd = _CurrentEnd.Get();
    if (!currentEnd) {  // the graph went away under the walker
        _EndPath = nullptr;
        return;
    }
    const float step = (_MovementSpeed + _BonusSpeed) * world().GetTime().DeltaTime();
    const Vec3 pos = Position();

    if (currentEnd != endPath) {
        const Vec3 d = currentEnd->transform().Position() - pos;
        const float dist = d.Length();
        _MoveVec = Normalise(d);
        CalcDirection(_AnimationDirection);
        if (d.SqrLength() >= step * step) {
            Place(pos + _MoveVec * step);
            return;
        }
        if (_PathCount >= static_cast<int32_t>(_ListPath.size()) - 1) return;
        ++_PathCount;
        // p is the node just reached and q the next one. With a step of 0.05 and 0.03 left to p,
        // the walker ends 0.02 along the new segment, so it does not slow down at corners.
        const Vec3 p = currentEnd->transform().Position();
        PathNode* next = _ListPath[static_cast<size_t>(_PathCount)]._MainNode;
        _CurrentEnd = next;
        const Vec3 q = next->transform().Position();
        _AnimationDirection = q - p;
        // The rest of the step carries over onto the new segment.
        Place(pos + _MoveVec * dist + Normalise(q - p) * (step - dist));
        // _CurrentEnd has moved on already, so a point acts when the walker sets off toward it,
        // not when it is reached. The first goal, chosen in SetupPath, is not acted on.
        ActOnPoint();
        return;
    }

    // Set from the start of the last segment, before arrival, so a target given now is routed from
    // the end node.
    _CurrentNode = endPath->PointRoad();
    const Vec3 d = endPath->transform().Position() - pos;
    _MoveVec = Normalise(d) * step;
    CalcDirection(_AnimationDirection);
    if (d.SqrLength() < step * step) {
        Place(endPath->transform().Position());
        // An empty list makes a SetupPath still pending, or a ReloadPath, do nothing; the finish
        // callback follows one fixed step later.
        _ListPath.clear();
        _AllowRun = false;
        StartRoutine(AfterFixedStep(&MovementOnPath::CompletePath));
    } else {
        Place(pos + _MoveVec);
    }
}

void MovementOnPath::ActOnPoint() {
    PathNode* waypoint = _CurrentEnd.Get();
    PointRoadController* point = waypoint ? waypoint->PointRoad() : nullptr;
    if (!point) return;
    switch (point->PointType()) {
        case NaviatorPointType::Turn: {
            // Only cargo customers turn; anyone else walks through the point.
            if (!character || !character->TurnsAtTurnPoints()) return;
            character->SetTurn();
            // Skipping needs two nodes after the turn point; nearer the end the
            // turn point is walked to like any other.
            if (static_cast<size_t>(_PathCount) + 2 >= _ListPath.size()) return;
            // In a path of six with the turn point at index 2, _PathCount becomes 4: the walker is
            // put on node 3 and heads for node 4, skipping node 2. In a path of four, 2 + 2
            // reaches the size and the check above returns.
            _PathCount += 2;
            Place(_ListPath[static_cast<size_t>(_PathCount) - 1]._MainNode->transform().Position());
            _CurrentEnd = _ListPath[static_cast<size_t>(_PathCount)]._MainNode;
            return;
        }
        case NaviatorPointType::Out:
            if (character && character->ChangesLayerAtDoors()) character->ChangeLayer(true);
            return;
        case NaviatorPointType::In:
            if (character && character->ChangesLayerAtDoors()) character->ChangeLayer(false);
            return;
        default:
            return;
    }
}
