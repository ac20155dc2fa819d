#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunWhiskerdom;
namespace fs = std::filesystem;

namespace {

// The greedy bot's run from this save, for so many minutes: the command's
// output and its report.
struct SavedRun {
    TestSupport::CommandResult run;
    nlohmann::json report;
};

SavedRun SimulateGreedyFrom(const std::string& tag, const nlohmann::json& save, int minutes) {
    const fs::path dir = FreshTempDir(tag);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "data.json") << save.dump();
    const fs::path report = dir / "r.json";
    SavedRun out;
    out.run = RunWhiskerdom("simulate --minutes " + std::to_string(minutes) + " --seed 1 --bot greedy --data-dir " +
                            (dir / "data").string() + " --report " + report.string());
    if (out.run.exitCode == 0) {
        std::ifstream in(report);
        out.report = nlohmann::json::parse(in);
    }
    fs::remove_all(dir);
    return out;
}

}  // namespace

TEST(SimulateCommand, WritesAReportForOneMinute) {
    fs::path dir = FreshTempDir("sim");
    fs::path report = dir / "r.json";
    auto r = RunWhiskerdom("simulate --minutes 1 --seed 1 --data-dir " + (dir / "data").string() + " --report " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    ASSERT_TRUE(in.good());
    auto j = nlohmann::json::parse(in);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["frames"].get<int>(), 4200);
    EXPECT_EQ(j["seed"].get<int>(), 1);
    EXPECT_NEAR(j["gameSeconds"].get<double>(), 60.0, 1e-3);
    EXPECT_EQ(j["fixedSteps"].get<int>(), 3000);
}

TEST(SimulateCommand, BadFlagsAndValuesExitWithTwo) {
    struct Case { const char* args; const char* mentions; };
    const Case cases[] = {
        {"simulate --bogus", "--bogus"},
        {"simulate --minutes abc", "positive number of minutes"},
        {"simulate --minutes -3", "positive number of minutes"},
        {"simulate --minutes 0", "positive number of minutes"},
        {"simulate --seed x", "--seed"},
        {"frobnicate", "frobnicate"},
    };
    for (const Case& c : cases) {
        auto r = RunWhiskerdom(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A save folder that cannot hold a save stops the game before any play, naming
// the folder and the fault, and leaves whatever is in the way as it was.
TEST(SimulateCommand, DataDirThatCannotHoldASaveExitsWithTwo) {
    const fs::path dir = FreshTempDir("datadir");
    const fs::path file = dir / "notes.txt";
    std::ofstream(file) << "keep me";
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case { fs::path dataDir; const char* mentions; bool needsNonRoot; };
    const Case cases[] = {
        {file, "it is not a folder", false},
        {file / "sub", "cannot make the folder", false},
        {locked, "cannot write in the folder", true},  // root writes anywhere
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        for (const std::string& command : {std::string("simulate --minutes 0.01"), "screenshot --frames 1 --out " + (dir / "x.png").string()}) {
            auto r = RunWhiskerdom(command + " --data-dir " + c.dataDir.string());
            EXPECT_EQ(r.exitCode, 2) << command << " " << c.dataDir << "\n" << r.output;
            EXPECT_NE(r.output.find("--data-dir " + c.dataDir.string() + ": " + c.mentions), std::string::npos) << r.output;
        }
    }
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "keep me");
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove_all(dir);
}

// A player past the tutorial on stage 5 (crafters and cashiers) who owns the
// top tip-chance merchandise: the cashiers carry every unit sold, and the tips
// show in the report.
TEST(SimulateCommand, StageFiveFromASaveServesThroughCashers) {
    const nlohmann::json save = {{"StageId", 5},
                                 {"TutorialStep", 5000},
                                 {"LastTime", 0},
                                 {"Merchandises", {{{"Type", 0}, {"Level", 20}}}},
                                 {"CurrentStage", {{"Gold", 2}, {"CurrentProducts", nlohmann::json::array()}, {"CurrentUpgradeIds", nlohmann::json::array()}}}};
    const auto [r, j] = SimulateGreedyFrom("stage5", save, 10);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(j["errors"], 0) << j.dump(2);
    EXPECT_EQ(j["stageId"], 5);
    // One customer at a time at first, each walking in from the street: about
    // two units a minute once the shop is going.
    EXPECT_GE(j["customersServed"].get<int>(), 6) << j.dump(2);
    EXPECT_GE(j["unitsSold"].get<int>(), 15) << j.dump(2);
    EXPECT_EQ(j["unitsDeliveredByCashers"], j["unitsSold"]);
    EXPECT_GT(j["tipsPaid"].get<int>(), 0);
    EXPECT_LT(j["tipsPaid"].get<int>(), j["unitsSold"].get<int>());
}

// A stage 7 save with the lucky potion (brewed by the cashers) and the rare
// scroll (made by the chefs, passed through the hatches) on sale: the greedy
// bot's shop serves its customers without a single logged error.
TEST(SimulateCommand, StageSevenFromASaveServesBothWaysWithoutErrors) {
    auto product = [](int type, const char* name, double cost, double upgrade, double time) {
        return nlohmann::json{{"ProductType", type}, {"ProductName", name},      {"ProductLevel", 1}, {"ProductCost", cost},
                              {"ProductTime", time}, {"ProductUpgradeCost", upgrade}, {"upgradeCost", upgrade}};
    };
    const nlohmann::json save = {
        {"StageId", 7},
        {"TutorialStep", 5000},
        {"LastTime", 0},
        {"CurrentStage",
         {{"Gold", 0},
          {"CurrentProducts", {product(22, "Lucky HP Potion", 4e9, 4.8e9, 1.6), product(26, "Rare Scroll", 1.4e10, 1.7e10, 2.4)}},
          {"CurrentUpgradeIds", {701, 702, 706}}}}};
    const auto [r, j] = SimulateGreedyFrom("stage7", save, 5);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(j["errors"], 0) << j.dump(2);
    EXPECT_EQ(j["stageId"], 7);
    EXPECT_GE(j["customersServed"].get<int>(), 5) << j.dump(2);
    EXPECT_GE(j["unitsSold"].get<int>(), 10) << j.dump(2);
    EXPECT_EQ(j["unitsDeliveredByCashers"], j["unitsSold"]);
    EXPECT_EQ(r.output.find("Path Not Found"), std::string::npos) << r.output;
}

// The cargo docks with the greedy bot: one whole order at a time still keeps
// the shop selling, and nothing goes wrong on the way.
TEST(SimulateCommand, StageSixFromASaveServesCargoCustomers) {
    const nlohmann::json save = {{"StageId", 6},
                                 {"TutorialStep", 5000},
                                 {"LastTime", 0},
                                 {"CurrentStage", {{"Gold", 2}, {"CurrentProducts", nlohmann::json::array()}, {"CurrentUpgradeIds", nlohmann::json::array()}}}};
    const auto [r, j] = SimulateGreedyFrom("stage6", save, 10);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(j["errors"], 0) << j.dump(2);
    EXPECT_EQ(j["stageId"], 6);
    EXPECT_GE(j["customersServed"].get<int>(), 5) << j.dump(2);
    EXPECT_EQ(j["unitsDeliveredByCashers"], j["unitsSold"]);
    EXPECT_GE(j["upgradesBought"].get<int>(), 1) << j.dump(2);
}
