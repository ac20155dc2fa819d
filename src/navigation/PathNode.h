#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "navigation/MappingPath.h"
#include "navigation/PathDataList.h"

namespace Quill::Whiskerdom::Controller {
class PointRoadController;
}

class PathFindingSystem;
class PathResult;

// One walkable point of a walk graph. Links are directed and their order
// matters: the search explores neighbours in list order.
class PathNode : public Engine::Component {
    WK_COMPONENT(PathNode)
public:
    using PathCallback = std::function<void(std::shared_ptr<PathResult>)>;
    using PointRoadController = Quill::Whiskerdom::Controller::PointRoadController;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

    float BonusScore() const { return _BonusScore; }
    int32_t Index() const { return _Index; }
    PointRoadController* PointRoad() const { return _PointRoad; }
    bool OneWay() const { return _OneWay; }
    std::vector<PathNode*>& GetListNeighborNode() { return _NeighborNode; }
    const std::vector<PathNode*>& GetListNeighborNode() const { return _NeighborNode; }
    void SetIndex(int32_t index) { _Index = index; }
    const std::vector<MappingPath>& ListMappingPath() const { return _ListMappingPath; }

    // Calls back once with the stored path to destination, or with nothing.
    Engine::Routine GetPath(PathNode* destination, const PathFindingSystem* system, PathCallback callBack);
    // Stores path as the path map to destination, over frames, unless one exists.
    void AddMappingPath(PathNode* destination, std::shared_ptr<PathResult> path);
    Engine::Routine AddMappingPathSequence(PathNode* destination, std::shared_ptr<PathResult> path);
    // Replaces the path maps with those of one file record (checked by the graph beforehand).
    void AddMapFromData(const PathDataList& data, const PathFindingSystem& system);
    void ClearMappingPaths() { _ListMappingPath.clear(); }
    // The path maps in the file's form.
    PathDataList CreatePath() const;

protected:
    std::vector<PathNode*> _NeighborNode;
    PointRoadController* _PointRoad = nullptr;
    float _BonusScore = 0;
    int32_t _Index = -1;
    std::vector<MappingPath> _ListMappingPath;
    bool _OneWay = false;
};
