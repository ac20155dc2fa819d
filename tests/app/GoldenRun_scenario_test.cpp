#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunWhiskerdom;
namespace fs = std::filesystem;

// Twenty minutes of the greedy bot on seed 1 must play out exactly as stored:
// any change to the shop's rules, timing, random draws or content shows here.
// After a deliberate change, refresh the stored report with
//   whiskerdom simulate --seed 1 --bot greedy --minutes 20 --data-dir $(mktemp -d) --report r.json
// and copy r.json without its wallSeconds over the fixture.
TEST(GoldenRun, SeedOneGreedyTwentyMinutesMatchesTheStoredReport) {
    const fs::path dir = FreshTempDir("golden");
    const fs::path report = dir / "r.json";
    auto r = RunWhiskerdom("simulate --seed 1 --bot greedy --minutes 20 --data-dir " + (dir / "data").string() + " --report " +
                           report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream got(report);
    ASSERT_TRUE(got.good());
    nlohmann::json actual = nlohmann::json::parse(got);
    ASSERT_TRUE(actual.contains("wallSeconds"));
    actual.erase("wallSeconds");  // the only figure that depends on the machine

    std::ifstream stored(fs::path(WK_TEST_FIXTURES_DIR) / "golden" / "simulate_seed1_greedy_20min.json");
    ASSERT_TRUE(stored.good());
    const nlohmann::json expected = nlohmann::json::parse(stored);
    EXPECT_EQ(actual, expected) << "got:\n" << actual.dump(2) << "\nstored:\n" << expected.dump(2);
    EXPECT_EQ(actual["errors"], 0);
    fs::remove_all(dir);
}
