#pragma once
// Shared by the stage benchmarks: save folders and saves of a shipped stage.
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/StageManager.h"
#include "engine/World.h"
#include "stage/StageController.h"

namespace BenchSupport {

namespace fs = std::filesystem;
using Quill::Whiskerdom::Controller::StageController;

constexpr float kStep = 1.0f / 70.0f;

inline fs::path FreshDataDir(const char* name) {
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
inline void WriteSave(const fs::path& dir, int stageId, int level) {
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

inline StageController* CurrentStage(Engine::World& world) {
    auto* stages = world.GetSingleton<Quill::Whiskerdom::Manager::StageManager>();
    return stages ? stages->CurrentStage : nullptr;
}

inline size_t PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss);
}


}  // namespace BenchSupport
