#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunWhiskerdom;
namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(WK_TEST_FIXTURES_DIR) / "scripts";

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The tutorial steps the run completed, in the order it logged them.
std::vector<int> CompletedSteps(const std::string& output) {
    std::vector<int> steps;
    static const std::regex done(R"(Tutorial: step (\d+) done, next (\d+))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), done); it != std::sregex_iterator(); ++it)
        steps.push_back(std::stoi((*it)[1]));
    return steps;
}

struct Played {
    int exitCode;
    std::string output;
    nlohmann::json save, report;
};

Played Play(const fs::path& dir, const std::string& script) {
    auto r = RunWhiskerdom("simulate --script " + (kScripts / script).string() + " --data-dir " + (dir / "data").string() +
                           " --report " + (dir / "report.json").string());
    Played p{r.exitCode, r.output, {}, {}};
    if (fs::exists(dir / "data" / "data.json")) p.save = ReadJson(dir / "data" / "data.json");
    if (fs::exists(dir / "report.json")) p.report = ReadJson(dir / "report.json");
    return p;
}

}  // namespace

// A fresh save played by name taps on what the tutorial frames: every step of
// stage 1's tutorial up to the long middle completes in order, the purchases
// are saved, and the shop keeps selling afterwards.
TEST(ScriptedPlay, NewPlayerFollowsTheTutorialThroughTheFirstMinutes) {
    const fs::path dir = FreshTempDir("scripted-first");
    const Played p = Play(dir, "first_session.txt");
    ASSERT_EQ(p.exitCode, 0) << p.output;
    EXPECT_EQ(CompletedSteps(p.output), (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009})) << p.output;
    ASSERT_TRUE(p.save.is_object()) << p.output;
    EXPECT_EQ(p.save["TutorialStep"], 1010);
    EXPECT_EQ(p.save["StageId"], 1);
    const auto& products = p.save["CurrentStage"]["CurrentProducts"];
    ASSERT_EQ(products.size(), 2u) << "the first product and the second, unlocked in free play";
    EXPECT_EQ(products[0]["ProductLevel"], 5) << "the tutorial's level and three more";
    EXPECT_EQ(p.save["CurrentStage"]["CurrentUpgradeIds"].size(), 1u) << "the upgrade the tutorial pointed at";
    EXPECT_GT(p.report["customersServed"].get<int>(), 3);
    EXPECT_EQ(p.report["errors"], 0) << p.output;
    fs::remove_all(dir);
}

// One level short of the end of stage 1: the last level completes the stage,
// the tutorial leads through the next-stage and expand buttons, and stage 2
// opens with the reward, its first product and customers served.
TEST(ScriptedPlay, FinishingStageOneMovesOnToStageTwo) {
    const fs::path dir = FreshTempDir("scripted-finish");
    fs::create_directories(dir / "data");
    fs::copy_file(kScripts / "stage1_almost_done.json", dir / "data" / "data.json");
    const Played p = Play(dir, "stage1_finish.txt");
    ASSERT_EQ(p.exitCode, 0) << p.output;
    EXPECT_EQ(CompletedSteps(p.output), (std::vector<int>{1010, 1011})) << p.output;
    EXPECT_EQ(p.save["StageId"], 2);
    EXPECT_EQ(p.save["TutorialStep"], 1012) << "the chain rests here until stage 2's screens exist";
    EXPECT_GE(p.save["Diamond"].get<int>(), 30) << "the expand reward";
    EXPECT_EQ(p.save["CurrentStage"]["CurrentProducts"].size(), 1u);
    EXPECT_GT(p.report["customersServed"].get<int>(), 0);
    EXPECT_EQ(p.report["errors"], 0) << p.output;
    fs::remove_all(dir);
}

// A script that names something that is not there, or is covered, stops the
// run and says which line and why; a malformed script never starts the game.
TEST(ScriptedPlay, FailingStepsAndBadScriptsNameTheLine) {
    const fs::path dir = FreshTempDir("scripted-bad");
    struct Case {
        const char* script;
        int exitCode;
        const char* mentions;
    };
    const Case cases[] = {
        {"wait 3\ntap NoSuchButton\n", 1, "bad.txt:2: tap NoSuchButton: no active object named NoSuchButton"},
        // The loading screen covers the HUD while the shop opens.
        {"wait 2\ntap NextStageBtn\n", 1, "NextStageBtn is covered by LoadingUI"},
        {"wait 1\nhop Label_HPPotion\n", 2, "bad.txt:2: unknown step 'hop'"},
        {"hold Label_HPPotion\n", 2, "bad.txt:1: missing seconds"},
        {"repeat 2\nwait 1\n", 2, "bad.txt:1: 'repeat' without 'end'"},
        {"drag 1 2 3 x 1\n", 2, "y2 must be a number, got 'x'"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "bad.txt") << c.script;
        auto r = RunWhiskerdom("simulate --script " + (dir / "bad.txt").string() + " --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.script << r.output;
    }
    auto r = RunWhiskerdom("simulate --script " + (dir / "missing.txt").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("missing.txt: cannot read the script"), std::string::npos) << r.output;
    fs::remove_all(dir);
}
