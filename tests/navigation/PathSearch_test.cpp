/*
 * Pins down which path a search returns, what score it carries and over how many frames it runs.
 * Apart from the last, the tests load a small graph, call Search and compare the path text, the
 * frame count or the log. Breadth-first order picks the route, and the score is added up along it
 * without steering it. Work is counted in steps with a wait at each 40th, so a change in what is
 * counted shows up in the frame checks.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "navigation/NavFixture.h"

using namespace NavTest;

namespace {

// A diamond with a shortcut: A reaches D over B or C (two steps each) and E only over D.
std::vector<NodeSpec> Diamond(float bonusB = 0) {
    return {
        {"A", {0, 0}, {"B", "C"}},
        {"B", {1, 1}, {"D"}, bonusB},
        {"C", {1, -1}, {"D"}},
        {"D", {2, 0}, {"E"}},
        {"E", {3, 0}, {}},
    };
}

}  // namespace

TEST(PathSearchTest, StartEqualToDestinationIsAOneEntryPathAtOnce) {
    auto w = MakeWorld();
    auto nodes = Diamond();
    // The single entry leads from A to itself: squared distance 0 plus this bonus of 2.5.
    nodes[0].bonus = 2.5f;
    Graph g(*w, nodes);
    Found f = Search(g, "A", "A");
    ASSERT_TRUE(f.path);
    EXPECT_EQ(f.frames, 0);
    EXPECT_EQ(Text(f), "A");
    EXPECT_FLOAT_EQ(f.path->GetScore(), 2.5f);  // made from start and start
}

TEST(PathSearchTest, RoutesFollowBreadthFirstOrderWhateverTheScores) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
        const char* from;
        const char* to;
        const char* path;
    };
    // Scores must not steer the route. In the second case B's bonus makes A _ B _ D cost 1000 + 2
    // + 2 = 1004 against 4 over C; in the third, the way over F costs 500 + 20000 + 19409 = 39909
    // against 3 for the longer one. The costly route is expected both times.
    std::vector<Case> cases = {
        {"destination adjacent to the start, listed after another neighbour",
         {{"A", {0, 0}, {"B", "C"}}, {"B", {1, 0}, {"C"}}, {"C", {9, 9}, {}}}, "A", "C", "A _ C"},
        {"equal-length routes: the earlier neighbour wins despite its bonus", Diamond(1000), "A", "D", "A _ B _ D"},
        {"the fewest steps win over the cheaper, longer route",
         {{"A", {0, 0}, {"F", "B"}}, {"F", {100, 100}, {"D"}, 500}, {"B", {0, 1}, {"C"}}, {"C", {0, 2}, {"D"}}, {"D", {0, 3}, {}}},
         "A", "D", "A _ F _ D"},
        {"a start-neighbour is only ever a first step",
         // C is the start's neighbour; the route A-B-C-E must never be built, A-C-E is.
         {{"A", {0, 0}, {"B", "C"}}, {"B", {1, 0}, {"C"}}, {"C", {2, 0}, {"E"}}, {"E", {3, 0}, {}}}, "A", "E", "A _ C _ E"},
    };
    for (const Case& c : cases) {
        auto w = MakeWorld();
        Graph g(*w, c.nodes);
        Found f = Search(g, c.from, c.to);
        EXPECT_EQ(Text(f), c.path) << c.what;
    }
}

TEST(PathSearchTest, ScoreIsBonusesPlusSquaredStepLengths) {
    auto w = MakeWorld();
    Graph g(*w, Diamond(0.5f));
    Found f = Search(g, "A", "E");
    ASSERT_EQ(Text(f), "A _ B _ D _ E");
    // A (start, own bonus 0) + B: 0.5 + 2 + D: 2 + E: 1.
    EXPECT_FLOAT_EQ(f.path->GetScore(), 5.5f);
}

TEST(PathSearchTest, NoPathLogsAndCallsBackWithNothing) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
    };
    // A and B link to each other in the first case, so the search has to stop by itself rather
    // than circle. In the second there is nothing to queue, and the callback must come all the
    // same.
    std::vector<Case> cases = {
        {"unreachable destination", {{"A", {0, 0}, {"B"}}, {"B", {1, 0}, {"A"}}, {"Z", {5, 0}, {"A"}}}},
        {"start without neighbours", {{"A", {0, 0}, {}}, {"Z", {5, 0}, {"A"}}}},
    };
    for (const Case& c : cases) {
        auto w = MakeWorld();
        Graph g(*w, c.nodes);
        Found f = Search(g, "A", "Z");
        EXPECT_TRUE(f.called) << c.what;
        EXPECT_FALSE(f.path) << c.what;
        EXPECT_TRUE(Logged(*w, "Path Not Found from A to Z")) << c.what;
    }
}

TEST(PathSearchTest, CountsStepsAndWaitsAFrameEveryFortyWithDiagnosticsPastSixHundred) {
    auto w = MakeWorld();
    Graph g(*w, PrunedChain(160));
    Found f = Search(g, "A", "E");
    ASSERT_TRUE(f.path);
    EXPECT_EQ(f.path->Count(), 162u);
    // 640 counted steps: one frame per 40 -- more if S or A were ever queued again.
    EXPECT_EQ(f.frames, 16);
    EXPECT_EQ(LastLineStartingWith(*w, "For Count: "), "For Count: 640");
    EXPECT_NE(LastLineStartingWith(*w, "Process Time: "), "");
    EXPECT_TRUE(Logged(*w, "Path 1: " + f.path->ToText()));
    EXPECT_TRUE(Logged(*w, fmt::format("Score 1: {}", f.path->GetScore())));
}

TEST(PathSearchTest, ShortSearchesLogNoDiagnostics) {
    auto w = MakeWorld();
    Graph g(*w, PrunedChain(150));  // 600 steps: not above the limit
    Found f = Search(g, "A", "E");
    ASSERT_TRUE(f.path);
    EXPECT_EQ(f.frames, 15);
    EXPECT_EQ(LastLineStartingWith(*w, "For Count: "), "");
    EXPECT_EQ(LastLineStartingWith(*w, "Path 1: "), "");
}

TEST(PathSearchTest, SeedingWaitsAFrameAtTheFortiethNeighbour) {
    // D itself is counted: after 38 others it is the 39th and found in the starting call, after 39
    // it is the 40th and costs a frame.
    for (auto [before, frames] : {std::pair{38, 0}, std::pair{39, 1}}) {
        auto w = MakeWorld();
        Graph g(*w, Star(before));
        Found f = Search(g, "A", "D");
        EXPECT_EQ(Text(f), "A _ D");
        EXPECT_EQ(f.frames, frames) << before << " neighbours before the destination";
    }
}

TEST(PathSearchTest, ManySearchesRunSideBySide) {
    auto w = MakeWorld();
    Graph g(*w, PrunedChain(60));
    // Sized up front and not resized later, so each callback can write to its own slot whenever
    // its search ends.
    std::vector<std::string> got(3);
    g.system->CommandPathFinding(g["A"], g["E"], [&](auto p) { got[0] = p->ToText(); });
    g.system->CommandPathFinding(g["B3"], g["E"], [&](auto p) { got[1] = p->ToText(); });
    g.system->CommandPathFinding(g["B1"], g["S"], [&](auto p) { got[2] = p->ToText(); });
    // The search from A to E counts 4 * 60 = 240 steps, or 6 frames, well inside these 20. The
    // callbacks use p unchecked, so each pair here must have a path.
    w->RunFrames(20, 0.02f);
    EXPECT_EQ(got[0].substr(0, 12), "A _ B1 _ B2 ");
    EXPECT_EQ(got[1].substr(0, 12), "B3 _ B4 _ B5");
    EXPECT_EQ(got[2], "B1 _ S");
}
