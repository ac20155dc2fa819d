#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "StageBench.h"
#include "characters/Employee.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"

using namespace BenchSupport;
using Quill::Whiskerdom::Utils::CharacterType;

// A headless game on the bench's save folder, its log kept off the console.
static Host::HostOptions QuietOptions(const DataDir& dir) {
    Host::HostOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    return options;
}


// One frame of the busiest shipped stage (stage 5, cashier model) with every
// limit raised to 20 customers and 8 staff, headless. Target: under 100 µs.
static void BM_BusyStageFrame(benchmark::State& state) {
    const DataDir dir("wk_busy_stage");
    WriteSave(dir.path, 5, 25);
    Host::GameHost game(QuietOptions(dir));
    Engine::World& world = game.World();
    StageController* stage = nullptr;
    for (int i = 0; i < 70 * 10 && !(stage && stage->canSpawn); ++i) {
        world.Frame(kStep);
        stage = CurrentStage(world);
    }
    if (!stage || !stage->canSpawn) {
        state.SkipWithError("stage 5 did not open");
        return;
    }
    stage->limitCustomer = 20;
    stage->limitChef = 4;
    stage->limitCasher = 4;
    for (int i = 0; i < 3; ++i) stage->SpawnCharacter(CharacterType::Chef);
    while (stage->currentCashers.size() < 4) stage->SpawnCharacter(CharacterType::Casher);
    // Let the shop fill up and settle into its round.
    for (int i = 0; i < 70 * 90; ++i) world.Frame(kStep);

    for (auto _ : state) world.Frame(kStep);
    state.counters["customers"] = static_cast<double>(stage->currentCustomers.size());
    state.counters["staff"] = static_cast<double>(stage->currentChefs.size() + stage->currentCashers.size());
    state.counters["unitsSold"] = static_cast<double>(stage->GetStats().unitsSold);
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond);


// Stage 1 from a fresh save with the greedy bot, as `simulate` runs it: game
// time per wall time (target: at least 2000x) and the peak resident memory
// (target: under 30 MB for an hour).
static void BM_StageOneHeadlessHour(benchmark::State& state) {
    for (auto _ : state) {
        const DataDir dir("wk_stage_one_hour");
        Host::GameHost game(QuietOptions(dir));
        Host::GreedyBot bot(game.World());
        const int64_t frames = 70LL * 60 * 60;
        const auto started = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; ++i) {
            game.World().Frame(kStep);
            bot.Tick();
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.counters["realtime_multiple"] = 3600.0 / wall;
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_StageOneHeadlessHour)->Iterations(1)->Unit(benchmark::kSecond);



// Stage 1 from a fresh save with the greedy bot for 20 game minutes, counting
// the layout steps looked at (run, or checked and skipped) per frame, and on
// frames where the interface holds still (no canvas changed in that frame or
// the one before): there the aim is none at all. Hint arrows bob on most
// frames, so still frames are few; they move nothing that lays out.
static void BM_StageOneLayoutOnStillFrames(benchmark::State& state) {
    for (auto _ : state) {
        const DataDir dir("wk_stage_one_still");
        Host::GameHost game(QuietOptions(dir));
        Engine::World& world = game.World();
        Host::GreedyBot bot(world);
        auto newestChange = [&world] {
            uint64_t newest = 0;
            for (const Engine::Canvas* c : Engine::Canvas::DrawOrder(world)) newest = std::max(newest, c->ChangeStamp());
            return newest;
        };
        const int64_t frames = 70LL * 60 * 20;
        int64_t still = 0;
        size_t stepsStill = 0, stepsAll = 0;
        uint64_t twoBefore = 0, oneBefore = newestChange();
        for (int64_t i = 0; i < frames; ++i) {
            const size_t visited = Engine::Layout::StepsVisited(world);
            world.Frame(kStep);
            bot.Tick();
            const size_t steps = Engine::Layout::StepsVisited(world) - visited;
            const uint64_t now = newestChange();
            stepsAll += steps;
            if (now == twoBefore) {
                ++still;
                stepsStill += steps;
            }
            twoBefore = oneBefore;
            oneBefore = now;
        }
        state.counters["still_frame_share"] = static_cast<double>(still) / static_cast<double>(frames);
        state.counters["layout_steps_per_still_frame"] = still ? static_cast<double>(stepsStill) / static_cast<double>(still) : 0.0;
        state.counters["layout_steps_per_frame"] = static_cast<double>(stepsAll) / static_cast<double>(frames);
    }
}
BENCHMARK(BM_StageOneLayoutOnStillFrames)->Iterations(1)->Unit(benchmark::kSecond);
