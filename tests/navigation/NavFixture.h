/*
 * Turns short lists of NodeSpec into running graphs and runs single searches on them. A list,
 * written by hand or by PrunedChain or Star, goes through GraphJson to the template reader; Graph
 * keeps the resulting stage and finds its nodes by name. The world from MakeWorld comes first and
 * must outlive the Graph, which holds a reference to it. Search then steps that world until the
 * callback comes and reports how many frames that took, which lets tests pin down how work is
 * spread over frames.
 */
#pragma once
// Small walk graphs for the navigation tests, built through the stage
// template reader so the registered fields are exercised too.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Enums.h"
#include "engine/Clock.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "navigation/PathFindingSystem.h"
#include "navigation/PathNode.h"
#include "navigation/PathResult.h"

namespace NavTest {

using Quill::Whiskerdom::Utils::NaviatorPointType;

// Links name other nodes of the same list and lead one way: a road walked in both directions needs
// a link in both specs. The order of the links matters, as searches try earlier neighbours first.
struct NodeSpec {
    std::string name;
    Engine::Vec3 position;
    std::vector<std::string> links;
    float bonus = 0;
    bool oneWay = false;
    NaviatorPointType type = NaviatorPointType::None;
};

// A chain A -> B1 -> ... -> Bn -> E. A also links to S, a dead end; every Bi
// links back to S and to A, which the pruning must refuse. Counted steps: 4n.
inline std::vector<NodeSpec> PrunedChain(int n) {
    std::vector<NodeSpec> nodes;
    nodes.push_back({"A", {0, 0}, {"S", "B1"}});
    nodes.push_back({"S", {0, 1}, {}});
    for (int i = 1; i <= n; ++i) {
        std::vector<std::string> links = {i < n ? fmt::format("B{}", i + 1) : std::string("E")};
        // Bn has E as its sole link; the others carry the back links too. With n = 2, B1 links to
        // B2, S and A, and B2 to E. n must be at least 1, as A links to B1 in any case.
        if (i < n) links.insert(links.end(), {"S", "A"});
        nodes.push_back({fmt::format("B{}", i), {static_cast<float>(i), 0}, links});
    }
    nodes.push_back({"E", {static_cast<float>(n + 1), 0}, {}});
    return nodes;
}

// A star: A's neighbours are `before` dead ends, then D.
inline std::vector<NodeSpec> Star(int before) {
    std::vector<NodeSpec> nodes;
    std::vector<std::string> links;
    for (int i = 0; i < before; ++i) links.push_back(fmt::format("S{}", i));
    // D is neighbour number before + 1, so Star(38) makes it the 39th.
    links.push_back("D");
    nodes.push_back({"A", {0, 0}, links});
    for (int i = 0; i < before; ++i) nodes.push_back({fmt::format("S{}", i), {0, static_cast<float>(i + 1)}, {}});
    nodes.push_back({"D", {5, 0}, {}});
    return nodes;
}

inline std::string FixturesDir() { return std::string(WK_TEST_FIXTURES_DIR) + "/navigation"; }

inline std::unique_ptr<Engine::World> MakeWorld() {
    Engine::WorldOptions o;
    o.seed = 11;
    o.contentDir = FixturesDir();
    o.clock = std::make_unique<Engine::ManualClock>();
    o.echoLog = false;
    // Moved because the options own the clock through a unique_ptr and cannot be copied.
    return std::make_unique<Engine::World>(std::move(o));
}

struct GraphOptions {
    bool previousMapping = false;
    std::string mappingData;
    // Objects placed under the graph that are not nodes, before node i.
    std::vector<size_t> gapsBefore;
};

inline GraphOptions WithMaps(bool previousMapping, std::string mappingData = {}) {
    GraphOptions o;
    o.previousMapping = previousMapping;
    o.mappingData = std::move(mappingData);
    return o;
}

inline nlohmann::json GraphJson(const std::vector<NodeSpec>& nodes, const GraphOptions& opts = {}) {
    using nlohmann::json;
    json children = json::array();
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (size_t g : opts.gapsBefore)
            if (g == i) children.push_back({{"name", "Decor" + std::to_string(i)}});
        const NodeSpec& n = nodes[i];
        json links = json::array();
        for (const std::string& l : n.links) links.push_back("Graph/" + l);
        children.push_back({{"name", n.name},
                            {"position", {n.position.x, n.position.y, n.position.z}},
                            {"components",
                             {{{"type", "PointRoadController"}, {"_PointType", static_cast<int>(n.type)}},
                              {{"type", "PathNode"}, {"_NeighborNode", links}, {"_BonusScore", n.bonus}, {"_OneWay", n.oneWay}}}}});
    }
    json graph = {{"type", "PathFindingSystem"}, {"_PreviousMapping", opts.previousMapping}};
    if (!opts.mappingData.empty()) graph["_MappingData"] = opts.mappingData;
    // The extra braces around the Graph object make children a one-element list; without them
    // nlohmann would read the pairs as an object.
    return {{"name", "Stage"}, {"children", {{{"name", "Graph"}, {"components", {graph}}, {"children", children}}}}};
}

// A graph instantiated and loaded (the load run to its end).
struct Graph {
    Engine::World& world;
    Engine::GameObject* stage = nullptr;
    PathFindingSystem* system = nullptr;

    Graph(Engine::World& w, const std::vector<NodeSpec>& nodes, const GraphOptions& opts = {}, bool load = true) : world(w) {
        stage = Engine::Template::InstantiateJson(w, GraphJson(nodes, opts), "Stages/Test.json");
        system = stage->Find("Graph")->GetComponent<PathFindingSystem>();
        if (load) Load();
    }
    // Steps the world until the loading routine ends, or for 1000 frames at most. A mapping pass
    // may still be running afterwards, so tests that need its result wait on IsMapping.
    void Load() {
        Engine::RoutineHandle h = system->StartRoutine(system->AddChildNode());
        for (int i = 0; i < 1000 && h.IsRunning(); ++i) world.Frame(0.02f);
    }
    PathNode* operator[](const std::string& name) const { return stage->Find("Graph/" + name)->GetComponent<PathNode>(); }
};

// One search: the path it called back with, and after how many frames.
struct Found {
    bool called = false;
    std::shared_ptr<PathResult> path;
    // -1 when no callback came, 0 when it came inside CommandPathFinding, before a frame was run.
    int frames = -1;
};

inline Found Search(Graph& g, const std::string& from, const std::string& to, int maxFrames = 1000) {
    // Shared with the callback, which may still run after Search has given up at maxFrames and
    // returned.
    auto result = std::make_shared<Found>();
    g.system->CommandPathFinding(g[from], g[to], [result](std::shared_ptr<PathResult> p) {
        EXPECT_FALSE(result->called) << "called back twice";
        result->called = true;
        result->path = std::move(p);
    });
    int frames = 0;
    while (!result->called && frames < maxFrames) {
        g.world.Frame(0.02f);
        ++frames;
    }
    result->frames = result->called ? frames : -1;
    return *result;
}

inline std::string Text(const Found& f) { return f.path ? f.path->ToText() : std::string("(nothing)"); }

inline bool Logged(Engine::World& w, const std::string& text) { return w.GetLog().Contains(text); }

inline std::string LastLineStartingWith(Engine::World& w, const std::string& prefix) {
    // Stays empty when no line matches, which tests read as not logged; rfind with position 0
    // tests the start of the text alone.
    std::string last;
    for (const auto& e : w.GetLog().Entries())
        if (e.text.rfind(prefix, 0) == 0) last = e.text;
    return last;
}

}  // namespace NavTest
