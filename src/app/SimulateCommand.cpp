/*
 * Registers the simulate subcommand, which runs the game without a window as fast as it can in
 * fixed steps. A script, if given, plays first; then a loop steps the requested minutes, ticking
 * the bot and the recorder after each frame. The variable done counts frames across both parts and
 * feeds the progress lines, the summary and the JSON report. The exit code is 2 for a script that
 * does not load, 1 for one that fails or a report that cannot be opened, and otherwise the game's
 * own.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/ContentDir.h"
#include "app/ScriptRun.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "host/RunRecorder.h"
#include "platform/sdl/SdlBackend.h"

namespace App {

void AddSimulateCommand(CLI::App& app, int& exitCode) {
    struct Options {
        double minutes = 1;
        uint32_t seed = 1;
        std::string dataDir;
        std::string report;
        std::string bot = "none";
        std::string script;
        std::string content;
        int progressFd = -1;
    };
    // Shared with the callback, which runs during parsing, after this function has returned.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("simulate", "Run the game headless at fixed frame steps of 1/70 s");
    // A validator accepts by returning an empty string; any other text is the error shown to the
    // user.
    cmd->add_option("--minutes", opts->minutes, "Minutes of game time to run")->check(CLI::Validator(
        [](std::string& v) -> std::string {
            try {
                size_t used = 0;
                double m = std::stod(v, &used);
                // stod stops at the first character it cannot use, so '5x' gives 5 with used at 1
                // of 2 and is refused here. Text with no number throws and falls through to the
                // message. NaN fails m > 0.
                if (used == v.size() && m > 0 && m <= 100000) return {};
            } catch (...) {
            }
            return "expected a positive number of minutes (at most 100000), got '" + v + "'";
        },
        "MINUTES"));
    cmd->add_option("--seed", opts->seed, "Seed of the simulation's random numbers");
    cmd->add_option("--data-dir", opts->dataDir, "Folder of the save file (default: the per-user data folder)");
    AddContentOption(cmd, opts->content);
    cmd->add_option("--report", opts->report, "Write a JSON report to this file");
    cmd->add_option("--bot", opts->bot, "Who plays: none, or greedy (buys whatever it can afford and moves on)")
        ->check(CLI::IsMember({"none", "greedy"}));
    // Lets the callback tell a typed --minutes from the default, which matters only with a script.
    CLI::Option* minutesOpt = cmd->get_option("--minutes");
    cmd->add_option("--script", opts->script,
                    "Play a script of wait, tap, hold, drag, until, screenshot steps and repeat/if/while blocks first "
                    "(then --minutes more, if given; the language is described in src/engine/PlayScript.h)");
    cmd->add_option("--progress-fd", opts->progressFd,
                    "Write a line 'progress MINUTES' to this open file descriptor after every game minute (balance reads it)")
        ->check(CLI::NonNegativeNumber);
    cmd->callback([opts, minutesOpt, &exitCode] {
        std::optional<Engine::PlayScript> script;
        if (!LoadScript(opts->script, script)) {
            exitCode = 2;
            return;
        }
        const std::string content = FindContent(opts->content, exitCode);
        if (content.empty()) return;
        if (!UsableDataDir(opts->dataDir, exitCode)) return;
        Host::HostOptions host;
        host.contentDir = content;
        host.seed = opts->seed;
        host.dataDir = opts->dataDir;
        host.headless = true;
        // A script's pictures need a renderer; an offscreen one needs no display.
        Platform::SdlBackend* pictures = nullptr;
        if (script && HasScreenshots(*script))
            host.makeBackend = [&pictures](Engine::World& w) {
                auto b = Platform::SdlBackend::CreateOffscreen(w, 540, 960);
                // The screenshot hook draws for itself, so no other frame needs drawing.
                b->HoldDrawing(true);
                pictures = b.get();
                return std::unique_ptr<Engine::Backend>(std::move(b));
            };
        Host::GameHost game(std::move(host));
        const float step = 1.0f / 70.0f;
        // Started after the host is built, so wallSeconds leaves out loading but includes the
        // script.
        auto started = std::chrono::steady_clock::now();
        int64_t done = 0;
        if (script) {
            // The script decides how many frames it takes, so they are measured as a difference of
            // the world's own counter.
            const int64_t before = game.World().GetTime().FrameCount();
            const bool ok = RunScript(*script, game.World(), pictures, [&] { return game.ShouldQuit(); });
            done = game.World().GetTime().FrameCount() - before;
            // A failed script ends the run here, before any report is written.
            if (!ok) {
                exitCode = 1;
                return;
            }
        }
        // A script alone adds no minutes. Otherwise a minute is 60 * 70 = 4200 frames, so 0.5
        // gives 2100. Rounding keeps a product a hair below a whole number from losing a frame.
        const int64_t frames =
            script && minutesOpt->count() == 0 ? 0 : static_cast<int64_t>(std::llround(opts->minutes * 60.0 * 70.0));
        // The loop goes on from the script's count: after 300 script frames, --minutes 1 runs from
        // 300 to 4500.
        const int64_t end = done + frames;
        // A reader that went away stops the progress lines, not the run.
        if (opts->progressFd >= 0) std::signal(SIGPIPE, SIG_IGN);
        // Made after the script, so the bot never plays against its taps.
        std::optional<Host::GreedyBot> bot;
        if (opts->bot == "greedy") bot.emplace(game.World());
        // Ticked only in the loop below, once per frame and after the bot, so it sees what the bot
        // just did.
        Host::RunRecorder recorder(game.World());
        constexpr int64_t kFramesPerMinute = 70 * 60;
        for (; done < end && !game.ShouldQuit(); ++done) {
            game.World().Frame(step);
            if (bot) bot->Tick();
            recorder.Tick();
            // done rises only after the body, so the frame just finished is number done + 1: at
            // 4199 this writes 'progress 1'. Script frames count towards the minute, but none of
            // these lines appear while the script plays.
            if (opts->progressFd >= 0 && (done + 1) % kFramesPerMinute == 0) {
                const std::string line = fmt::format("progress {}\n", (done + 1) / kFramesPerMinute);
                if (::write(opts->progressFd, line.data(), line.size()) < 0) opts->progressFd = -1;
            }
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        // A script's length is not known beforehand, so its minutes come from the frames run: 6300
        // frames are 1.5 minutes.
        const double minutes = script ? static_cast<double>(done) / (70.0 * 60.0) : opts->minutes;
        // The ordered type keeps the keys in the order they are added.
        nlohmann::ordered_json report;
        report["seed"] = opts->seed;
        report["minutes"] = minutes;
        report["bot"] = opts->bot;
        report["frames"] = done;
        report["gameSeconds"] = game.World().GetTime().TimeSinceStart();
        report["fixedSteps"] = game.World().FixedStepCount();
        report["wallSeconds"] = wall;
        // Without a bot the host gets a null pointer.
        game.FillReport(report, bot ? &*bot : nullptr, &recorder);
        fmt::print("simulated {:.1f} min of game time ({} frames) in {:.2f} s\n", minutes, done, wall);
        if (!opts->report.empty()) {
            std::ofstream out(opts->report);
            if (!out) {
                fmt::print(stderr, "whiskerdom: cannot write report '{}'\n", opts->report);
                exitCode = 1;
                return;
            }
            out << report.dump(2) << "\n";
        }
        exitCode = game.ExitCode();
    });
}

}  // namespace App
