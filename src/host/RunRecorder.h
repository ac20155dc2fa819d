#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "stage/StageController.h"

namespace Engine {
class World;
}

namespace Host {

// Watches a running game and keeps what the balance page draws: the shop's
// figures every game minute and every purchase at the moment it shows in the
// save. It only reads the game, so a run plays the same with or without it.
class RunRecorder {
public:
    struct Sample {
        int32_t minute = 0;
        int32_t stageId = 0;
        double stageSeconds = 0;  // time on the stage shown at the sample
        double gold = 0;
        int32_t diamonds = 0;
        // Running totals over the whole run (every stage left behind included).
        double goldEarned = 0;  // sales and tips
        int64_t customersServed = 0;
        int64_t tipsPaid = 0;
        double tipGold = 0;
        double stageGoldEarned = 0;  // sales and tips on the stage shown
        int32_t productLevel = 0;  // the stage's total product level
    };
    struct Purchase {
        double atSeconds = 0;
        int32_t stageId = 0;
        double stageSeconds = 0;
        std::string kind;  // "unlock", "level" or "upgrade"
        std::string name;  // product or upgrade name
        int32_t level = 0;     // products: the level reached
        int32_t upgradeId = 0;  // upgrades
    };
    struct Visit {
        int32_t stageId = 0;
        double startSeconds = 0;
        double endSeconds = -1;  // -1 while the stage is still shown
    };

    explicit RunRecorder(Engine::World& world, double sampleSeconds = 60);

    // Once per frame, after the world's frame.
    void Tick();

    const std::vector<Sample>& Samples() const { return samples_; }
    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<Visit>& Visits() const { return visits_; }

    // The report's "timeline": samples, purchases and stage visits.
    nlohmann::ordered_json ToJson() const;

private:
    using StageController = Quill::Whiskerdom::Controller::StageController;
    void BeginVisit(StageController& stage, double now);
    void WatchPurchases(StageController& stage, double now);
    void TakeSample(StageController& stage, double now);

    Engine::World& world_;
    double sampleSeconds_;
    double nextSample_;
    Engine::Weak<StageController> stage_;
    StageController::Stats earlier_;  // stages left behind
    StageController::Stats lastSeen_;  // the shown stage's figures at the last tick
    std::map<int32_t, int32_t> levels_;  // product type -> level on the shown stage
    std::map<int32_t, std::string> upgradeNames_;
    size_t upgradesSeen_ = 0;
    int32_t totalLevelSeen_ = -1;
    std::vector<Sample> samples_;
    std::vector<Purchase> purchases_;
    std::vector<Visit> visits_;
};

}  // namespace Host
