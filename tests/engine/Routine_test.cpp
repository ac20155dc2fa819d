/*
 * Checks when coroutines started on a component resume, and when they stop. StartRoutine runs a
 * routine up to its first wait; after that, world.Frame resumes it at the point its wait names,
 * unless its owner is disabled or destroyed or its handle is stopped. The tests see progress
 * through a trace list or counters passed by reference. The last two tests cover the clock behind
 * this: fixed step counts and delayed calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DelayedCalls.h"
#include "engine/World.h"

using namespace Engine;

namespace {

class Host : public Component {
    WK_COMPONENT(Host)
};

struct RoutineTest : ::testing::Test {
    World world{[] { WorldOptions o; o.echoLog = false; return o; }()};
    // Built from world, so it has to be declared after it: members are initialised in declaration
    // order.
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> trace;
};

Routine NoWait(std::vector<std::string>& t) {
    t.push_back("ran");
    // Makes this function a coroutine; without any co_ keyword it would be a plain function that
    // returns no Routine.
    co_return;
}

// The coroutine keeps references, not copies, so the list and the world must outlive its last
// resume.
Routine Waits(std::vector<std::string>& t, World& w) {
    t.push_back("start");
    co_await NextFrame{};
    t.push_back("frame " + std::to_string(w.GetTime().FrameCount()));
    co_await WaitFixedStep{};
    t.push_back(std::string("fixed ") + (w.GetTime().InFixedStep() ? "in-step" : "outside"));
    co_await EndOfFrame{};
    t.push_back("end of frame " + std::to_string(w.GetTime().FrameCount()));
}

Routine Child(std::vector<std::string>& t, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    t.push_back("child done");
}

Routine Parent(std::vector<std::string>& t) {
    t.push_back("parent");
    co_await Child(t, 0);  // finishes at once: no frame is lost
    t.push_back("after sync child");
    co_await Child(t, 2);
    t.push_back("after child");
}

// Never ends by itself. It counts once on starting and once per frame after that, so n is 1 plus
// the frames it lived through.
Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

}  // namespace

TEST_F(RoutineTest, ARoutineWithoutWaitsHasFinishedWhenStartReturns) {
    RoutineHandle h = host->StartRoutine(NoWait(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"ran"}));
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, EachWaitResumesWhereTheFrameOrderSays) {
    host->StartRoutine(Waits(trace, world));
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    world.Frame(0.01f);  // frame 1: no fixed step yet
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "frame 1");
    world.Frame(0.01f);  // frame 2: first fixed step (0.02 accumulated)
    // Two entries arrive in one frame: a wait for the end of frame, begun inside a fixed step,
    // ends in that same frame.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[2], "fixed in-step");
    EXPECT_EQ(trace[3], "end of frame 2");
}

TEST_F(RoutineTest, RoutineStartedDuringAFrameWaitsForTheNextOne) {
    int n = 0;
    host->StartRoutine(Counter(n));
    EXPECT_EQ(n, 1);
    world.Frame(0.01f);
    EXPECT_EQ(n, 2);
    world.Frame(0.01f);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTimeAndRealtimeDoesNot) {
    bool scaled = false, real = false;
    // The flag is a parameter, not a capture. Captures live in the lambda object, which is gone at
    // the end of this statement, while parameters are kept in the coroutine's own frame.
    host->StartRoutine([](bool& done) -> Routine { co_await WaitSeconds{1.0f}; done = true; }(scaled));
    host->StartRoutine([](bool& done) -> Routine { co_await WaitSecondsRealtime{1.0f}; done = true; }(real));
    world.GetTime().SetTimeScale(0.5f);
    world.RunFrames(10, 0.1f);  // 1 s real, 0.5 s scaled
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    // At half speed the scaled second takes 20 frames of 0.1 s. After 19 it stands at 0.95 s, and
    // two more take it to 1.05 s, clear of rounding.
    world.RunFrames(9, 0.1f);
    EXPECT_FALSE(scaled);
    world.RunFrames(2, 0.1f);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    int gate = 0;
    bool done = false;
    host->StartRoutine([](int& g, bool& d) -> Routine {
        co_await WaitUntil{[&g] { return g >= 3; }};
        d = true;
    }(gate, done));
    for (int i = 0; i < 2; ++i) { ++gate; world.Frame(0.01f); }
    EXPECT_FALSE(done);
    ++gate;
    world.Frame(0.01f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent", "child done", "after sync child"}));
    world.Frame(0.01f);
    EXPECT_EQ(trace.size(), 3u);
    world.Frame(0.01f);
    // The parent goes on in the same frame in which its child ends.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent", "child done", "after sync child", "child done", "after child"}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    int n = 0, m = 0;
    host->StartRoutine(Counter(n));
    Host* other = world.CreateObject("other")->AddComponent<Host>();
    other->StartRoutine(Counter(m));
    host->SetEnabled(false);
    world.Destroy(&other->gameObject());
    world.RunFrames(3);
    EXPECT_EQ(n, 1);
    // Disabling stops host's routine at once, so n stays 1. Destroying waits for the end of the
    // frame, so the other counts once more.
    EXPECT_EQ(m, 2) << "a destroyed object still finishes its frame";
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
    // A disabled component cannot start routines.
    int k = 0;
    EXPECT_FALSE(host->StartRoutine(Counter(k)).IsRunning());
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnComponent) {
    int after = 0;
    host->StartRoutine([](Host* h, int& a) -> Routine {
        co_await NextFrame{};
        // The coroutine is still running here, so its frame must survive the call. It goes on to
        // its next wait and is not resumed from there.
        h->SetEnabled(false);  // stops this very routine
        ++a;
        co_await NextFrame{};
        ++a;
    }(host, after));
    world.RunFrames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, HandleStopsOneRoutine) {
    int n = 0, m = 0;
    RoutineHandle a = host->StartRoutine(Counter(n));
    host->StartRoutine(Counter(m));
    a.Stop();
    world.RunFrames(2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(m, 3);
}

// Fixed steps of 0.02 s in scaled time, frame deltas clamped to 1/3 s.
TEST(FixedSteps, CountFollowsFrameTimesAndTimeScale) {
    struct Case { std::vector<float> frames; float scale; int64_t steps; };
    // Time left over carries into the next frame: 0.05 s gives 2 steps and leaves 0.01, then 0.06
    // gives 3, so 5 in all. The 5 s frame is cut to 1/3 s, which holds 16 whole steps.
    const Case cases[] = {
        {{1.0f / 70}, 1, 0},
        {std::vector<float>(7, 1.0f / 70), 1, 5},  // 0.1 s
        {std::vector<float>(70, 1.0f / 70), 1, 50},
        {std::vector<float>(70, 1.0f / 70), 2, 100},
        {std::vector<float>(70, 1.0f / 70), 0, 0},
        {{0.05f, 0.05f}, 1, 5},
        {{5.0f}, 1, 16},  // one long hitch counts as 1/3 s
    };
    for (const Case& c : cases) {
        WorldOptions o;
        o.echoLog = false;
        World w(std::move(o));
        w.GetTime().SetTimeScale(c.scale);
        for (float f : c.frames) w.Frame(f);
        EXPECT_EQ(w.FixedStepCount(), c.steps) << c.frames.size() << " frames, scale " << c.scale;
    }
}

TEST(DelayedCallsTest, OneShotRepeatingAndKilledWithTarget) {
    WorldOptions o;
    o.echoLog = false;
    World w(std::move(o));
    auto& calls = DelayedCalls::Of(w);
    GameObject* target = w.CreateObject("t");
    int once = 0, every = 0, bound = 0;
    calls.After(0.5f, [&] { ++once; });
    calls.Every(0.1f, 0.1f, [&] { ++every; });
    calls.After(0.3f, [&] { ++bound; }, target);
    // The target goes at the end of the first frame, at 0.1 s, before its call is due at 0.3 s, so
    // that call never runs.
    w.Destroy(target);
    w.RunFrames(10, 0.1f);  // 1.0 s
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 10);
    EXPECT_EQ(bound, 0);
}
