/*
 * Holds a node's authored links and its stored paths to other nodes. Paths are kept as node
 * indices and not as pointers, which lets CreatePath and AddMapFromData exchange them with a file
 * directly. Lookups and additions scan the list over frames, so both must expect it to change
 * during a wait.
 */
#include "navigation/PathNode.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "navigation/PathFindingSystem.h"
#include "navigation/PathResult.h"
#include "stage/PointRoadController.h"

WK_REGISTER_COMPONENT(PathNode)

void PathNode::VisitFields(Engine::FieldVisitor& v) {
    v.RefList("_NeighborNode", _NeighborNode);
    v.Ref("_PointRoad", _PointRoad);
    v.Field("_BonusScore", _BonusScore);
    v.Field("_OneWay", _OneWay);
}

void PathNode::Awake() {
    // A reference set in the fields wins over the component on the same object.
    if (!_PointRoad) _PointRoad = GetComponent<PointRoadController>();
}

// system is dereferenced on a match, so it must not be null.
Engine::Routine PathNode::GetPath(PathNode* destination, const PathFindingSystem* system, PathCallback callBack) {
    for (size_t i = 0; i < _ListMappingPath.size(); ++i) {
        if ((i + 1) % 10 == 0) co_await Engine::NextFrame{};
        // The list may have grown or been replaced while we waited.
        if (i >= _ListMappingPath.size()) break;
        if (_ListMappingPath[i]._Destination == destination) {
            callBack(_ListMappingPath[i].GetPath(*system));
            co_return;
        }
    }
    callBack(nullptr);
}

void PathNode::AddMappingPath(PathNode* destination, std::shared_ptr<PathResult> path) {
    StartRoutine(AddMappingPathSequence(destination, std::move(path)));
}

Engine::Routine PathNode::AddMappingPathSequence(PathNode* destination, std::shared_ptr<PathResult> path) {
    if (!path) co_return;
    for (size_t i = 0; i < _ListMappingPath.size(); ++i) {
        if ((i + 1) % 10 == 0) co_await Engine::NextFrame{};
        // The size is read anew after each wait, so entries added meanwhile at the end are
        // compared as well. No wait follows the loop, so nothing can slip in before the append.
        if (i >= _ListMappingPath.size()) break;
        if (_ListMappingPath[i]._Destination == destination) co_return;  // the first stored path wins
    }
    std::vector<int32_t> indices;
    indices.reserve(path->Count());
    if (path->_ListPath)
        for (const PathNodeProcess& e : *path->_ListPath) indices.push_back(e._MainNode->Index());
    _ListMappingPath.emplace_back(destination, std::move(indices));
}

// ToIndex is used unchecked, so the record must have passed CheckPathMaps against this same
// system.
void PathNode::AddMapFromData(const PathDataList& data, const PathFindingSystem& system) {
    _ListMappingPath.clear();
    _ListMappingPath.reserve(data.ListPathData.size());
    const auto& nodes = system.ListNode();
    for (const PathData& p : data.ListPathData)
        _ListMappingPath.emplace_back(nodes[static_cast<size_t>(p.ToIndex)], p.ListNodeIndex);
}

// A missing destination is written as -1, which CheckPathMaps rejects when the file is loaded.
PathDataList PathNode::CreatePath() const {
    PathDataList out;
    out.FromIndex = _Index;
    out.ListPathData.reserve(_ListMappingPath.size());
    for (const MappingPath& m : _ListMappingPath)
        out.ListPathData.push_back({m._Destination ? m._Destination->Index() : -1, m._ListNodeIndex});
    return out;
}
