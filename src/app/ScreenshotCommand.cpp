/*
 * Registers the screenshot subcommand, whose callback runs the game on an offscreen surface and
 * saves a picture of where it ended. It settles content, script and save folder first, then builds
 * the host, which gets its surface through makeBackend. Frames and script run with drawing held,
 * and one draw at the end makes the PNG. With --screens the tour does the work instead, taking
 * only the folder, seed and content. The outcome leaves through the caller's exitCode.
 */
#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

#include "app/Commands.h"
#include "app/ContentDir.h"
#include "app/ScreenTour.h"
#include "app/ScriptRun.h"
#include "engine/DemoScene.h"
#include "host/ArtGallery.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "platform/sdl/SdlBackend.h"

namespace App {

void AddScreenshotCommand(CLI::App& app, int& exitCode) {
    struct Options {
        int frames = 10;
        std::string out = "screenshot.png";
        uint32_t seed = 1;
        std::string dataDir;
        int width = 540, height = 960;
        bool demo = false;
        bool gallery = false;
        std::string script;
        std::string bot = "none";
        bool dev = false;
        std::string screens;
        std::string content;
    };
    // The parser keeps references to these fields and the callback runs after this function has
    // returned, so the options live on the heap and the callback's copy of the pointer keeps them
    // alive.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("screenshot", "Render the game offscreen after some frames and save a PNG (no display needed)");
    cmd->add_option("--frames", opts->frames, "Frames of 1/70 s to run before the picture")->check(CLI::Range(0, 1000000));
    cmd->add_option("--out", opts->out, "PNG file to write");
    cmd->add_option("--seed", opts->seed, "Seed of the simulation's random numbers");
    cmd->add_option("--data-dir", opts->dataDir, "Folder of the save file (default: a fresh temporary folder, so your save is never touched)");
    AddContentOption(cmd, opts->content);
    // Kept so the callback can tell a width that was typed from the default 540.
    CLI::Option* widthOpt = cmd->add_option("--width", opts->width, "Picture width in pixels")->check(CLI::Range(16, 8192));
    cmd->add_option("--height", opts->height, "Picture height in pixels")->check(CLI::Range(16, 8192));
    cmd->add_option("--bot", opts->bot, "Who plays before the picture: none, or greedy")->check(CLI::IsMember({"none", "greedy"}));
    cmd->add_flag("--dev", opts->dev, "Show the developer panel button, as play --dev does");
    cmd->add_flag("--engine-demo", opts->demo, "Show the engine's own demo scene instead of the game");
    cmd->add_flag("--gallery", opts->gallery,
                  "Lay out every sprite and every animation of every skeleton on one sheet (2400 px wide unless --width; the height follows)");
    cmd->add_option("--script", opts->script, "Play this script after --frames, then take the picture (its screenshot steps save more)");
    cmd->add_option("--screens", opts->screens,
                    "Write one PNG of every screen and every shop at 540x960, 720x1600 and 1024x1366 into this folder, "
                    "from saves made by play (the greedy bot, then the developer panel)");
    cmd->callback([opts, widthOpt, &exitCode] {
        const std::string content = FindContent(opts->content, exitCode);
        if (content.empty()) return;
        if (!opts->screens.empty()) {
            exitCode = RunScreenTour(opts->screens, opts->seed, content);
            return;
        }
        // Loaded before any folder or host is made, so a bad script costs nothing. Without
        // --script it stays empty and loading still succeeds.
        std::optional<Engine::PlayScript> script;
        if (!LoadScript(opts->script, script)) {
            exitCode = 2;
            return;
        }
        namespace fs = std::filesystem;
        std::string dataDir = opts->dataDir;
        // Stays empty when --data-dir is given, and that is what keeps Cleanup from deleting the
        // user's own folder.
        fs::path temp;
        if (dataDir.empty()) {
            // The process id keeps runs at the same time apart: process 4321 uses
            // whiskerdom-shot-4321.
            temp = fs::temp_directory_path() / fmt::format("whiskerdom-shot-{}", static_cast<long>(::getpid()));
            dataDir = temp.string();
        }
        // Declared before game, so it is destroyed after it and the folder goes only once the host
        // is gone. It also covers every return below. remove_all reports through ec because a
        // destructor must not throw.
        struct Cleanup {
            fs::path p;
            ~Cleanup() {
                std::error_code ec;
                if (!p.empty()) fs::remove_all(p, ec);
            }
        } cleanup{temp};
        if (!UsableDataDir(dataDir, exitCode)) return;

        Host::HostOptions host;
        host.contentDir = content;
        host.seed = opts->seed;
        host.dataDir = dataDir;
        host.developer = opts->dev;
        host.headless = false;
        // Does not own the backend: the host receives the unique_ptr, so this is valid only while
        // game lives.
        Platform::SdlBackend* backend = nullptr;
        std::optional<Host::ArtGallery> gallery;
        // Captures locals by reference, so they must be declared before game. It has to run while
        // the host is constructed, since gallery and backend are read straight afterwards.
        host.makeBackend = [&](Engine::World& w) {
            if (opts->gallery) {
                // The sheet decides the picture's height, so plan it before the surface exists.
                gallery = Host::ArtGallery::Plan(w);
                // Only an absent --width becomes 2400; a typed --width 540 stays 540. The height
                // is replaced either way, because it follows from the width.
                if (widthOpt->count() == 0) opts->width = 2400;
                opts->height = gallery->HeightFor(opts->width);
            }
            auto b = Platform::SdlBackend::CreateOffscreen(w, opts->width, opts->height);
            // Taken before the move below, which leaves b empty.
            backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        Host::GameHost game(std::move(host));
        if (opts->demo) {
            Engine::RegisterDemoScene(game.World());
            game.World().LoadSceneNow("EngineDemo");
        }
        // Filled in by makeBackend, so this test works only after the host exists.
        if (gallery) {
            gallery->Register(game.World());
            game.World().LoadSceneNow(Host::ArtGallery::kSceneName);
            opts->frames = 0;  // the poses are frozen; no game frames needed
        }
        std::optional<Host::GreedyBot> bot;
        // The bot plays the real game only; the demo scene and the gallery give it nothing to do.
        if (opts->bot == "greedy" && !opts->demo && !gallery) bot.emplace(game.World());
        // The frames advance without being drawn: --frames 700 passes ten seconds of game time and
        // costs one drawing at the end, plus those of the script's screenshots.
        backend->HoldDrawing(true);
        for (int i = 0; i < opts->frames && !game.ShouldQuit(); ++i) {
            game.World().Frame(1.0f / 70.0f);
            // Ticks after the frame, so the bot acts on the state that frame produced. It is not
            // ticked while the script plays.
            if (bot) bot->Tick();
        }
        if (script && !RunScript(*script, game.World(), backend, [&] { return game.ShouldQuit(); })) {
            exitCode = 1;
            return;
        }
        // Needed because drawing was held; without it the saved picture would not show the last
        // frame.
        backend->DrawNow(game.World());
        std::string error;
        if (!backend->SavePng(opts->out, error)) {
            fmt::print(stderr, "whiskerdom: cannot write '{}': {}\n", opts->out, error);
            exitCode = 1;
            return;
        }
        fmt::print("wrote {} ({}x{}, after {} frames)\n", opts->out, opts->width, opts->height, opts->frames);
        exitCode = game.ExitCode();
    });
}

}  // namespace App
