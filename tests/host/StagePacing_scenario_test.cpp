#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

// Stage 1 is sized for about 15 minutes of active play and each stage after
// it for 1.5 to 2.5 times the one before, so the greedy bot must finish a
// fresh stage 2 between 22.5 and 37.5 minutes, never waiting long for its
// next purchase on the way.
TEST(StagePacing, GreedyBotFinishesAFreshStageTwoWithinItsBand) {
    const fs::path dir = TestSupport::FreshTempDir("pacing");
    const int64_t now = 1798040000;
    std::ofstream(dir / "data.json") << R"({"StageId":2,"TutorialStep":1014,"LastTime":)" << now << "}";
    {
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.clock = std::make_unique<Engine::ManualClock>(now);
        o.echoLog = false;
        Host::GameHost game(std::move(o));
        Engine::World& world = game.World();
        Host::GreedyBot bot(world);
        const double lowest = 22.5 * 60, highest = 37.5 * 60;
        while (bot.StagesCompleted().empty() && world.GetTime().TimeSinceStart() < highest + 60) {
            world.Frame(1.0f / 70.0f);
            bot.Tick();
        }
        ASSERT_EQ(bot.StagesCompleted().size(), 1u) << "stage 2 unfinished after " << highest / 60 + 1 << " minutes";
        const Host::GreedyBot::Completed& done = bot.StagesCompleted().front();
        EXPECT_EQ(done.stageId, 2);
        EXPECT_GE(done.stageSeconds, lowest);
        EXPECT_LE(done.stageSeconds, highest);
        // Something to buy every couple of minutes: a longer wait is a price wall.
        EXPECT_LE(done.longestWaitSeconds, 180.0);
    }
    fs::remove_all(dir);
}
