#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "balance/BalanceSummary.h"

namespace Balance {

// The figures the balance page draws, taken from the seeds' timelines: per
// stage by minutes since the stage began (its first visit only; the last stage
// replays), and per game hour over the whole run.
class RunSeries {
public:
    explicit RunSeries(const LoadedRun& run) : run_(run) {}

    struct Money {
        // Minute into the stage -> one value per seed still on the stage then.
        std::map<int, std::vector<double>> gold, income;
        size_t seeds = 0;  // seeds that reached the stage
    };
    Money MoneyOn(int32_t stageId) const;

    struct ProductLevels {
        std::string name;
        std::map<int32_t, std::vector<double>> reachedAt;  // level -> minutes into the stage, per seed
    };
    // In the order the products were first unlocked.
    std::vector<ProductLevels> ProductsOn(int32_t stageId) const;

    struct UpgradeTimes {
        int32_t id = 0;
        std::string name;
        std::vector<std::pair<uint32_t, double>> bought;  // seed, minutes into the stage
    };
    // Ordered by id, the order the shop lists them.
    std::vector<UpgradeTimes> UpgradesOn(int32_t stageId) const;

    struct Hour {
        double minutes = 60;  // shorter for a last, partial hour
        std::vector<double> served, tips, tipGold;  // per seed, scaled to a whole hour
        std::vector<int32_t> stageAtEnd;
    };
    std::vector<Hour> Hours() const;

private:
    struct Window {
        bool found = false;
        double start = 0, end = 0;
    };
    static Window FirstVisit(const nlohmann::json& report, int32_t stageId);
    const LoadedRun& run_;
};

}  // namespace Balance
