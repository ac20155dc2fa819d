#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameTimerManager.h"
#include "core/TimeHelper.h"
#include "support/CoreFixture.h"

using namespace Quill::Whiskerdom;
using Manager::GameTimerManager;
using Utils::TimeHelper;

TEST(TimeHelper, RefusedTimersReturnTheirFailureValuesAndCreateNothing) {
    auto world = TestSupport::MakeCoreWorld();
    size_t objects = world->ActiveScene().RootCount() + world->PersistentScene().RootCount();
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 0), 2147483647);
    EXPECT_EQ(TimeHelper::SetTimer([] {}, -1, true), 2147483647);
    EXPECT_EQ(TimeHelper::SetTimer(nullptr, 1), 2147483647);
    EXPECT_EQ(TimeHelper::SetRepeatTimer([] {}, 0), -1);
    EXPECT_EQ(TimeHelper::SetRepeatTimer(nullptr, 1), -1);
    EXPECT_EQ(TimeHelper::LiveTimers(), 0u);
    EXPECT_EQ(world->ActiveScene().RootCount() + world->PersistentScene().RootCount(), objects);
}

TEST(TimeHelper, OneShotFiresOnceAndRepeatsFollowTheirPeriod) {
    auto world = TestSupport::MakeCoreWorld();
    int shots = 0;
    std::vector<double> repeats;
    int32_t first = TimeHelper::SetTimer([&] { ++shots; }, 0.5f);
    int32_t rep = TimeHelper::SetRepeatTimer([&] { repeats.push_back(world->GetTime().TimeSinceStart()); }, 1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(rep, 2);
    EXPECT_NE(world->Find("2"), nullptr) << "carrier named after its id";
    world->RunFrames(250, 0.01f);  // 2.5 s
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(world->Find("1"), nullptr) << "a fired one-shot leaves no carrier";
    ASSERT_EQ(repeats.size(), 3u);
    EXPECT_NEAR(repeats[0], 0.01, 0.011);
    EXPECT_NEAR(repeats[1], 1.01, 0.011);
    EXPECT_NEAR(repeats[2], 2.01, 0.011);

    TimeHelper::KillTimer(first);  // already fired: nothing happens
    TimeHelper::KillTimer(12345);
    TimeHelper::KillTimer(rep);
    world->RunFrames(200, 0.01f);
    EXPECT_EQ(repeats.size(), 3u);
    EXPECT_EQ(TimeHelper::LiveTimers(), 0u);
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 1), 3) << "ids never go back";
}

TEST(TimeHelper, IgnoringTimeScaleWaitsRealTime) {
    auto world = TestSupport::MakeCoreWorld();
    world->GetTime().SetTimeScale(2);
    int scaled = 0, real = 0;
    TimeHelper::SetTimer([&] { ++scaled; }, 1.0f);
    TimeHelper::SetTimer([&] { ++real; }, 1.0f, true);
    world->RunFrames(60, 0.01f);  // 0.6 s real, 1.2 s scaled
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 0);
    world->RunFrames(50, 0.01f);
    EXPECT_EQ(real, 1);
}

namespace {

struct TimerWorld {
    std::unique_ptr<Engine::World> world;
    Engine::ManualClock* clock;
    Data::GameData* data;
    TimerWorld(int64_t now, int utcOffset) : world(TestSupport::MakeCoreWorld(now)) {
        clock = static_cast<Engine::ManualClock*>(&world->GetClock());
        clock->SetUtcOffset(utcOffset);
        data = &Manager::GameManager::Instance()->GameData();
    }
    GameTimerManager* Start() { return world->CreateObject("timers")->AddComponent<GameTimerManager>(); }
    // Frames of 0.1 s with the wall clock following.
    void Run(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            world->RunFrames(10, 0.1f);
            clock->Advance(1);
        }
    }
};

// 2026-01-01 00:00:00 UTC; local time two hours ahead.
constexpr int64_t kNewYear = 1767225600;
constexpr int kOffset = 7200;

}  // namespace

TEST(GameTimerManager, ResetsAtTheFirstTickAfterLocalMidnight) {
    int64_t beforeMidnight = kNewYear + 86400 - kOffset - 3;  // local 23:59:57
    TimerWorld t(beforeMidnight, kOffset);
    t.data->WoodenChestOpenCount = 2;
    t.data->LastWoodenChestOpen = beforeMidnight - 3600;  // counted at 22:59:57 that day
    GameTimerManager* m = t.Start();
    EXPECT_EQ(m->EndOfDay(), kNewYear + 86400 - kOffset - 1);
    EXPECT_EQ(m->CurrentTime(), 0);
    t.Run(3);  // ticks up to local 23:59:59
    EXPECT_EQ(t.data->WoodenChestOpenCount, 2);
    t.Run(2);
    EXPECT_EQ(t.data->WoodenChestOpenCount, 0);
    EXPECT_EQ(m->EndOfDay(), kNewYear + 2 * 86400 - kOffset - 1);
    // An opening of the new day counts on for the rest of it.
    t.data->WoodenChestOpenCount = 1;
    t.data->LastWoodenChestOpen = t.clock->UnixNow();
    t.Run(3);
    EXPECT_EQ(t.data->WoodenChestOpenCount, 1) << "one reset per day";
}

// The count starts again whenever the local day has changed since
// the last opening was counted, also for a game that was closed over
// midnight (it used to keep the count for ever, so the advert-paid second
// opening happened once and never again).
TEST(GameTimerManager, ADayPassedWhileClosedResetsAtTheFirstTick) {
    // Closed at 22:00 local with two openings, started again at 08:00 the next day.
    TimerWorld t(kNewYear + 86400 + 8 * 3600 - kOffset, kOffset);
    t.data->WoodenChestOpenCount = 2;
    t.data->LastWoodenChestOpen = kNewYear + 22 * 3600 - kOffset;
    GameTimerManager* m = t.Start();
    t.Run(2);
    EXPECT_EQ(t.data->WoodenChestOpenCount, 0);
    EXPECT_EQ(m->EndOfDay(), kNewYear + 2 * 86400 - kOffset - 1);
}

// The rule itself, at its boundaries: local day of the last counted opening
// against the local day of now (two hours ahead of UTC).
TEST(GameTimerManager, TheFreeChestCountBelongsToTheLocalDayOfItsLastOpening) {
    const int64_t day = kNewYear - kOffset;  // local 2026-01-01 00:00:00
    struct Case {
        const char* what;
        int64_t last, now;
        int32_t count, after;
    };
    const Case cases[] = {
        {"same second", day + 3600, day + 3600, 2, 2},
        {"00:00:00 and 23:59:59 of one day", day, day + 86399, 2, 2},
        {"23:59:59 and the next 00:00:00", day + 86399, day + 86400, 2, 0},
        {"22:00 and 08:00 the next day", day + 22 * 3600, day + 86400 + 8 * 3600, 1, 0},
        {"a week later", day, day + 7 * 86400, 3, 0},
        {"nothing counted", day, day + 86400, 0, 0},
        {"a clock set back a day", day + 86400 + 60, day + 60, 2, 2},
        {"a save from before the field (0)", 0, day + 60, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerWorld t(c.now, kOffset);
        t.data->WoodenChestOpenCount = c.count;
        t.data->LastWoodenChestOpen = c.last;
        EXPECT_EQ(Manager::GameManager::Instance()->ResetDailyChestCount(), c.count != c.after);
        EXPECT_EQ(t.data->WoodenChestOpenCount, c.after);
    }
}

TEST(GameTimerManager, FreeChestCountdownThenOpen) {
    TimerWorld t(kNewYear + 1000, 0);
    t.data->NextTimeOpenWoodenChest = kNewYear + 1002;
    GameTimerManager* m = t.Start();
    std::vector<int> countdown;
    int opens = 0;
    m->SetNextWoodenChestOpen([&](int32_t left) { countdown.push_back(left); }, [&] { ++opens; });
    t.Run(4);
    // Ticks at +1000 (2 left), +1001 (1 left), +1002 (equal: open), +1003.
    EXPECT_EQ(countdown, (std::vector<int>{2, 1}));
    EXPECT_EQ(opens, 2);
}
