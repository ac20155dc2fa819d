#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/Log.h"

using namespace Quill::Whiskerdom;
namespace fs = std::filesystem;

namespace {

// A late-game record: every product of a stage, a full cosmetic inventory.
Data::GameData LateGame() {
    Data::GameData d = Data::GameData::NewGame(1767225600);
    d.StageId = 4;
    d.CurrentStage.Gold = 123456789.25;
    for (int p = 1; p <= 8; ++p)
        d.CurrentStage.CurrentProducts.push_back(
            {static_cast<Utils::ProductType>(p), "Product", 40, 1234.0 * p, 98765.0 * p, 2.5f, 98764.75 * p});
    for (int i = 0; i < 30; ++i) d.CurrentStage.CurrentUpgradeIds.push_back(i);
    for (int i = 1; i <= 120; ++i)
        d.CosmeticData.Cosmetics.push_back({i, i % 40, static_cast<Utils::CosmeticRarity>(i % 6), i % 3, 1 + i % 20, 500});
    d.CosmeticIndex = 121;
    for (int m = 0; m < 9; ++m) d.Merchandises.push_back({10, static_cast<Utils::MerchandiseType>(m)});
    return d;
}

}  // namespace

// Text only: the part that runs on every save.
static void BM_SaveText(benchmark::State& state) {
    Data::GameData d = LateGame();
    for (auto _ : state) benchmark::DoNotOptimize(d.ToJsonText());
}
BENCHMARK(BM_SaveText);

static void BM_LoadText(benchmark::State& state) {
    const std::string text = LateGame().ToJsonText();
    for (auto _ : state) benchmark::DoNotOptimize(Data::GameData::FromJsonText(text));
}
BENCHMARK(BM_LoadText);

// The whole save: text, temporary file flushed to disk, backup and rename.
// Payments save, so this bounds how often the shop can sell per second.
static void BM_SaveToDisk(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / "wk_save_bench";
    fs::remove_all(dir);
    Data::SaveFile file(dir);
    Engine::Log log;
    log.SetEcho(false);
    Data::GameData d = LateGame();
    for (auto _ : state) {
        d.CurrentStage.OrderCount++;
        if (!file.Save(d, log)) state.SkipWithError("save failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond);
