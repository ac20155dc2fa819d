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
    explicit DrawnStageFive(int width = 540, int height = 960) {
        WriteSave(dir.path, 5, 25);
        Host::HostOptions options;
        options.dataDir = dir.path.string();
        options.echoLog = false;
        options.makeBackend = [width, height](Engine::World& w) {
            auto backend = Platform::SdlBackend::CreateOffscreen(w, width, height);
            backend->SetDeferNewArt(true);  // as a window draws
            return std::unique_ptr<Engine::Backend>(std::move(backend));
        };
        game = std::make_unique<Host::GameHost>(std::move(options));
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// From nothing to the shop at play on stage 5: the first frame (the game
// made and its first picture drawn; target 200 ms), then the slowest frame
// on the way in, loading screen and the shop's first seconds (target 16 ms).
static void BM_EnterStageFive(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawnStageFive s;
        Engine::World& world = s.game->World();
        world.Frame(kStep);
        const double first = Ms(std::chrono::steady_clock::now() - start);
        double worst = 0;
        int over = 0, frames = 0;
        StageController* stage = nullptr;
        int after = 70 * 3;  // frames of the open shop still counted
        while (frames < 70 * 30 && after > 0) {
            const auto t = std::chrono::steady_clock::now();
            world.Frame(kStep);
            const double ms = Ms(std::chrono::steady_clock::now() - t);
            worst = std::max(worst, ms);
            over += ms > 16 ? 1 : 0;
            ++frames;
            stage = CurrentStage(world);
            if (stage && stage->canSpawn) --after;
        }
        if (!stage || !stage->canSpawn) state.SkipWithError("stage 5 did not open");
        state.counters["first_frame_ms"] = first;
        state.counters["worst_frame_ms"] = worst;
        state.counters["frames_over_16ms"] = over;
    }
}
BENCHMARK(BM_EnterStageFive)->Iterations(3)->Unit(benchmark::kMillisecond);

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
