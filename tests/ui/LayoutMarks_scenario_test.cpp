// The layout that change marks leave, held against a layout from scratch of
// the same tree while the game is played: by the new player's script (every
// screen of the tutorial and four shops) and by the greedy bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Clock.h"
#include "engine/PlayScript.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "support/HeadlessGame.h"
#include "support/LayoutAudit.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Host::GameHost> Game(const fs::path& dir) { return TestSupport::HeadlessGame(dir); }

}  // namespace

TEST(LayoutMarks, TheScriptedNewPlayerSeesWhatAFullLayoutGivesEveryFrame) {
    const fs::path dir = TestSupport::FreshTempDir("layout-marks-script");
    {
        auto host = Game(dir);
        auto& audit = host->World().AddSystem(std::make_unique<TestSupport::LayoutAudit>(1));
        const Engine::PlayScript script =
            Engine::PlayScript::Load((fs::path(WK_TEST_FIXTURES_DIR) / "scripts" / "new_player.txt").string());
        std::string error;
        ASSERT_TRUE(script.Run(host->World(), {}, error)) << error;
        EXPECT_GT(audit.audits, 1000);
        EXPECT_EQ(audit.mismatches, 0) << audit.firstMismatch;
    }
    fs::remove_all(dir);
}

TEST(LayoutMarks, TheGreedyBotSeesWhatAFullLayoutGives) {
    const fs::path dir = TestSupport::FreshTempDir("layout-marks-bot");
    {
        auto host = Game(dir);
        Engine::World& world = host->World();
        auto& audit = world.AddSystem(std::make_unique<TestSupport::LayoutAudit>(7));
        Host::GreedyBot bot(world);
        // A quarter of an hour: the tutorial's taps, the first shop's purchases and its popups.
        while (world.GetTime().TimeSinceStart() < 15 * 60) {
            world.Frame(1.0f / 70.0f);
            bot.Tick();
        }
        EXPECT_GT(audit.audits, 1000);
        EXPECT_EQ(audit.mismatches, 0) << audit.firstMismatch;
    }
    fs::remove_all(dir);
}
