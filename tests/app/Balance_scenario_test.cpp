/*
 * Runs the balance command as a user would and checks its exit code, summary.json and index.html,
 * partly against the reports of the single seeds. The BalanceRun tests share one eight-seed run,
 * made once for the suite; the BalanceCommand tests start their own, with wrong flags or with
 * content that cannot be played. The page is read with plain string and regex searches, so the
 * exact order of its attributes matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunWhiskerdom;
namespace fs = std::filesystem;

namespace {

// Reads raw characters, so white space is kept. A file that cannot be opened gives an empty
// string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A missing or malformed file makes parse throw, which fails the test that asked for it.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// The <svg> elements of one class on the page, each with its markup.
std::vector<std::string> Plots(const std::string& html, const std::string& cssClass) {
    std::vector<std::string> out;
    // The closing quote makes the class match in full, and the attributes must stand in just this
    // order.
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + cssClass + "\"";
    // The 6 is the length of the closing tag, so each piece includes it. Searching on from at + 1
    // finds the next element instead of the same one.
    for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1))
        out.push_back(html.substr(at, html.find("</svg>", at) + 6 - at));
    return out;
}

// The leading space keeps a short name from matching the end of a longer one: stage is not found
// in data-stage. A missing attribute gives an empty string, just as an empty one does.
std::string Attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    if (std::regex_search(element, m, std::regex(" " + name + "=\"([^\"]*)\""))) return m[1];
    return {};
}

// Eight seeds just past the first stage: the pacing check CI keeps, and a
// real run's page and summary to check against the seeds' own reports.
class BalanceRun : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so all of them read the same
    // folder and result. A test must therefore leave both unchanged.
    static void SetUpTestSuite() {
        dir_ = new fs::path(FreshTempDir("balance"));
        result_ = new TestSupport::CommandResult(RunWhiskerdom("balance --seeds 1..8 --minutes 21 --jobs 8 --out " + dir_->string()));
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete result_;
    }
    // A fatal failure here keeps the test body from running, so no test goes on to parse the files
    // of a failed run.
    void SetUp() override { ASSERT_EQ(result_->exitCode, 0) << result_->output; }

    static fs::path* dir_;
    static TestSupport::CommandResult* result_;
};
fs::path* BalanceRun::dir_ = nullptr;
TestSupport::CommandResult* BalanceRun::result_ = nullptr;

}  // namespace

// Stage 1 is tuned for 10 to 20 game minutes of the greedy bot's play, on every seed.
TEST_F(BalanceRun, StageOneTakesTenToTwentyMinutesOnEverySeed) {
    const nlohmann::json summary = ReadJson(*dir_ / "summary.json");
    const nlohmann::json& stage = summary["stages"][0];
    ASSERT_EQ(stage["stageId"], 1);
    // Checked before the loop, which would pass without testing anything if the list were empty.
    ASSERT_EQ(stage["finished"].size(), 8u) << stage.dump(2);
    for (const auto& f : stage["finished"]) {
        EXPECT_GE(f["minutes"].get<double>(), 10.0) << "seed " << f["seed"];
        EXPECT_LE(f["minutes"].get<double>(), 20.0) << "seed " << f["seed"];
    }
    EXPECT_EQ(stage["inAim"], 8);
    EXPECT_NE(result_->output.find("8/8 seeds done"), std::string::npos) << result_->output;
}

TEST_F(BalanceRun, SummaryAgreesWithEverySeedsReport) {
    const nlohmann::json summary = ReadJson(*dir_ / "summary.json");
    ASSERT_EQ(summary["runs"].size(), 8u);
    // Gathers the minutes from the seeds' own reports, so that the figures per stage can be worked
    // out again below without using the summary's.
    std::map<int, std::vector<double>> byStage;
    for (const auto& run : summary["runs"]) {
        const int seed = run["seed"];
        SCOPED_TRACE("seed " + std::to_string(seed));
        const nlohmann::json report = ReadJson(*dir_ / run["report"].get<std::string>());
        EXPECT_EQ(report["seed"], seed);
        EXPECT_EQ(run["exitCode"], 0);
        EXPECT_EQ(run["errors"], report["errors"]);
        EXPECT_EQ(run["finalStageId"], report["stageId"]);
        std::map<std::string, double> expected;
        for (const auto& c : report["stagesCompleted"]) {
            const std::string id = std::to_string(c["stageId"].get<int>());
            // Only the first completion of a stage counts; a later entry with the same id is
            // passed over. Seconds become minutes: 750 gives 12.5.
            if (!expected.count(id)) expected[id] = c["stageSeconds"].get<double>() / 60;
        }
        // The loop below visits expected stages only, so a stage that just the summary lists would
        // show up here and nowhere else.
        EXPECT_EQ(run["stageMinutes"].size(), expected.size());
        for (const auto& [id, minutes] : expected) {
            EXPECT_DOUBLE_EQ(run["stageMinutes"][id].get<double>(), minutes) << "stage " << id;
            byStage[std::stoi(id)].push_back(minutes);
        }
        // The report's timeline holds a sample for every game minute.
        EXPECT_EQ(report["timeline"]["samples"].size(), 21u);
    }
    for (const auto& stage : summary["stages"]) {
        // A stage that no seed finished gets an empty list here, and its finished list must then
        // be empty too.
        std::vector<double> times = byStage[stage["stageId"]];
        ASSERT_EQ(stage["finished"].size(), times.size());
        // The median, the first and the last value need at least one entry.
        if (times.empty()) continue;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        // An odd count takes the middle value, an even one the mean of the two in the middle: 7
        // times use times[3], 8 use the mean of times[3] and times[4].
        EXPECT_DOUBLE_EQ(stage["medianMinutes"].get<double>(), n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2);
        EXPECT_DOUBLE_EQ(stage["fastestMinutes"].get<double>(), times.front());
        EXPECT_DOUBLE_EQ(stage["slowestMinutes"].get<double>(), times.back());
    }
}

// One plot per stage reached, each with its aimed band, and every seed either
// drawn in it or named as not having got there.
TEST_F(BalanceRun, PageHasAPlotPerStageWithItsAimAndEverySeed) {
    const std::string html = ReadText(*dir_ / "index.html");
    const nlohmann::json summary = ReadJson(*dir_ / "summary.json");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // None of the usual ways to pull in another file may appear, so the page can be opened on its
    // own.
    for (const char* fetches : {"<link", " src=", "url("}) EXPECT_EQ(html.find(fetches), std::string::npos) << fetches;
    const std::vector<std::string> plots = Plots(html, "stage-time");
    ASSERT_EQ(plots.size(), summary["stages"].size());
    ASSERT_GE(plots.size(), 2u);  // 21 minutes reach stage 2
    for (size_t i = 0; i < plots.size(); ++i) {
        const int stageId = summary["stages"][i]["stageId"];
        SCOPED_TRACE("stage " + std::to_string(stageId));
        EXPECT_EQ(Attribute(plots[i], "data-stage"), std::to_string(stageId));
        EXPECT_NE(plots[i].find("<rect class=\"aim\""), std::string::npos);
        // A multiset keeps duplicates, so a seed that is drawn twice, or both drawn and listed as
        // missing, fails the comparison with 1 to 8.
        std::multiset<int> seen;
        // More class names may follow the word seed, so dots with an extra style are counted as
        // well.
        const std::regex seed("class=\"seed[^\"]*\" data-seed=\"(\\d+)\"");
        for (std::sregex_iterator it(plots[i].begin(), plots[i].end(), seed), end; it != end; ++it) seen.insert(std::stoi((*it)[1]));
        std::smatch missing;
        const std::regex notReached("class=\"note not-reached\" data-stage=\"" + std::to_string(stageId) + "\" data-seeds=\"([^\"]*)\"");
        if (std::regex_search(html, missing, notReached)) {
            std::string list = missing[1];
            // For the list 3,7 stoi stops at the comma and gives 3; the comma is found at 1, so
            // reading goes on at 2 and gives 7. With no further comma, at becomes the size and the
            // loop ends.
            for (size_t at = 0; at < list.size();) {
                seen.insert(std::stoi(list.substr(at)));
                at = list.find(',', at);
                at = at == std::string::npos ? list.size() : at + 1;
            }
        }
        EXPECT_EQ(seen, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    // Stage 1 is finished by all, stage 2 by none: filled dots there, hollow ones here.
    EXPECT_EQ(plots[1].find("class=\"seed\""), std::string::npos);
    // The page has two money plots for each stage and one of each other kind, so the money count
    // is halved first.
    for (const char* cssClass : {"money", "products", "upgrades"}) EXPECT_EQ(Plots(html, cssClass).size() / (cssClass == std::string("money") ? 2 : 1), plots.size()) << cssClass;
    EXPECT_EQ(Plots(html, "per-hour").size(), 2u);
    EXPECT_NE(html.find("No seed logged an error line"), std::string::npos);
}

// Before and after on the same axes: every stage plot has a row for each run.
TEST_F(BalanceRun, ComparedRunSharesThePlots) {
    const fs::path after = FreshTempDir("balance-after");
    // Two seeds over 12 minutes are set against the shared run's eight over 21, so the runs differ
    // both in seeds and in stages reached.
    auto r = RunWhiskerdom("balance --seeds 3..4 --minutes 12 --out " + after.string() + " --compare " + dir_->string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string html = ReadText(after / "index.html");
    const std::vector<std::string> plots = Plots(html, "stage-time");
    ASSERT_EQ(plots.size(), 2u);  // the compared run reached stage 2, this one did not
    for (const std::string& plot : plots) {
        EXPECT_NE(plot.find(">this run<"), std::string::npos);
        EXPECT_NE(plot.find(">compared run<"), std::string::npos);
    }
    // Stage 2 keeps its plot although this run has nothing to draw there; its row carries a note
    // instead.
    EXPECT_NE(plots[1].find("no seed reached this stage"), std::string::npos);
    EXPECT_NE(html.find("<th>median, this run against the compared</th>"), std::string::npos);
    fs::remove_all(after);
}

TEST(BalanceCommand, WrongFlagsExitWithTwoBeforePlaying) {
    const fs::path dir = FreshTempDir("balance-flags");
    struct Case {
        std::string args, mentions;
    };
    // Each case has one thing wrong and a text the output must contain: a backwards range, a seed
    // that is no number, zero minutes, no output folder, a comparison folder without a run in it,
    // and one folder given for both.
    const Case cases[] = {
        {"balance --seeds 5..2 --minutes 1 --out " + (dir / "o").string(), "--seeds 5..2"},
        {"balance --seeds x --minutes 1 --out " + (dir / "o").string(), "--seeds x"},
        {"balance --seeds 1..2 --minutes 0 --out " + (dir / "o").string(), "--minutes"},
        {"balance --seeds 1..2 --minutes 1", "--out"},
        {"balance --seeds 1..2 --minutes 1 --out " + (dir / "o").string() + " --compare " + dir.string(), "is this a balance run's folder"},
        {"balance --seeds 1..2 --minutes 1 --out " + dir.string() + " --compare " + dir.string(), "is the --out folder"},
    };
    for (const Case& c : cases) {
        auto r = RunWhiskerdom(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
    // No seed may have started in the cases that write to this folder, so its seeds folder must
    // not exist.
    EXPECT_FALSE(fs::exists(dir / "o" / "seeds"));
    fs::remove_all(dir);
}

// Seeds that cannot play still give a page: it says which failed and shows the end of their logs.
TEST(BalanceCommand, SeedsThatFailAreShownWithTheirLogs) {
    const fs::path dir = FreshTempDir("balance-broken");
    // With an empty content folder each seed's game fails on its own, while the command still
    // writes the page and the summary.
    fs::create_directories(dir / "empty-content");
    auto r = RunWhiskerdom("balance --seeds 1..2 --minutes 1 --content " + (dir / "empty-content").string() + " --out " + (dir / "out").string());
    // Failed seeds give 1, which tells them apart from the 2 of wrong flags.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("2 of 2 seeds did not finish"), std::string::npos) << r.output;
    const std::string html = ReadText(dir / "out" / "index.html");
    EXPECT_NE(html.find("class=\"problem errors\""), std::string::npos);
    EXPECT_NE(html.find("The game exited with code 1."), std::string::npos);
    EXPECT_NE(html.find("template not found"), std::string::npos);  // from the seed's log
    const nlohmann::json summary = ReadJson(dir / "out" / "summary.json");
    for (const auto& run : summary["runs"]) EXPECT_EQ(run["exitCode"], 1);
    fs::remove_all(dir);
}
