/*
 * Builds search entries that each own a full copy of the path behind them, so branches from one
 * node can grow apart without affecting each other.
 */
#include "navigation/PathNodeProcess.h"

#include "navigation/PathNode.h"
#include "navigation/PathResult.h"

PathNodeProcess::PathNodeProcess(PathNode* mainNode, PathNode* startNode, const PathResult* pathResult)
    : _MainNode(mainNode), _StartNode(startNode), _PathResult(std::make_shared<PathResult>()) {
    const Engine::Vec3 a = mainNode->transform().Position();
    const Engine::Vec3 b = startNode->transform().Position();
    // Squaring favours short steps: two of length 3 cost 18, one of length 6 costs 36.
    _Score = mainNode->BonusScore() + (a - b).SqrLength();
    if (pathResult && pathResult->_ListPath) {
        _PathResult->_ListPath.emplace();
        _PathResult->_ListPath->reserve(pathResult->_ListPath->size() + 1);
        _PathResult->_ListPath->assign(pathResult->_ListPath->begin(), pathResult->_ListPath->end());
    }
    // Comes last because AddNode copies the score and nodes as they stand now.
    if (mainNode != startNode) _PathResult->AddNode(*this);
}

PathNodeProcess::PathNodeProcess(PathNode* mainNode) : _MainNode(mainNode) {}

PathNodeProcess PathNodeProcess::Step() const {
    PathNodeProcess s(_MainNode);
    s._StartNode = _StartNode;
    s._Score = _Score;
    return s;
}
