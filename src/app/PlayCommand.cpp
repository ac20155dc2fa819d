/*
 * Adds the "play" command, which opens the game in a window and drives its frames until the game
 * asks to quit. The callback checks the content and save folders before it builds the host, so a
 * refusal sets an exit code without opening a window. The host gets its backend from makeBackend,
 * and the loop keeps a plain pointer to it for the window state and frame figures.
 */
#include <SDL.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/Commands.h"
#include "app/ContentDir.h"
#include "engine/DemoScene.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"

namespace App {

namespace {

// SIGUSR1 asks for the frame figures, so a measurement can take them between two instants.
std::atomic<bool> figuresAsked{false};
// Only sets the flag, because a signal can arrive in the middle of anything and formatting or
// logging here could deadlock or corrupt state. The play loop does the writing.
void AskFigures(int) { figuresAsked = true; }

// User and system time of the whole process, all threads together; 2 s and 250,000 µs give 2.25.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

void AddPlayCommand(CLI::App& app, int& exitCode) {
    struct Options {
        std::string dataDir;
        std::string content;
        bool dev = false;
        bool demo = false;
        uint32_t seed = 0;
        std::string present = "auto";
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("play", "Play the game in a window (the default)");
    cmd->add_option("--data-dir", opts->dataDir, "Folder of the save file (default: the per-user data folder)");
    AddContentOption(cmd, opts->content);
    cmd->add_flag("--dev", opts->dev, "Show the developer panel button");
    cmd->add_flag("--engine-demo", opts->demo, "Show the engine's own demo scene instead of the game");
    cmd->add_option("--present", opts->present,
                    "How frames reach the window: software (a plain copy, best without a graphics card), gpu "
                    "(through the graphics card, synchronised to the display) or auto (gpu when there is one)")
        ->check(CLI::IsMember({"auto", "software", "gpu"}));
    cmd->callback([opts, &exitCode] {
        const std::string content = FindContent(opts->content, exitCode);
        if (content.empty()) return;
        if (!UsableDataDir(opts->dataDir, exitCode)) return;
        Host::HostOptions host;
        host.contentDir = content;
        // Passed on as given, even when empty; UsableDataDir has checked the default folder in
        // that case.
        host.dataDir = opts->dataDir;
        host.developer = opts->dev;
        host.headless = false;
        host.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        Platform::SdlBackend* backend = nullptr;
        host.makeBackend = [&](Engine::World& w) {
            Platform::WindowOptions window;
            window.presentation = opts->present == "software" ? Platform::Presentation::Software
                                  : opts->present == "gpu"    ? Platform::Presentation::Gpu
                                                              : Platform::Presentation::Auto;
            auto b = Platform::SdlBackend::CreateWindow(w, window);
            // Taken before ownership moves to the host. The pointer is good only while the host
            // keeps the backend, and the loop below uses it without a null check.
            backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        Host::GameHost game(std::move(host));
        Engine::World& world = game.World();
        if (opts->demo) {
            Engine::RegisterDemoScene(world);
            world.LoadSceneNow("EngineDemo");
        }
        using Clock = std::chrono::steady_clock;
        // Read after the host and the scene are set up, so their loading time does not count
        // towards the first frame.
        auto last = Clock::now();
        const auto started = last;
        uint64_t played = 0;
        auto logFigures = [&] {
            world.GetLog().Info(fmt::format("Window figures: {} frames shown, {} frames played, {:.3f} s CPU, {:.3f} s since start",
                                            backend->FramesShown(), played, CpuSeconds(),
                                            std::chrono::duration<double>(Clock::now() - started).count()));
        };
        std::signal(SIGUSR1, AskFigures);
        while (!game.ShouldQuit()) {
            // Reads and clears in one step, so a request that arrives while the figures are being
            // written is kept for the next turn.
            if (figuresAsked.exchange(false)) logFigures();
            if (backend->Minimised()) {
                // Nothing to draw: sleep in the event queue until the window comes back.
                backend->WaitForEvents(world, 500);
                // Without this the whole time spent minimised would reach the game as one huge
                // frame.
                last = Clock::now();
                continue;
            }
            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            world.Frame(dt);
            ++played;
            int fps = world.GetTime().TargetFrameRate();
            if (fps > 0) {
                // The deadline counts from the start of the frame: at 50 frames a second, one that
                // took 5 ms sleeps for 15 ms more, and one that took over 20 ms does not sleep. A
                // rate of zero or less sets no limit here.
                auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(next);
            }
        }
        logFigures();
        std::signal(SIGUSR1, SIG_DFL);
        exitCode = game.ExitCode();
    });
}

}  // namespace App
