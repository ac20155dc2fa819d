#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/Employee.h"
#include "core/StageManager.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "platform/sdl/SdlBackend.h"
#include "stage/StageController.h"

using Quill::Whiskerdom::Controller::StageController;
using Quill::Whiskerdom::Utils::CharacterType;
namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1.0f / 70.0f;

fs::path FreshDataDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The save folder of one run, removed once the game that writes into it is gone
// (its last save is written as it closes).
struct DataDir {
    fs::path path;
    explicit DataDir(const char* name) : path(FreshDataDir(name)) {}
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A save on the given stage with every configured product at the given level
// and every shop upgrade bought, past the tutorial.
void WriteSave(const fs::path& dir, int stageId, int level) {
    std::ifstream in(fs::path(WHISKERDOM_SOURCE_CONTENT_DIR) / "Configs" / "Stages" / (std::to_string(stageId) + ".json"));
    const nlohmann::json config = nlohmann::json::parse(in);
    nlohmann::json products = nlohmann::json::array(), upgrades = nlohmann::json::array();
    for (const auto& p : config["products"])
        products.push_back({{"ProductType", p["product"]}, {"ProductName", p["productName"]}, {"ProductLevel", level},
                            {"ProductCost", p["startCost"]}, {"ProductTime", p["startProductionTime"]},
                            {"ProductUpgradeCost", 1e300}, {"upgradeCost", 1e300}});
    for (const auto& u : config["upgrades"]) upgrades.push_back(u["id"]);
    nlohmann::json save = {{"StageId", stageId},
                           {"TutorialStep", 5000},
                           {"LastTime", 0},
                           {"CurrentStage", {{"Gold", 0}, {"CurrentProducts", products}, {"CurrentUpgradeIds", upgrades}}}};
    std::ofstream(dir / "data.json") << save.dump();
}

StageController* CurrentStage(Engine::World& world) {
    auto* stages = world.GetSingleton<Quill::Whiskerdom::Manager::StageManager>();
    return stages ? stages->CurrentStage : nullptr;
}

size_t PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss);
}

}  // namespace

// One frame of the busiest shipped stage (stage 5, cashier model) with every
// limit raised to 20 customers and 8 staff, headless. Target: under 100 µs.
static void BM_BusyStageFrame(benchmark::State& state) {
    const DataDir dir("wk_busy_stage");
    WriteSave(dir.path, 5, 25);
    Host::HostOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Host::GameHost game(std::move(options));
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

namespace {

// Stage 5 with every product at level 25, drawn offscreen at the window's
// default size: what a window does each frame, short of showing it.
struct DrawnStageFive {
    DataDir dir{"wk_drawn_stage"};
    std::unique_ptr<Host::GameHost> game;
    explicit DrawnStageFive() {
        WriteSave(dir.path, 5, 25);
        Host::HostOptions options;
        options.dataDir = dir.path.string();
        options.echoLog = false;
        options.makeBackend = [](Engine::World& w) {
            auto backend = Platform::SdlBackend::CreateOffscreen(w, 540, 960);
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

// One drawn frame of stage 5 at play (target: 5 ms of CPU with showing it).
static void BM_StageFiveDrawnFrame(benchmark::State& state) {
    DrawnStageFive s;
    Engine::World& world = s.game->World();
    for (int i = 0; i < 70 * 20; ++i) world.Frame(kStep);  // open, staffed and busy
    if (!CurrentStage(world) || !CurrentStage(world)->canSpawn) {
        state.SkipWithError("stage 5 did not open");
        return;
    }
    for (auto _ : state) world.Frame(kStep);
}
BENCHMARK(BM_StageFiveDrawnFrame)->Unit(benchmark::kMillisecond);

// Stage 1 from a fresh save with the greedy bot, as `simulate` runs it: game
// time per wall time (target: at least 2000x) and the peak resident memory
// (target: under 30 MB for an hour).
static void BM_StageOneHeadlessHour(benchmark::State& state) {
    for (auto _ : state) {
        const DataDir dir("wk_stage_one_hour");
        Host::HostOptions options;
        options.dataDir = dir.path.string();
        options.echoLog = false;
        Host::GameHost game(std::move(options));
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
