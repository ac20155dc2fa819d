#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class PathNode;
class PathFindingSystem;
class PathResult;

// A stored path from its owner node to one destination, as node indices of
// the owner's graph (owner first, destination last).
class MappingPath {
public:
    MappingPath() = default;
    MappingPath(PathNode* destination, std::vector<int32_t> indices)
        : _Destination(destination), _ListNodeIndex(std::move(indices)) {}

    // A fresh path of the stored nodes; every entry scores -1.
    std::shared_ptr<PathResult> GetPath(const PathFindingSystem& system) const;

    PathNode* _Destination = nullptr;
    std::vector<int32_t> _ListNodeIndex;
};
