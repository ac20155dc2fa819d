// Stage 5 drawn as a window draws it: entering it, and a frame of it at play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "StageBench.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"

using namespace BenchSupport;

namespace {

// Stage 5 with every product at level 25, drawn offscreen at the window's
// default size: what a window does each frame, short of showing it.
struct DrawnStageFive {
    DataDir dir{"wk_drawn_stage"};
    std::unique_ptr<Host::GameHost> game;
    Platform::SdlBackend* backend = nullptr;
    explicit DrawnStageFive(int width = 540, int height = 960) {
        WriteSave(dir.path, 5, 25);
        Host::HostOptions options;
        options.dataDir = dir.path.string();
        options.echoLog = false;
        options.makeBackend = [this, width, height](Engine::World& w) {
            auto made = Platform::SdlBackend::CreateOffscreen(w, width, height);
            made->SetDeferNewArt(true);  // as a window draws
            backend = made.get();
            return std::unique_ptr<Engine::Backend>(std::move(made));
        };
        game = std::make_unique<Host::GameHost>(std::move(options));
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// From nothing to the shop at play on stage 5: the first frame (the game
// made and its first picture drawn; target 200 ms), then the slowest frame
// on the way in (target 16 ms): of the loading screen's frames, and of the
// shop's first seconds once it shows. At the window's default size and at
// twice its scale.
static void BM_EnterStageFive(benchmark::State& state) {
    // The worst of every run: the first, with nothing warm in the process, counts most.
    double firstWorst = 0, loadingWorst = 0, shopWorst = 0;
    int over = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawnStageFive s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        Engine::World& world = s.game->World();
        world.Frame(kStep);
        firstWorst = std::max(firstWorst, Ms(std::chrono::steady_clock::now() - start));
        int frames = 0, shopFrames = 0;
        while (frames < 70 * 30 && shopFrames < 70 * 3) {
            const auto t = std::chrono::steady_clock::now();
            world.Frame(kStep);
            const double ms = Ms(std::chrono::steady_clock::now() - t);
            over += ms > 16 ? 1 : 0;
            ++frames;
            StageController* stage = CurrentStage(world);
            const bool shop = stage && stage->canSpawn && s.backend->LastFrameUncovered();
            (shop ? shopWorst : loadingWorst) = std::max(shop ? shopWorst : loadingWorst, ms);
            if (shop) ++shopFrames;
        }
        if (shopFrames == 0) state.SkipWithError("stage 5 did not open");
    }
    state.counters["first_frame_ms"] = firstWorst;
    state.counters["loading_worst_ms"] = loadingWorst;
    state.counters["shop_worst_ms"] = shopWorst;
    state.counters["worst_frame_ms"] = std::max(loadingWorst, shopWorst);
    state.counters["frames_over_16ms"] = over;
}
BENCHMARK(BM_EnterStageFive)->Args({540, 960})->Args({1080, 1920})->Iterations(3)->Unit(benchmark::kMillisecond);

// One drawn frame of stage 5 at play (target: 5 ms of CPU with showing it),
// at the window's default size and at a phone's 1620×2880.
static void BM_StageFiveDrawnFrame(benchmark::State& state) {
    DrawnStageFive s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Engine::World& world = s.game->World();
    for (int i = 0; i < 70 * 20; ++i) world.Frame(kStep);  // open, staffed and busy
    if (!CurrentStage(world) || !CurrentStage(world)->canSpawn) {
        state.SkipWithError("stage 5 did not open");
        return;
    }
    for (auto _ : state) world.Frame(kStep);
}
BENCHMARK(BM_StageFiveDrawnFrame)->Args({540, 960})->Args({1620, 2880})->Unit(benchmark::kMillisecond);
