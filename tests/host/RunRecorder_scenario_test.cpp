#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "host/RunRecorder.h"
#include "stage/StageController.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

// The greedy bot's first 21 minutes from a fresh save: stage 1 and a little of
// stage 2. What the recorder kept must add up to what the shop itself counted.
TEST(RunRecorder, TimelineAddsUpToTheShopsOwnFigures) {
    const fs::path dir = TestSupport::FreshTempDir("recorder");
    {
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.clock = std::make_unique<Engine::ManualClock>(1798040000);
        o.echoLog = false;
        Host::GameHost game(std::move(o));
        Engine::World& world = game.World();
        Host::GreedyBot bot(world);
        Host::RunRecorder recorder(world);
        for (int frame = 0; frame < 21 * 60 * 70; ++frame) {
            world.Frame(1.0f / 70.0f);
            bot.Tick();
            recorder.Tick();
        }
        ASSERT_EQ(bot.StagesCompleted().size(), 1u);
        auto* stage = world.GetSingleton<Quill::Whiskerdom::Manager::StageManager>()->CurrentStage;
        ASSERT_NE(stage, nullptr);

        // A sample each game minute, running totals that never fall.
        const auto& samples = recorder.Samples();
        ASSERT_EQ(samples.size(), 21u);
        for (size_t i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(samples[i].minute, static_cast<int32_t>(i + 1));
            if (i > 0) {
                EXPECT_GE(samples[i].goldEarned, samples[i - 1].goldEarned);
            }
        }
        Quill::Whiskerdom::Controller::StageController::Stats total = bot.EarlierStages();
        total.Add(stage->GetStats());
        EXPECT_DOUBLE_EQ(samples.back().goldEarned, total.goldFromSales + total.tipGold);
        EXPECT_EQ(samples.back().customersServed, total.customersServed);
        EXPECT_EQ(samples.back().stageId, 2);
        EXPECT_DOUBLE_EQ(samples.back().gold, world.GetSingleton<Quill::Whiskerdom::Manager::GameManager>()->GameData().CurrentStage.Gold);

        // Stage 1 ends where the bot finished it, and stage 2 begins there.
        const auto& visits = recorder.Visits();
        ASSERT_EQ(visits.size(), 2u);
        EXPECT_EQ(visits[0].stageId, 1);
        EXPECT_EQ(visits[1].stageId, 2);
        EXPECT_DOUBLE_EQ(visits[0].endSeconds, visits[1].startSeconds);
        EXPECT_NEAR(visits[0].endSeconds, bot.StagesCompleted()[0].atSeconds, 0.1);
        EXPECT_LT(visits[1].endSeconds, 0);

        // Every purchase of stage 1, in time order: three unlocks, each product
        // levelled one step at a time up to completion, the upgrades by name.
        std::map<std::string, int32_t> levels;
        int upgrades = 0;
        double last = 0;
        for (const auto& p : recorder.Purchases()) {
            EXPECT_GE(p.atSeconds, last);
            last = p.atSeconds;
            if (p.stageId != 1) continue;
            EXPECT_NEAR(p.stageSeconds, p.atSeconds - visits[0].startSeconds, 1e-6);
            if (p.kind == "upgrade") {
                ++upgrades;
                EXPECT_EQ(p.name.rfind("Upgrade ", 0), std::string::npos) << p.upgradeId;
            } else {
                EXPECT_EQ(p.level, levels[p.name] + 1) << p.name;
                EXPECT_EQ(p.kind, p.level == 1 ? "unlock" : "level");
                levels[p.name] = p.level;
            }
        }
        EXPECT_EQ(upgrades, bot.EarlierStages().upgradesBought);
        ASSERT_EQ(levels.size(), 3u);
        int32_t sum = 0;
        for (const auto& [name, level] : levels) sum += level;
        EXPECT_EQ(sum, 75);  // stage 1's complete level
    }
    fs::remove_all(dir);
}
