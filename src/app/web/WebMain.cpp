// The game in a browser tab: the same host, platform and simulation as the
// desktop window, with the frame loop handed to the browser (one frame per
// animation frame, nothing while the tab is hidden) and the save folder kept
// in the browser's storage by the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/ScriptRun.h"
#include "engine/PlayScript.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// The folder the page mounts on the browser's storage before main runs.
constexpr const char* kSaveDir = "/save";
constexpr const char* kContentDir = "/content";
// Browsers mix in larger blocks than desktops; smaller ones crackle.
constexpr int kAudioBufferSamples = 4096;

struct WebGame {
    std::unique_ptr<Host::GameHost> host;
    Platform::SdlBackend* backend = nullptr;
    double last = 0;  // ms
    bool shown = false;
    std::string lastError;
    double frameMs = 0;  // time spent in the game's frames since wk_frame_ms last asked
    int frames = 0;
};
WebGame* game = nullptr;

void Fail(const std::string& message) {
    emscripten_cancel_main_loop();
    EM_ASM({ Module.whiskerdomFailed(UTF8ToString($0)); }, message.c_str());
}

void Frame() {
    Engine::World& world = game->host->World();
    const double now = emscripten_get_now();
    try {
        if (game->backend->Minimised()) {
            game->backend->PollEvents(world);
            game->last = now;
            return;
        }
        const float dt = static_cast<float>((now - game->last) / 1000.0);
        game->last = now;
        world.Frame(dt);
        game->frameMs += emscripten_get_now() - now;
        ++game->frames;
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    // The loading page stays up until a frame had all its art.
    if (!game->shown && world.GetTime().FrameCount() > 1 && game->backend->PendingArt() == 0) {
        game->shown = true;
        EM_ASM({ Module.whiskerdomShown(); });
    }
    if (game->host->ShouldQuit()) emscripten_cancel_main_loop();
}

// Handles the hide or show at once, not at the next animation frame (which
// never comes while hidden): the game pauses, and saves, as the tab goes away.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
    if (!game) return EM_FALSE;
    try {
        game->backend->PollEvents(game->host->World());
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    game->last = emscripten_get_now();
    return EM_FALSE;
}

}  // namespace

// Plays a script of the desktop's script language on the running game, as
// fast as it runs (the page waits), drawing only for its screenshots, which
// are saved into the page's file system. 1 when every step passed.
extern "C" EMSCRIPTEN_KEEPALIVE int wk_run_script(const char* text) {
    if (!game) return 0;
    game->lastError.clear();
    Engine::World& world = game->host->World();
    bool ok = false;
    try {
        const Engine::PlayScript script = Engine::PlayScript::Parse(text, "script");
        game->backend->HoldDrawing(true);
        ok = script.Run(world, App::PictureHooks(world, game->backend), game->lastError, [] { return game->host->ShouldQuit(); });
    } catch (const std::exception& e) {
        game->lastError = e.what();
    }
    game->backend->HoldDrawing(false);
    game->last = emscripten_get_now();
    return ok ? 1 : 0;
}

// Mean cost of a frame (update and drawing, in ms) since the last call; -1 when none ran.
extern "C" EMSCRIPTEN_KEEPALIVE double wk_frame_ms() {
    if (!game || game->frames == 0) return -1;
    const double mean = game->frameMs / game->frames;
    game->frameMs = 0;
    game->frames = 0;
    return mean;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wk_last_error() { return game ? game->lastError.c_str() : ""; }

int main(int argc, char** argv) {
    Host::HostOptions options;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--dev") == 0) options.developer = true;
    options.dataDir = kSaveDir;
    options.contentDir = kContentDir;
    options.headless = false;
    options.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    game = new WebGame();
    if (std::string why = Host::GameHost::PrepareDataDir(kSaveDir); !why.empty()) {
        Fail("The game cannot keep its save in this browser: " + why);
        return 1;
    }
    try {
        options.makeBackend = [](Engine::World& w) {
            Platform::WindowOptions window;
            window.audioBufferSamples = kAudioBufferSamples;
            // Through WebGL: the canvas's own surface is CSS-sized, so frames would
            // not be drawn at the device's pixel ratio.
            window.presentation = Platform::Presentation::Gpu;
            auto b = Platform::SdlBackend::CreateWindow(w, window);
            game->backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        game->host = std::make_unique<Host::GameHost>(std::move(options));
    } catch (const std::exception& e) {
        Fail(std::string("The game could not start: ") + e.what());
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    game->last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
