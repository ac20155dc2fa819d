/*
 * Turns the per-seed reports of a run into one JSON summary, and reads such a summary back
 * together with its reports. Build first boils each report down to minutes per stage, then goes
 * through the stages in ascending order and sorts the seeds into finished, unfinished and not
 * reached. That order matters because the target range of a later stage comes from the median of
 * the one before it. Build only returns the JSON and leaves writing it to the caller; Load expects
 * it as summary.json in the run's folder.
 */
#include "balance/BalanceSummary.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

namespace Balance {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Taken by value, so the caller's order survives the sort. For 30, 4, 12, 10 the sorted middle
// pair is 10 and 12, giving median 11, low 4 and high 30. An empty input gives zeros with count 0,
// so check count before using the figures.
Spread SpreadOf(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

namespace {

struct SeedStages {
    std::map<int32_t, double> finished;    // stage -> minutes of its first completion
    std::map<int32_t, double> unfinished;  // stage reached, not completed -> minutes on it so far
};

SeedStages StagesOf(const nlohmann::json& report) {
    SeedStages out;
    for (const auto& c : report.value("stagesCompleted", nlohmann::json::array())) {
        const int32_t id = c.value("stageId", 0);
        // The last stage replays once it is done; its first completion is the one that counts.
        if (!out.finished.count(id)) out.finished[id] = c.value("stageSeconds", 0.0) / 60;
    }
    const double end = report.value("gameSeconds", 0.0);
    const auto visits = report.contains("timeline") ? report["timeline"].value("visits", nlohmann::json::array()) : nlohmann::json::array();
    for (const auto& v : visits) {
        const int32_t id = v.value("stageId", 0);
        // A finished stage is never listed as unfinished, and of several visits the first is kept.
        // A visit with no endSeconds counts up to the end of the game: started at 1200 s in a 3600
        // s game, it gives 40 minutes.
        if (out.finished.count(id) || out.unfinished.count(id)) continue;
        out.unfinished[id] = (v.value("endSeconds", end) - v.value("startSeconds", 0.0)) / 60;
    }
    return out;
}

}  // namespace

Json BalanceSummary::Build(const fs::path& outDir, const RunInfo& info, const std::vector<BalanceRunner::SeedResult>& results) {
    Json summary;
    summary["seeds"] = {{"first", info.firstSeed}, {"last", info.lastSeed}};
    summary["minutes"] = info.minutes;
    summary["jobs"] = info.jobs;
    summary["content"] = info.contentDir;
    summary["wallSeconds"] = info.wallSeconds;
    summary["aim"] = {{"firstStageMinutes", {PacingAim::kFirstStageLow, PacingAim::kFirstStageHigh}},
                      {"laterStageRatio", {PacingAim::kLaterStageLow, PacingAim::kLaterStageHigh}}};

    std::map<uint32_t, SeedStages> stagesBySeed;
    std::set<uint32_t> failed;  // no readable report
    std::set<int32_t> stageIds;
    Json runs = Json::array();
    for (const auto& r : results) {
        // Paths are stored relative to outDir, so Load can find the reports after the whole folder
        // has moved.
        Json run{{"seed", r.seed},
                 {"exitCode", r.exitCode},
                 {"wallSeconds", r.wallSeconds},
                 {"report", fs::relative(BalanceRunner::ReportPath(outDir, r.seed), outDir).generic_string()},
                 {"log", fs::relative(BalanceRunner::LogPath(outDir, r.seed), outDir).generic_string()}};
        nlohmann::json report;
        std::ifstream in(BalanceRunner::ReportPath(outDir, r.seed));
        // With exceptions off, broken JSON comes back as a discarded value; a missing file leaves
        // report null. Neither is an object, so the one test below catches both.
        if (in) report = nlohmann::json::parse(in, nullptr, false);
        if (!report.is_object()) {
            run["reportError"] = in ? "the report is not readable JSON" : "no report was written";
            failed.insert(r.seed);
            runs.push_back(std::move(run));
            continue;
        }
        const SeedStages stages = StagesOf(report);
        Json minutes = Json::object();
        for (const auto& [id, m] : stages.finished) {
            minutes[std::to_string(id)] = m;
            stageIds.insert(id);
        }
        // Stages that were reached but finished by no seed still need an entry in the summary.
        for (const auto& [id, m] : stages.unfinished) stageIds.insert(id);
        run["stageMinutes"] = std::move(minutes);
        run["finalStageId"] = report.value("stageId", 0);
        run["errors"] = report.value("errors", 0);
        run["errorLines"] = report.value("errorLines", nlohmann::json::array());
        stagesBySeed[r.seed] = stages;
        runs.push_back(std::move(run));
    }
    summary["runs"] = std::move(runs);

    Json stages = Json::array();
    double previousMedian = -1;
    int32_t previousId = -1;
    for (int32_t id : stageIds) {
        Json stage{{"stageId", id}};
        // Each stage is judged against the one before it in this run.
        double aimLow = -1, aimHigh = -1;
        if (id == 1) {
            aimLow = PacingAim::kFirstStageLow;
            aimHigh = PacingAim::kFirstStageHigh;
        } else if (previousId == id - 1 && previousMedian > 0) {
            // A previous median of 14 minutes asks for 21 to 35 here. With a gap in the ids or no
            // finisher before, the stage gets no aim.
            aimLow = previousMedian * PacingAim::kLaterStageLow;
            aimHigh = previousMedian * PacingAim::kLaterStageHigh;
        }
        Json finished = Json::array(), unfinished = Json::array(), notReached = Json::array();
        std::vector<double> times;
        int inAim = 0;
        for (const auto& r : results) {
            if (failed.count(r.seed)) continue;
            const SeedStages& s = stagesBySeed[r.seed];
            if (auto f = s.finished.find(id); f != s.finished.end()) {
                // Both limits count as inside; without an aim this is false for every seed.
                const bool in = aimLow >= 0 && f->second >= aimLow && f->second <= aimHigh;
                inAim += in;
                finished.push_back({{"seed", r.seed}, {"minutes", f->second}, {"inAim", in}});
                times.push_back(f->second);
            } else if (auto u = s.unfinished.find(id); u != s.unfinished.end()) {
                unfinished.push_back({{"seed", r.seed}, {"minutes", u->second}});
            } else {
                notReached.push_back(r.seed);
            }
        }
        if (aimLow >= 0) stage["aimMinutes"] = {aimLow, aimHigh};
        stage["finished"] = std::move(finished);
        stage["unfinished"] = std::move(unfinished);
        stage["notReached"] = std::move(notReached);
        stage["failed"] = Json(failed);
        // Only finishers enter the median; an unfinished time says merely how long the seed had
        // been trying.
        const Spread spread = SpreadOf(times);
        if (spread.count) {
            stage["medianMinutes"] = spread.median;
            stage["fastestMinutes"] = spread.low;
            stage["slowestMinutes"] = spread.high;
        }
        stage["inAim"] = inAim;
        // Reset to -1 when nobody finished, so the next stage is not measured against a median
        // from two stages back.
        previousMedian = spread.count ? spread.median : -1;
        previousId = id;
        stages.push_back(std::move(stage));
    }
    summary["stages"] = std::move(stages);
    return summary;
}

// A bad summary.json throws, but a seed whose report is missing or broken is just left out of
// reports, so that map can hold fewer seeds than the summary's runs.
LoadedRun BalanceSummary::Load(const fs::path& dir) {
    LoadedRun run;
    run.dir = dir;
    const fs::path file = dir / "summary.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot read it (is this a balance run's folder?)");
    run.summary = nlohmann::json::parse(in, nullptr, false);
    if (!run.summary.is_object() || !run.summary.contains("runs") || !run.summary.contains("stages"))
        throw std::runtime_error(file.string() + ": not a balance summary");
    for (const auto& r : run.summary["runs"]) {
        if (r.contains("reportError")) continue;
        std::ifstream report(dir / r.value("report", std::string()));
        nlohmann::json j = report ? nlohmann::json::parse(report, nullptr, false) : nlohmann::json();
        if (j.is_object()) run.reports[r.value("seed", 0u)] = std::move(j);
    }
    return run;
}

}  // namespace Balance
