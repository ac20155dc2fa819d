#pragma once
#include <memory>

class PathNode;
class PathResult;

// One entry of a path, and the unit of work of the path search: a node, the
// node the path came from, the whole path up to and including this entry, and
// the cost of the step into the node.
//
// The copy of an entry kept inside a path holds no path of its own; otherwise
// every path would own itself.
class PathNodeProcess {
public:
    // A new path copied from pathResult's entries (none if it has no list yet),
    // with this entry appended when mainNode differs from startNode. Score: the
    // node's bonus score plus the squared distance of the step.
    PathNodeProcess(PathNode* mainNode, PathNode* startNode, const PathResult* pathResult);
    // An entry of a stored path map: no start node, no path, score -1.
    explicit PathNodeProcess(PathNode* mainNode);

    PathNodeProcess(const PathNodeProcess&) = default;
    PathNodeProcess(PathNodeProcess&&) noexcept = default;
    PathNodeProcess& operator=(const PathNodeProcess&) = default;
    PathNodeProcess& operator=(PathNodeProcess&&) noexcept = default;

    // The entry as stored inside a path: the same step without the path.
    PathNodeProcess Step() const;

    PathNode* _MainNode = nullptr;
    PathNode* _StartNode = nullptr;
    std::shared_ptr<PathResult> _PathResult;
    float _Score = -1;
};
