#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunWhiskerdom;
namespace fs = std::filesystem;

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
    fs::remove_all(dir);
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
