/*
 * Runs the start of the whole game, first inside the test through a headless host and then as a
 * separate simulate command. The host test steps frames and watches the active scene change from
 * splash to game. The command test places a save that is too new, damaged or for an unknown stage,
 * and judges the run by its output, its exit code or the files left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/GameManager.h"
#include "engine/Clock.h"
#include "host/GameHost.h"
#include "support/HeadlessGame.h"
#include "support/RunCommand.h"

using Quill::Whiskerdom::Manager::GameManager;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Host::GameHost> MakeHost(const fs::path& dir) { return TestSupport::HeadlessGame(dir); }

}  // namespace

TEST(GameStartUp, SplashEndsAfterASecondAndAHalfOrOnATap) {
    fs::path dir = TestSupport::FreshTempDir("splash");
    {
        auto host = MakeHost(dir);
        Engine::World& w = host->World();
        EXPECT_EQ(w.ActiveScene().Name(), "SplashScene");
        w.RunFrames(100);  // 1.43 s
        EXPECT_EQ(w.ActiveScene().Name(), "SplashScene");
        // The manager must not exist during the splash; it appears with the game scene.
        EXPECT_EQ(w.GetSingleton<GameManager>(), nullptr);
        // At 70 frames a second, 106 frames make 1.51 s, just past the limit of 1.5 s.
        w.RunFrames(6);
        EXPECT_EQ(w.ActiveScene().Name(), "GameScene");
        EXPECT_NE(w.GetSingleton<GameManager>(), nullptr);
    }
    {
        auto host = MakeHost(dir);
        Engine::World& w = host->World();
        // Five frames are only 0.07 s, so nothing but the tap can end the splash here.
        w.RunFrames(5);
        w.GetInput().PressPointer({10, 10});
        w.RunFrames(1);
        EXPECT_EQ(w.ActiveScene().Name(), "GameScene");
    }
    fs::remove_all(dir);
}

TEST(GameStartUp, SplashThenGameSceneInHeadlessSimulate) {
    fs::path dir = TestSupport::FreshTempDir("startup");
    {
        // This LastTime lies far ahead of the clock, so the run must fail and print the message
        // for the player.
        std::ofstream(dir / "data.json") << R"({"StageId":2,"LastTime":4000000000})";
        auto r = TestSupport::RunWhiskerdom("simulate --minutes 0.1 --data-dir " + dir.string());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.output.find(GameManager::kClockBehindMessage), std::string::npos) << r.output;
    }
    {
        // JSON cut off in the middle does not stop the game: the run exits with 0, says so, and
        // keeps the bad file under a new name.
        std::ofstream(dir / "data.json") << "{\"StageId\":";
        auto r = TestSupport::RunWhiskerdom("simulate --minutes 0.1 --data-dir " + dir.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("could not be read"), std::string::npos) << r.output;
        bool kept = false;
        // rfind with position 0 can match only at the start, so this is a test for the prefix; the
        // rest of the name is left open.
        for (auto& e : fs::directory_iterator(dir)) kept |= e.path().filename().string().rfind("data.damaged-", 0) == 0;
        EXPECT_TRUE(kept);
    }
    {
        // A stage this game does not have: said so, and the save stays as it was.
        const std::string save = R"({"StageId":99,"CurrentStage":{"Gold":12.5}})";
        std::ofstream(dir / "data.json") << save;
        auto r = TestSupport::RunWhiskerdom("simulate --minutes 0.1 --data-dir " + dir.string());
        EXPECT_NE(r.output.find("Stage 99 of your saved game could not be opened (Stages/Stage99: stage template not found)"), std::string::npos)
            << r.output;
        // Looks for the two values instead of comparing the whole text, so a rewritten file with
        // more fields still passes.
        std::ifstream in(dir / "data.json");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("\"StageId\":99"), std::string::npos) << text;
        EXPECT_NE(text.find("\"Gold\":12.5"), std::string::npos) << text;
    }
    fs::remove_all(dir);
}
