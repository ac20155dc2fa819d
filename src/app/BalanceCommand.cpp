/*
 * Defines the balance subcommand, which plays a range of seeds and turns the results into
 * summary.json and an HTML page. The callback checks everything that could make the run pointless
 * first: seeds, content, comparison folder and output folder, each ending with exit code 2 when
 * the command itself finds the fault. Only then does the runner play the seeds. The summary is
 * written to the output folder and loaded back from there, so the new run and the compared one
 * reach the page in the same form.
 */
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "app/Commands.h"
#include "app/ContentDir.h"
#include "balance/BalancePage.h"
#include "balance/BalanceRunner.h"
#include "balance/BalanceSummary.h"

namespace App {

namespace {

namespace fs = std::filesystem;

// "A..B" or a single seed; false when the text is neither.
bool ParseSeeds(const std::string& text, uint32_t& first, uint32_t& last) {
    auto number = [](const std::string& s, uint32_t& out) {
        // Ten digits are enough for 4294967295, the largest seed, and keep stoull from
        // overflowing; a larger ten-digit number such as 9999999999 is caught by the next check.
        // Signs and spaces are refused as non-digits.
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        const unsigned long long v = std::stoull(s);
        if (v > UINT32_MAX) return false;
        out = static_cast<uint32_t>(v);
        return true;
    };
    const size_t dots = text.find("..");
    // A single seed becomes a range of one, with first and last equal.
    if (dots == std::string::npos) return number(text, first) && number(text, last);
    // "1..20" splits into "1" and "20". "5.." fails on its empty second half and "9..3" on the
    // order. On failure first and last may already have been written, so the caller must not use
    // them.
    return number(text.substr(0, dots), first) && number(text.substr(dots + 2), last) && first <= last;
}

std::string OwnExecutable() {
    char path[PATH_MAX];
    // readlink does not end the text with a zero byte, so the string is built from the returned
    // length. A failure gives an empty string.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

}  // namespace

void AddBalanceCommand(CLI::App& app, int& exitCode) {
    struct Options {
        std::string seeds;
        double minutes = 0;
        int jobs = 0;
        std::string contentDir;
        std::string out;
        std::string compare;
    };
    // The options are bound by reference and filled in when the command line is parsed, after this
    // function has returned. The callback's copy of the shared pointer keeps them alive until
    // then.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("balance", "Play one headless greedy game per seed in parallel and write a page of charts");
    cmd->add_option("--seeds", opts->seeds, "Seeds to play: A..B (or one seed)")->required();
    cmd->add_option("--minutes", opts->minutes, "Game minutes per seed")->required()->check(CLI::Range(0.01, 100000.0));
    cmd->add_option("--jobs", opts->jobs, "Games at once (default: the number of cores)")->check(CLI::Range(1, 1024));
    AddContentOption(cmd, opts->contentDir);
    cmd->add_option("--out", opts->out, "Folder for index.html, summary.json and the seeds' reports")->required();
    cmd->add_option("--compare", opts->compare, "An earlier balance run's folder to draw on the same axes")->check(CLI::ExistingDirectory);
    cmd->callback([opts, &exitCode] {
        Balance::BalanceRunner::Options run;
        if (!ParseSeeds(opts->seeds, run.firstSeed, run.lastSeed)) {
            fmt::print(stderr, "whiskerdom: --seeds {}: expected A..B with A <= B, or one seed\n", opts->seeds);
            exitCode = 2;
            return;
        }
        // Found once here, so every seed plays the very same content.
        const std::string content = FindContent(opts->contentDir, exitCode);
        if (content.empty()) return;
        std::error_code ec;
        const fs::path out = fs::absolute(opts->out);
        // With the error code passed in, an output folder that does not exist yet counts as a
        // different one instead of throwing.
        if (!opts->compare.empty() && fs::equivalent(out, opts->compare, ec)) {
            fmt::print(stderr, "whiskerdom: --compare {} is the --out folder; this run would replace what it compares with\n", opts->compare);
            exitCode = 2;
            return;
        }
        // The run to compare with is read first: a wrong folder should not cost a whole run.
        std::optional<Balance::LoadedRun> compared;
        if (!opts->compare.empty()) {
            try {
                compared = Balance::BalanceSummary::Load(fs::absolute(opts->compare));
            } catch (const std::exception& e) {
                fmt::print(stderr, "whiskerdom: --compare {}\n", e.what());
                exitCode = 2;
                return;
            }
        }
        // The return value is ignored because it is also false for a folder that already exists;
        // the error code and the directory test decide.
        if (fs::create_directories(out, ec); ec || !fs::is_directory(out)) {
            fmt::print(stderr, "whiskerdom: --out {}: cannot make the folder{}\n", opts->out, ec ? " (" + ec.message() + ")" : "");
            exitCode = 2;
            return;
        }
        run.executable = OwnExecutable();
        run.minutes = opts->minutes;
        // Zero means --jobs was not given, since the range check refuses it as an argument.
        // hardware_concurrency may itself return 0 when the number is unknown, so at least one job
        // is set.
        run.jobs = opts->jobs > 0 ? opts->jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        run.contentDir = content;
        run.outDir = out;

        const auto started = std::chrono::steady_clock::now();
        Balance::BalanceRunner runner(run);
        const auto results = runner.Run(stderr);
        Balance::BalanceSummary::RunInfo info{run.firstSeed, run.lastSeed, run.minutes, run.jobs, run.contentDir,
                                              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
        const nlohmann::ordered_json summary = Balance::BalanceSummary::Build(out, info, results);
        // The temporary stream closes at the end of this statement, so the summary is written out
        // before Load turns to the folder.
        std::ofstream(out / "summary.json") << summary.dump(2) << "\n";

        Balance::LoadedRun loaded = Balance::BalanceSummary::Load(out);
        std::ofstream page(out / "index.html");
        page << Balance::BalancePage(loaded, compared ? &*compared : nullptr).Html();
        if (!page) {
            fmt::print(stderr, "whiskerdom: cannot write {}\n", (out / "index.html").string());
            exitCode = 1;
            return;
        }
        for (const auto& s : summary["stages"]) {
            const size_t finished = s["finished"].size();
            // A stage that no seed finished has no times to print, so it is left out before they
            // are read.
            if (!finished) continue;
            fmt::print("stage {}: median {:.1f} min ({:.1f}-{:.1f}), {} of {} finished in the aim\n", s["stageId"].get<int>(),
                       s["medianMinutes"].get<double>(), s["fastestMinutes"].get<double>(), s["slowestMinutes"].get<double>(),
                       s["inAim"].get<int>(), finished);
        }
        int failed = 0;
        for (const auto& r : results) failed += r.exitCode != 0;
        if (failed) fmt::print(stderr, "whiskerdom: {} of {} seeds did not finish their run (see the page's Errors)\n", failed, results.size());
        fmt::print("wrote {}\n", (out / "index.html").string());
        // One unfinished seed is enough for exit code 1, although the page has been written.
        exitCode = failed ? 1 : 0;
    });
}

}  // namespace App
