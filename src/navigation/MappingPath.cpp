#include "navigation/MappingPath.h"

#include "navigation/PathFindingSystem.h"
#include "navigation/PathNode.h"
#include "navigation/PathResult.h"

std::shared_ptr<PathResult> MappingPath::GetPath(const PathFindingSystem& system) const {
    auto path = std::make_shared<PathResult>();
    path->_ListPath.emplace();
    path->_ListPath->reserve(_ListNodeIndex.size());
    const auto& nodes = system.ListNode();
    // Indices were checked against the graph when the map was loaded or built.
    for (int32_t index : _ListNodeIndex) path->_ListPath->emplace_back(nodes[static_cast<size_t>(index)]);
    return path;
}
