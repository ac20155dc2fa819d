#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "balance/BalanceRunner.h"

namespace Balance {

// Median and the lowest and highest value of a set of seeds' figures.
struct Spread {
    double median = 0, low = 0, high = 0;
    size_t count = 0;
};
Spread SpreadOf(std::vector<double> values);

// The pace the content is tuned for: stage 1 in 10 to 20 game minutes, every
// later stage 1.5 to 2.5 times as long as the one before.
struct PacingAim {
    static constexpr double kFirstStageLow = 10, kFirstStageHigh = 20;
    static constexpr double kLaterStageLow = 1.5, kLaterStageHigh = 2.5;
};

// One balance run as written to its folder: summary.json and each seed's report.
struct LoadedRun {
    std::filesystem::path dir;
    nlohmann::json summary;
    std::map<uint32_t, nlohmann::json> reports;  // seeds whose report could be read
};

// What every seed's report says, gathered per stage: summary.json.
class BalanceSummary {
public:
    struct RunInfo {
        uint32_t firstSeed = 1, lastSeed = 1;
        double minutes = 0;
        int jobs = 1;
        std::string contentDir;
        double wallSeconds = 0;
    };

    // Reads the seeds' reports under `outDir` and gathers them.
    static nlohmann::ordered_json Build(const std::filesystem::path& outDir, const RunInfo& info,
                                        const std::vector<BalanceRunner::SeedResult>& results);
    // The run in `dir`; throws with a message naming the file when summary.json is missing or broken.
    static LoadedRun Load(const std::filesystem::path& dir);
};

}  // namespace Balance
