/*
 * Drives a follower along small walk graphs, one fixed step at a time, and checks its position,
 * its current segment and what it tells its character. Each test makes a world, loads a Graph into
 * it and builds a Walk, which puts the follower and a recording TestWalker on one object.
 * SetPathFindingSystem and GoTo then hand over graph and target, in either order, and Step moves
 * time on. On an ordinary trip the first step sets the path up, movement starts with the second,
 * and the arrival callback comes one step after the walker is placed on its target.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "navigation/MovementOnPath.h"
#include "navigation/NavFixture.h"
#include "navigation/PathWalker.h"
#include "stage/PointRoadController.h"

using namespace NavTest;
using Engine::Vec3;
using Quill::Whiskerdom::Controller::CharacterWalkType;
using Quill::Whiskerdom::Controller::PointRoadController;
using Quill::Whiskerdom::Utils::Direction;

namespace {

// A character that records what the follower tells it.
class TestWalker : public Engine::Component, public PathWalker {
    WK_COMPONENT(TestWalker)
public:
    bool staff = false;
    bool cargo = false;
    std::vector<Vec3> directions;
    std::vector<bool> layerChanges;
    bool drawnWithCustomers = false;
    int turns = 0;
    CharacterWalkType lastWalk = CharacterWalkType::None;

    void CalcDirection(Vec3 dir) override { directions.push_back(dir); }
    void SetDirectionWalk(Direction, CharacterWalkType walkType) override { lastWalk = walkType; }
    bool ChangesLayerAtDoors() const override { return staff; }
    void ChangeLayer(bool toCustomer) override {
        layerChanges.push_back(toCustomer);
        drawnWithCustomers = toCustomer;
    }
    bool TurnsAtTurnPoints() const override { return cargo; }
    void SetTurn() override { ++turns; }
};
WK_REGISTER_COMPONENT(TestWalker)

struct Walk {
    Engine::World& world;
    Graph& graph;
    MovementOnPath* mover;
    TestWalker* walker;
    int arrivals = 0;

    // Leaving standsOn null gives the follower no current node, so it has to find the nearest one
    // itself. Both components must be in place before the frame runs, or the start would find no
    // character.
    Walk(Engine::World& w, Graph& g, Vec3 at, float speed, const char* standsOn = nullptr) : world(w), graph(g) {
        Engine::GameObject* cat = w.CreateObject("Cat");
        cat->transform().SetPosition(at);
        mover = cat->AddComponent<MovementOnPath>();
        walker = cat->AddComponent<TestWalker>();
        mover->SetMovementSpeed(speed);
        if (standsOn) mover->SetCurrentNode(g[standsOn]->PointRoad());
        w.Frame(0.02f);  // Start: the follower finds its character
    }
    void GoTo(const char* node) {
        // The callback holds a pointer to this Walk, so the Walk must stay where it is for as long
        // as a trip can still end.
        mover->SetTarget(&graph[node]->gameObject(), CharacterWalkType::NormalWalk, [this] { ++arrivals; });
    }
    Vec3 Pos() const { return mover->transform().Position(); }
    void Step(int n = 1) { world.RunFrames(n, 0.02f); }  // one fixed step per frame
};

// Compares x and y alone, for positions that add up over several steps; where the walker is placed
// exactly on a node, the tests use EXPECT_EQ.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

}  // namespace

TEST(MovementOnPathTest, WalkerOnTheFirstNodeHeadsForTheSecondAtOnce) {
    auto w = MakeWorld();
    Graph g(*w, {{"A", {0, 0}, {"B"}}, {"B", {1, 0}, {"C"}}, {"C", {1, 2}, {}}});
    Walk walk(*w, g, {0, 0}, 1, "A");
    walk.mover->SetPathFindingSystem(g.system);
    walk.GoTo("C");
    EXPECT_EQ(walk.walker->lastWalk, CharacterWalkType::NormalWalk);
    EXPECT_EQ(walk.mover->PathCode(), "A _ B _ C");
    EXPECT_EQ(walk.mover->EndPath(), nullptr);  // set up one fixed step later
    walk.Step();
    EXPECT_EQ(walk.mover->CurrentStart(), g["A"]);
    EXPECT_EQ(walk.mover->CurrentEnd(), g["B"]);
    EXPECT_EQ(walk.mover->PathCount(), 1);
    EXPECT_EQ(walk.mover->EndPath(), g["C"]);
    EXPECT_EQ(walk.mover->AnimationDirection(), (Vec3{1, 0, 0}));
}

TEST(MovementOnPathTest, LongStepCarriesOverAndTheFinalNodeIsNeverOvershot) {
    auto w = MakeWorld();
    Graph g(*w, {{"A", {0, 0}, {"B"}}, {"B", {1, 0}, {"C"}}, {"C", {1, 2.1f}, {}}});
    Walk walk(*w, g, {0, 0}, 30, "A");  // 0.6 units per fixed step
    walk.mover->SetPathFindingSystem(g.system);
    walk.GoTo("C");
    walk.Step();  // set-up
    walk.Step();
    ExpectNear(walk.Pos(), {0.6f, 0});
    walk.Step();  // 0.4 to B, the other 0.2 up towards C
    ExpectNear(walk.Pos(), {1, 0.2f});
    EXPECT_EQ(walk.mover->CurrentEnd(), g["C"]);
    // The direction is the whole segment from B to C, (1, 2.1) - (1, 0) = (0, 2.1), neither
    // normalised nor cut down to the 0.2 just walked.
    ExpectNear(walk.mover->AnimationDirection(), {0, 2.1f});
    walk.Step(3);
    ExpectNear(walk.Pos(), {1, 2.0f});
    walk.Step();  // 0.1 left: placed exactly on C
    // The 0.1 left is less than the 0.6 a step covers; the surplus is dropped, and the exact
    // comparison shows that C's own position is used.
    EXPECT_EQ(walk.Pos(), (Vec3{1, 2.1f, 0}));
    EXPECT_FALSE(walk.mover->IsWalking());
    EXPECT_EQ(walk.mover->CurrentNode(), g["C"]->PointRoad());
    EXPECT_EQ(walk.arrivals, 0);  // never in the step that placed it
    walk.Step();
    EXPECT_EQ(walk.arrivals, 1);
    walk.Step(5);
    EXPECT_EQ(walk.arrivals, 1);
    EXPECT_EQ(walk.Pos(), (Vec3{1, 2.1f, 0}));
    // Facing followed the segments, not the momentary movement.
    EXPECT_EQ(walk.walker->directions.front(), (Vec3{1, 0, 0}));
    ExpectNear(walk.walker->directions.back(), {0, 2.1f});
}

TEST(MovementOnPathTest, TargetOnTheWalkersOwnNodeArrivesOnce) {
    // At speed 1 a step covers 0.02, so from x = 0.05 the walker needs three steps to get back to
    // A and the callback comes later; from exactly (0, 0) it comes inside GoTo. Twenty steps leave
    // time for a second callback to show.
    for (Vec3 at : {Vec3{0.05f, 0}, Vec3{0, 0}}) {
        auto w = MakeWorld();
        Graph g(*w, {{"A", {0, 0}, {"B"}}, {"B", {1, 0}, {"A"}}});
        Walk walk(*w, g, at, 1, "A");
        walk.mover->SetPathFindingSystem(g.system);
        walk.GoTo("A");
        const int atOnce = walk.arrivals;
        walk.Step(20);
        EXPECT_EQ(walk.arrivals, 1) << "from x=" << at.x;
        EXPECT_EQ(atOnce, at.x == 0 ? 1 : 0) << "from x=" << at.x;
        EXPECT_EQ(walk.Pos(), (Vec3{0, 0, 0}));
    }
}

TEST(MovementOnPathTest, TripsEndingAtEntryOrExitPointsGetABonusSpeed) {
    struct Case {
        NaviatorPointType type;
        bool bonus;
    };
    // The type of the last node decides: Start and End earn a bonus from 0.1 up to but not
    // including 0.5, while Order and None leave it at 0. The bonus is added to the set speed, so
    // 0.3 on a speed of 1 gives 1.3, or 0.026 units per step.
    for (Case c : {Case{NaviatorPointType::Start, true}, Case{NaviatorPointType::End, true},
                   Case{NaviatorPointType::Order, false}, Case{NaviatorPointType::None, false}}) {
        auto w = MakeWorld();
        Graph g(*w, {{"A", {0, 0}, {"B"}}, {"B", {5, 0}, {}, 0, false, c.type}});
        Walk walk(*w, g, {0, 0}, 1, "A");
        walk.mover->SetPathFindingSystem(g.system);
        walk.GoTo("B");
        walk.Step();
        if (c.bonus) {
            EXPECT_GE(walk.mover->BonusSpeed(), 0.1f);
            EXPECT_LT(walk.mover->BonusSpeed(), 0.5f);
        } else {
            EXPECT_EQ(walk.mover->BonusSpeed(), 0.0f);
        }
        EXPECT_FLOAT_EQ(walk.mover->GetMovementSpeed(), 1 + walk.mover->BonusSpeed());
        walk.Step();
        EXPECT_NEAR(walk.Pos().x, (1 + walk.mover->BonusSpeed()) * 0.02f, 1e-6f);
    }
}

TEST(MovementOnPathTest, StaffDrawWithTheCustomersBetweenOutAndIn) {
    for (bool staff : {true, false}) {
        auto w = MakeWorld();
        // Point actions happen where a waypoint is reached, so the door is not the first one.
        Graph g(*w, {{"A", {0, 0}, {"M"}},
                     {"M", {0.5f, 0}, {"Out"}},
                     {"Out", {1, 0}, {"Hall"}, 0, false, NaviatorPointType::Out},
                     {"Hall", {2, 0}, {"In"}},
                     {"In", {3, 0}, {"B"}, 0, false, NaviatorPointType::In},
                     {"B", {4, 0}, {}}});
        Walk walk(*w, g, {0, 0}, 10, "A");
        walk.walker->staff = staff;
        walk.mover->SetPathFindingSystem(g.system);
        walk.GoTo("B");
        for (int i = 0; i < 40 && walk.arrivals == 0; ++i) {
            walk.Step();
            const float x = walk.Pos().x;
            // The door acts once it becomes the waypoint: from M on, until In does (from Hall on).
            if (staff && x > 0.51f && x < 1.99f) {
                EXPECT_TRUE(walk.walker->drawnWithCustomers) << "at x=" << x;
            }
            // The narrow bands around M and Hall go unchecked: the layer changes there, and the
            // tenth moving step ends at about 2.0, on one side or the other by rounding.
            if (x < 0.49f || x > 2.01f) {
                EXPECT_FALSE(walk.walker->drawnWithCustomers) << "at x=" << x;
            }
        }
        EXPECT_EQ(walk.arrivals, 1);
        const std::vector<bool> expected = staff ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(walk.walker->layerChanges, expected);
    }
}

TEST(MovementOnPathTest, CargoCustomersSkipTheTurnPoint) {
    auto w = MakeWorld();
    Graph g(*w, {{"A", {0, 0}, {"M"}},
                 {"M", {0.4f, 0}, {"T"}},
                 {"T", {1, 0}, {"N1"}, 0, false, NaviatorPointType::Turn},
                 {"N1", {1, 5}, {"N2"}},
                 {"N2", {1, 6}, {}}});
    // A step covers 0.6: 0.4 takes the walker to M, T becomes the waypoint, SetTurn is called and
    // the walker is put straight on N1, five units beyond T. The 0.2 left over is not spent
    // towards N2, as the exact position (1, 5) shows.
    Walk walk(*w, g, {0, 0}, 30, "A");
    walk.walker->cargo = true;
    walk.mover->SetPathFindingSystem(g.system);
    walk.GoTo("N2");
    walk.Step(2);  // set-up, then M is passed and T becomes the waypoint
    EXPECT_EQ(walk.walker->turns, 1);
    EXPECT_EQ(walk.Pos(), (Vec3{1, 5, 0}));
    EXPECT_EQ(walk.mover->CurrentEnd(), g["N2"]);
    // N2 is 1 unit away: one step covers 0.6, the next places the walker on N2 and the third makes
    // the callback.
    walk.Step(3);
    EXPECT_EQ(walk.arrivals, 1);
}

TEST(MovementOnPathTest, TurnPointsThatCannotBeSkippedAreWalkedThrough) {
    struct Case {
        const char* what;
        bool cargo;
        const char* to;
        int turns;
    };
    // A skip needs two nodes after the turn point, one to land on and one to go on to. SetTurn
    // still comes once for a cargo walker when the turn point ends the trip or stands just before
    // its end; a walker that answers false in TurnsAtTurnPoints gets none.
    for (Case c : {Case{"cargo customer, one node after the turn", true, "N1", 1},
                   Case{"cargo customer, turn point is the destination", true, "T", 1},
                   Case{"not a cargo customer", false, "N2", 0}}) {
        auto w = MakeWorld();
        Graph g(*w, {{"A", {0, 0}, {"M"}},
                     {"M", {0.5f, 0}, {"T"}},
                     {"T", {1, 0}, {"N1"}, 0, false, NaviatorPointType::Turn},
                     {"N1", {1, 1}, {"N2"}},
                     {"N2", {1, 2}, {}}});
        Walk walk(*w, g, {0, 0}, 10, "A");
        walk.walker->cargo = c.cargo;
        walk.mover->SetPathFindingSystem(g.system);
        walk.GoTo(c.to);
        walk.Step(60);
        EXPECT_EQ(walk.arrivals, 1) << c.what;
        EXPECT_EQ(walk.walker->turns, c.turns) << c.what;
        EXPECT_EQ(walk.Pos(), g[c.to]->transform().Position()) << c.what;
    }
}

TEST(MovementOnPathTest, NoPathOrNoNodeLeavesTheWalkerStandingWithoutACallback) {
    auto w = MakeWorld();
    // Z links to A but no node links to Z, and links run one way, so no path leads there.
    Graph g(*w, {{"A", {0, 0}, {"B"}}, {"B", {1, 0}, {}}, {"Z", {5, 0}, {"A"}}});
    Walk walk(*w, g, {0, 0}, 5, "A");
    walk.mover->SetPathFindingSystem(g.system);
    walk.GoTo("Z");
    walk.Step(10);
    EXPECT_EQ(walk.arrivals, 0);
    EXPECT_FALSE(walk.mover->WaitForPath());
    EXPECT_EQ(walk.Pos(), (Vec3{0, 0, 0}));
    const auto& log = w->GetLog().Entries();
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round, as size()
    // is unsigned.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].text, "Path Not Found from A to Z");
    EXPECT_EQ(log.back().text, "Character: Cat Path Not Found");

    Engine::GameObject* bare = w->CreateObject("Bare");
    walk.mover->SetTarget(bare, CharacterWalkType::NormalWalk, [&] { ++walk.arrivals; });
    walk.Step(10);
    EXPECT_EQ(walk.arrivals, 0);
    EXPECT_NE(w->GetLog().Entries().back().text.find("Character: Cat has no walk-graph node for its target 'Bare'"), std::string::npos);
    // The walker still knows where it stands and walks the next trip.
    walk.GoTo("B");
    walk.Step(20);
    EXPECT_EQ(walk.arrivals, 1);
}

TEST(MovementOnPathTest, TargetGivenBeforeTheNodeIsKnownStartsOnceTheNearestIsFound) {
    auto w = MakeWorld();
    std::vector<NodeSpec> nodes;
    // Twelve nodes in a line, B5 and B6 equally near the walker: the earlier wins.
    for (int i = 0; i < 12; ++i)
        nodes.push_back({"B" + std::to_string(i), {static_cast<float>(i), 0},
                         {i > 0 ? "B" + std::to_string(i - 1) : "B1"}});
    Graph g(*w, nodes);
    // The walker at (5.5, 0.5) has a squared distance of 0.25 + 0.25 = 0.5 to both B5 and B6, so
    // the tie is exact. Had B6 won, the path would begin with B6 _ B5, because the links lead down
    // the line.
    Walk walk(*w, g, {5.5f, 0.5f}, 10);
    walk.GoTo("B0");
    EXPECT_TRUE(walk.mover->WaitForGuidingSystem());
    walk.mover->SetPathFindingSystem(g.system);
    ASSERT_TRUE(w->RunUntil(200, [&] { return walk.arrivals > 0; }, 0.02f));
    EXPECT_EQ(walk.mover->PreviousPathCode(), "");
    EXPECT_EQ(walk.mover->PathCode(), "B5 _ B4 _ B3 _ B2 _ B1 _ B0");
    EXPECT_EQ(walk.Pos(), (Vec3{0, 0, 0}));
    EXPECT_EQ(walk.mover->CurrentNode(), g["B0"]->PointRoad());
}

TEST(MovementOnPathTest, TargetGivenWhileTheNearestNodeIsSoughtIsWalkedToTheEnd) {
    // A new member of staff is handed its graph and its first job in one frame;
    // the scan over twelve nodes spans frames and must not cut the trip short.
    auto w = MakeWorld();
    std::vector<NodeSpec> nodes;
    for (int i = 0; i < 12; ++i)
        nodes.push_back({"C" + std::to_string(i), {static_cast<float>(i), 0},
                         {i > 0 ? "C" + std::to_string(i - 1) : "C1"}});
    Graph g(*w, nodes);
    // C11 is nearest, with a squared distance of 0.04 + 0.09 = 0.13 against 0.73 for C10, and it
    // is the last node in the list. The scan has to reach the end before the path can start at the
    // right node.
    Walk walk(*w, g, {10.8f, 0.3f}, 10);
    walk.mover->SetPathFindingSystem(g.system);
    walk.GoTo("C7");
    ASSERT_TRUE(w->RunUntil(200, [&] { return walk.arrivals > 0; }, 0.02f));
    EXPECT_EQ(walk.mover->PathCode(), "C11 _ C10 _ C9 _ C8 _ C7");
    ExpectNear(walk.Pos(), {7, 0, 0});
    walk.Step(20);
    EXPECT_EQ(walk.arrivals, 1);
}
