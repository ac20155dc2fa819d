#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "navigation/AllPathData.h"

class PathNode;
class PathResult;

// One walk graph: the nodes placed under this object, their optional path
// maps, and the frame-sliced path search over them.
class PathFindingSystem : public Engine::Component {
    WK_COMPONENT(PathFindingSystem)
public:
    using PathCallback = std::function<void(std::shared_ptr<PathResult>)>;

    // Counted steps per frame of a run-time search, and of the mapping pass's
    // seeding and main loop.
    static constexpr int kSearchSlice = 40;
    static constexpr int kMappingSeedSlice = 60;
    static constexpr int kMappingLoopSlice = 601;
    // Above this many steps a search logs its timing and the paths it chose from.
    static constexpr int kDiagnosticsCount = 600;

    void VisitFields(Engine::FieldVisitor& v) override;

    const std::vector<PathNode*>& ListNode() const { return _ListNode; }
    bool PreviousMapping() const { return _PreviousMapping; }
    void SetPreviousMapping(bool on) { _PreviousMapping = on; }
    const std::string& MappingData() const { return _MappingData; }
    void SetMappingData(std::string resourcePath) { _MappingData = std::move(resourcePath); }

    // The load: indexes the nodes over frames, then loads the path-map file or
    // starts the background mapping pass.
    Engine::Routine AddChildNode();
    // Starts a search; callBack gets the path or nothing, exactly once.
    void CommandPathFinding(PathNode* start, PathNode* end, PathCallback callBack);
    Engine::Routine DoFindPath(PathNode* start, PathNode* end, PathCallback callBack);
    // Builds the path maps of every pair of nodes, all pairs side by side.
    Engine::Routine DoMapping();
    Engine::Routine MapNodeToNode(PathNode* start, PathNode* end, double starttime);

    // True while the mapping pass or any pair mapping is still at work.
    bool IsMapping() const { return mappingPassRunning_ || pendingMappings_ > 0; }
    // The graph's path maps in the file's form, node by node in index order.
    AllPathData ExportPathMaps() const;
    // Checks a path-map file against this graph; empty when it fits, else the first fault.
    std::string CheckPathMaps(const AllPathData& data) const;

private:
    // Outcome of the breadth-first part shared by searches and pair mappings.
    struct SearchOutcome {
        std::shared_ptr<PathResult> best;
        int total = 0;
    };
    struct Slicing {
        int seedSlice;
        int loopSlice;
        bool diagnostics;
    };
    Engine::Routine Search(PathNode* start, PathNode* end, Slicing slicing, SearchOutcome* out);
    void LoadPathMapFile();
    void CheckLinks();
    double Now() const;

    std::vector<PathNode*> _ListNode;
    bool _PreviousMapping = false;
    std::string _MappingData;

    bool mappingPassRunning_ = false;
    int pendingMappings_ = 0;
};
