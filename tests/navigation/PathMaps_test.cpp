/*
 * Checks stored paths from end to end: reading a map file into the nodes, refusing a bad one,
 * looking a path up, building maps pair by pair and exporting them. Nodes keep their paths as
 * lists of node indices, so the tests depend on the load giving indices in template order. With
 * mapping switched on, a search takes a stored path if the pair has one and otherwise runs live.
 * The route or the score tells the two apart, as stored paths score below zero.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "navigation/AllPathData.h"
#include "navigation/MappingPath.h"
#include "navigation/NavFixture.h"
#include "stage/PointRoadController.h"

using namespace NavTest;

namespace {

// Indices 0..4: A B C D E.
std::vector<NodeSpec> Diamond() {
    // Both ways from A to D take two steps and B is listed first, so a live search gives A _ B _
    // D. A route over C has to come from a stored map.
    return {
        {"A", {0, 0}, {"B", "C"}},
        {"B", {1, 1}, {"D"}},
        {"C", {1, -1}, {"D"}},
        {"D", {2, 0}, {"E"}},
        {"E", {3, 0}, {}},
    };
}

bool HasAnyMap(Graph& g) {
    for (PathNode* n : g.system->ListNode())
        if (!n->ListMappingPath().empty()) return true;
    return false;
}

std::vector<int32_t> Indices(const PathResult& p) {
    std::vector<int32_t> out;
    for (const auto& e : *p._ListPath) out.push_back(e._MainNode->Index());
    return out;
}

}  // namespace

TEST(PathMapsTest, LoadIndexesOnlyNodesInTemplateOrder) {
    auto w = MakeWorld();
    // Decor0 goes before A and Decor2 before C. That makes C the fifth child of the graph, yet its
    // index must be 2, since stored paths refer to nodes by index.
    Graph g(*w, Diamond(), [] { GraphOptions o; o.gapsBefore = {0, 2, 5}; return o; }());
    ASSERT_EQ(g.system->ListNode().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.system->ListNode()[i]->Index(), i);
        EXPECT_EQ(g.system->ListNode()[i]->gameObject().Name(), std::string(1, static_cast<char>('A' + i)));
    }
    EXPECT_EQ(g["C"]->PointRoad(), g["C"]->gameObject().GetComponent<Quill::Whiskerdom::Controller::PointRoadController>());
}

TEST(PathMapsTest, StoredPathWinsOverTheSearchAndFromIndexIsIgnored) {
    auto w = MakeWorld();
    Graph g(*w, Diamond(), WithMaps(true, "Maps/Diamond"));
    // The search would take A-B-D; the stored map says A-C-D.
    Found f = Search(g, "A", "D");
    ASSERT_TRUE(f.path);
    EXPECT_EQ(Text(f), "A _ C _ D");
    for (const auto& e : *f.path->_ListPath) EXPECT_FLOAT_EQ(e._Score, -1);
    EXPECT_FLOAT_EQ(f.path->GetScore(), -3);
    // The second record belongs to B although its FromIndex says 0.
    Found fromB = Search(g, "B", "E");
    EXPECT_FLOAT_EQ(fromB.path->GetScore(), -3);
    EXPECT_TRUE(g["A"]->ListMappingPath().size() == 1 && g["A"]->ListMappingPath()[0]._Destination == g["D"]);
    // No stored path for the pair: the search runs.
    Found fromC = Search(g, "C", "E");
    EXPECT_EQ(Text(fromC), "C _ D _ E");
    // A live score adds squared step lengths: C to D is 2 and D to E is 1, so this path has 3
    // where a stored one of the same length has -3.
    EXPECT_GT(fromC.path->GetScore(), 0);
}

TEST(PathMapsTest, MapsLoadedWithMappingOffAreNotConsulted) {
    auto w = MakeWorld();
    Graph g(*w, Diamond(), WithMaps(false, "Maps/Diamond"));
    EXPECT_EQ(g["A"]->ListMappingPath().size(), 1u);
    EXPECT_EQ(Text(Search(g, "A", "D")), "A _ B _ D");
}

TEST(PathMapsTest, FileThatDoesNotMatchItsGraphIsRefusedWhole) {
    struct Case {
        const char* file;
        const char* fault;
    };
    const Case cases[] = {
        {"Maps/TooManyRecords", "6 records for a graph of 5 nodes"},
        {"Maps/IndexOutside", "AllListData[1].ListPathData[0]: ListNodeIndex[1] = 9 is outside the node list"},
        {"Maps/DestinationOutside", "AllListData[0].ListPathData[0]: ToIndex 5 is outside the node list"},
        {"Maps/WrongStart", "AllListData[1].ListPathData[0]: the path does not start at its node 1 ('B')"},
        {"Maps/WrongEnd", "AllListData[0].ListPathData[0]: the path does not end at its destination 4 ('E')"},
        {"Maps/MissingLink", "'A' has no link to 'D'"},
        {"Maps/Loop", "AllListData[0].ListPathData[0]: the path passes 'A' twice"},
        {"Maps/NotJson", "Maps/NotJson: text: not valid JSON"},
        {"Maps/WrongShape", "Maps/WrongShape: AllListData[0].ListPathData[0].ListNodeIndex: expected a list"},
        {"Maps/Nope", "Maps/Nope: path-map file not found"},
    };
    // Mapping is on in each case, so the route over B at the end shows that the search found no
    // stored path and ran live. A new world per case keeps one file's errors out of the next one's
    // log.
    for (const Case& c : cases) {
        auto w = MakeWorld();
        Graph g(*w, Diamond(), WithMaps(true, c.file));
        std::string error;
        for (const auto& e : w->GetLog().Entries())
            if (e.level == Engine::LogLevel::Error) error = e.text;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.file << ": " << error;
        // Nothing of a refused file is kept (IndexOutside's first record was fine).
        EXPECT_FALSE(HasAnyMap(g)) << c.file;
        EXPECT_EQ(Text(Search(g, "A", "D")), "A _ B _ D") << c.file;
    }
}

TEST(PathMapsTest, StoringKeepsTheFirstPathForADestination) {
    auto w = MakeWorld();
    Graph g(*w, Diamond());
    // Built from the inside out: the inner call starts a path with B, reached from A, and the
    // outer one adds D to it. The inner temporary lives until the statement ends, so the raw
    // pointer taken from it must not be used later.
    auto viaB = PathNodeProcess(g["D"], g["B"], PathNodeProcess(g["B"], g["A"], nullptr)._PathResult.get())._PathResult;
    auto viaC = PathNodeProcess(g["D"], g["C"], PathNodeProcess(g["C"], g["A"], nullptr)._PathResult.get())._PathResult;
    g["A"]->AddMappingPath(g["D"], viaC);
    g["A"]->AddMappingPath(g["D"], viaB);
    g["A"]->AddMappingPath(g["E"], nullptr);  // nothing to store
    ASSERT_EQ(g["A"]->ListMappingPath().size(), 1u);
    // Indices 2 and 3 are C and D: the path over C was stored first, and the later one for the
    // same destination changes nothing. A is absent because these paths were started with its
    // neighbour.
    EXPECT_EQ(g["A"]->ListMappingPath()[0]._ListNodeIndex, (std::vector<int32_t>{2, 3}));
}

TEST(PathMapsTest, LookupCallsBackWithNothingWithoutAMapAndSlicesLongLists) {
    auto w = MakeWorld();
    std::vector<NodeSpec> nodes;
    for (int i = 0; i < 30; ++i) nodes.push_back({fmt::format("N{}", i), {static_cast<float>(i), 0}, {}});
    Graph g(*w, nodes);
    auto lookup = [&](PathNode* from, PathNode* to, int& frames) {
        std::shared_ptr<PathResult> got;
        bool called = false;
        g[from->gameObject().Name()]->StartRoutine(from->GetPath(to, g.system, [&](auto p) { got = p; called = true; }));
        for (frames = 0; !called && frames < 10; ++frames) w->Frame(0.02f);
        EXPECT_TRUE(called);
        return got;
    };
    int frames = -1;
    EXPECT_FALSE(lookup(g["N0"], g["N5"], frames));  // no maps at all
    EXPECT_EQ(frames, 0);

    PathDataList record;
    // Entries go to N1 up to N29 in order, so N29 is the 29th. The nodes have no links at all;
    // AddMapFromData takes the record even so, whereas a file with a path over a missing link is
    // refused.
    for (int d = 1; d < 30; ++d) record.ListPathData.push_back({d, {0, d}});
    g["N0"]->AddMapFromData(record, *g.system);
    auto last = lookup(g["N0"], g["N29"], frames);  // the 29th entry: waits before the 10th and 20th
    ASSERT_TRUE(last);
    EXPECT_EQ(Indices(*last), (std::vector<int32_t>{0, 29}));
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(lookup(g["N0"], g["N0"], frames));
}

TEST(PathMapsTest, MappingPassMapsEveryReachablePairButNeverToOneWayNodes) {
    auto w = MakeWorld();
    std::vector<NodeSpec> nodes = {
        {"A", {0, 0}, {"B"}},
        {"B", {1, 0}, {"A", "C", "Door"}},
        {"Door", {1, 1}, {"B"}, 0, true},
        {"C", {2, 0}, {"B"}},
        {"Island", {9, 9}, {}},
    };
    Graph g(*w, nodes, WithMaps(true));
    ASSERT_TRUE(w->RunUntil(200, [&] { return !g.system->IsMapping(); }, 0.02f));
    std::vector<std::string> mapped;
    for (PathNode* n : g.system->ListNode())
        for (const MappingPath& m : n->ListMappingPath()) {
            EXPECT_FALSE(m._Destination->OneWay());
            EXPECT_EQ(m._ListNodeIndex.front(), n->Index());
            EXPECT_EQ(m._ListNodeIndex.back(), m._Destination->Index());
            mapped.push_back(n->gameObject().Name() + ">" + m._Destination->gameObject().Name());
        }
    std::sort(mapped.begin(), mapped.end());
    // Nine pairs: A, B and C each reach the other two, and Door reaches all three. Door is missing
    // as a destination because it is one-way, Island on both sides because nothing links to or
    // from it.
    EXPECT_EQ(mapped, (std::vector<std::string>{"A>B", "A>C", "B>A", "B>C", "C>A", "C>B", "Door>A", "Door>B", "Door>C"}));
    EXPECT_TRUE(Logged(*w, "Path Not Found from A to Island"));
    EXPECT_EQ(LastLineStartingWith(*w, "A to Island Mapping Time: ").empty(), false);
    EXPECT_EQ(LastLineStartingWith(*w, "A to Door"), "");  // one-way: never mapped
    // Run-time searches to a one-way node still work.
    EXPECT_EQ(Text(Search(g, "A", "Door")), "A _ B _ Door");
    // The export holds one record per node, in index order.
    AllPathData out = g.system->ExportPathMaps();
    ASSERT_EQ(out.AllListData.size(), 5u);
    // Index 2 is Door, third in the spec list, with its paths to A, B and C. Island has a record
    // as well, though no paths.
    EXPECT_EQ(out.AllListData[2].FromIndex, 2);
    EXPECT_EQ(out.AllListData[2].ListPathData.size(), 3u);
}

TEST(PathMapsTest, PairMappingSlicesAtSixtyWhileSeedingAndSixHundredOneAfter) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
        const char* to;
        int frames;
    };
    // 640 steps cross 601 once, so the chain takes one frame, where a run-time search at 40 a
    // slice takes 16. While seeding, the count includes the destination: as 59th neighbour it is
    // found in the starting call, as 60th after one wait.
    std::vector<Case> cases = {
        {"chain of 640 steps", PrunedChain(160), "E", 1},
        {"destination 59th neighbour", Star(58), "D", 0},
        {"destination 60th neighbour", Star(59), "D", 1},
    };
    for (const Case& c : cases) {
        auto w = MakeWorld();
        Graph g(*w, c.nodes);
        g.system->StartRoutine(g.system->MapNodeToNode(g["A"], g[c.to], 0.0));
        int frames = 0;
        while (g["A"]->ListMappingPath().empty() && frames < 50) {
            w->Frame(0.02f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_FALSE(g.system->IsMapping()) << c.what;
        EXPECT_NE(LastLineStartingWith(*w, fmt::format("A to {} Mapping Time: ", c.to)), "") << c.what;
        EXPECT_EQ(LastLineStartingWith(*w, "For Count: "), "") << c.what;
    }
}

TEST(PathMapsTest, FileRoundTripsThroughTheExportForm) {
    AllPathData data;
    data.AllListData.push_back({0, {{3, {0, 2, 3}}, {1, {0, 1}}}});
    data.AllListData.push_back({1, {}});
    AllPathData back = AllPathData::Parse(data.ToText(), "mem");
    ASSERT_EQ(back.AllListData.size(), 2u);
    EXPECT_EQ(back.AllListData[0].ListPathData[0].ListNodeIndex, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(back.AllListData[0].ListPathData[1].ToIndex, 1);
    EXPECT_TRUE(back.AllListData[1].ListPathData.empty());
    // The space after the colon is part of the check, so a compact writer would fail it.
    EXPECT_NE(data.ToText().find("\"FromIndex\": 1"), std::string::npos);
}
