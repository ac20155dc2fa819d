/*
 * Builds a timeline of a run by comparing the game with what was seen on the previous tick. A
 * newly shown stage controller opens a visit and sets the baseline; later ticks turn differences
 * from it into purchases and take samples at set times. Figures of stages already left are summed
 * apart and added to the current ones for run totals. The timeline can be written out while a
 * visit is still open.
 */
#include "host/RunRecorder.h"

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/World.h"

namespace Host {

using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Manager::LocalDataManager;
using Quill::Whiskerdom::Manager::StageManager;

RunRecorder::RunRecorder(Engine::World& world, double sampleSeconds)
    : world_(world), sampleSeconds_(sampleSeconds), nextSample_(sampleSeconds) {}

void RunRecorder::Tick() {
    StageManager* stages = world_.GetSingleton<StageManager>();
    StageController* stage = stages ? stages->CurrentStage : nullptr;
    if (!stage || !stage->stageConfig || !world_.GetSingleton<GameManager>()) return;
    const double now = world_.GetTime().TimeSinceStart();
    // The controller is compared, not the stage id, so the same stage loaded again counts as a new
    // visit. This must come first: the calls below use visits_.back().
    if (stage_.Get() != stage) BeginVisit(*stage, now);
    WatchPurchases(*stage, now);
    // Kept as a copy because the controller may be gone by the time the next visit adds these
    // figures to earlier_.
    lastSeen_ = stage->GetStats();
    // A sample waits for a shown stage, so one falling between two stages is late, not lost.
    if (now >= nextSample_) {
        TakeSample(*stage, now);
        // Counted from the due time, not from now: a sample due at 60 and taken at 60.4 is
        // followed by one due at 120. After a long gap each tick takes one until the schedule has
        // caught up.
        nextSample_ += sampleSeconds_;
    }
}

void RunRecorder::BeginVisit(StageController& stage, double now) {
    if (!visits_.empty()) {
        // The time between two shown stages falls to the earlier visit, since it closes only when
        // the next one opens.
        visits_.back().endSeconds = now;
        earlier_.Add(lastSeen_);
    }
    lastSeen_ = {};
    GameManager* gm = world_.GetSingleton<GameManager>();
    const int32_t stageId = gm->GameData().StageId;
    visits_.push_back({stageId, now, -1});
    stage_ = Engine::Weak<StageController>(&stage);
    // What the save brought along was not bought in this run.
    levels_.clear();
    for (const auto& p : gm->GameData().CurrentStage.CurrentProducts) levels_[static_cast<int32_t>(p.ProductType)] = p.ProductLevel;
    // Ids up to this count were in the save already; WatchPurchases reports from here on, which
    // relies on new ids being appended.
    upgradesSeen_ = gm->GameData().CurrentStage.CurrentUpgradeIds.size();
    totalLevelSeen_ = stage.TotalProductLevel();
    // The stage's own list drops what is bought, so names come from the configuration.
    upgradeNames_.clear();
    if (LocalDataManager* config = world_.GetSingleton<LocalDataManager>())
        if (auto full = config->LoadStageConfig(stageId))
            for (const auto& u : full->upgrades) upgradeNames_[u.id] = u.name;
}

void RunRecorder::WatchPurchases(StageController& stage, double now) {
    const auto& record = world_.GetSingleton<GameManager>()->GameData().CurrentStage;
    const Visit& visit = visits_.back();
    auto note = [&](std::string kind, std::string name, int32_t level, int32_t upgradeId) {
        purchases_.push_back({now, visit.stageId, now - visit.startSeconds, std::move(kind), std::move(name), level, upgradeId});
    };
    if (stage.TotalProductLevel() != totalLevelSeen_) {
        totalLevelSeen_ = stage.TotalProductLevel();
        for (const auto& p : record.CurrentProducts) {
            // A new product starts from 0, so one first seen at level 3 gives an unlock and levels
            // 2 and 3; one known at 4 and now at 6 gives levels 5 and 6.
            auto [it, added] = levels_.try_emplace(static_cast<int32_t>(p.ProductType), 0);
            if (added) note("unlock", p.ProductName, 1, 0);
            for (int32_t level = std::max(it->second + 1, 2); level <= p.ProductLevel; ++level) note("level", p.ProductName, level, 0);
            it->second = p.ProductLevel;
        }
    }
    for (; upgradesSeen_ < record.CurrentUpgradeIds.size(); ++upgradesSeen_) {
        const int32_t id = record.CurrentUpgradeIds[upgradesSeen_];
        auto name = upgradeNames_.find(id);
        note("upgrade", name != upgradeNames_.end() ? name->second : "Upgrade " + std::to_string(id), 0, id);
    }
}

void RunRecorder::TakeSample(StageController& stage, double now) {
    const auto& data = world_.GetSingleton<GameManager>()->GameData();
    // A copy, so that adding the current stage leaves earlier_ holding only the stages left
    // behind.
    StageController::Stats total = earlier_;
    total.Add(stage.GetStats());
    Sample s;
    // The sample's place in the list, counted from 1; it matches game minutes at the default
    // spacing of 60 seconds.
    s.minute = static_cast<int32_t>(samples_.size() + 1);
    s.stageId = visits_.back().stageId;
    s.stageSeconds = now - visits_.back().startSeconds;
    s.gold = data.CurrentStage.Gold;
    s.diamonds = data.Diamond;
    s.goldEarned = total.goldFromSales + total.tipGold;
    s.customersServed = total.customersServed;
    s.tipsPaid = total.tipsPaid;
    s.tipGold = total.tipGold;
    s.stageGoldEarned = stage.GetStats().goldFromSales + stage.GetStats().tipGold;
    s.productLevel = stage.TotalProductLevel();
    samples_.push_back(s);
}

nlohmann::ordered_json RunRecorder::ToJson() const {
    nlohmann::ordered_json j;
    j["sampleSeconds"] = sampleSeconds_;
    auto visits = nlohmann::ordered_json::array();
    for (const Visit& v : visits_) {
        nlohmann::ordered_json o{{"stageId", v.stageId}, {"startSeconds", v.startSeconds}};
        // An open visit still has -1 here and is written without endSeconds.
        if (v.endSeconds >= 0) o["endSeconds"] = v.endSeconds;
        visits.push_back(std::move(o));
    }
    j["visits"] = std::move(visits);
    auto samples = nlohmann::ordered_json::array();
    for (const Sample& s : samples_)
        samples.push_back({{"minute", s.minute},
                           {"stageId", s.stageId},
                           {"stageSeconds", s.stageSeconds},
                           {"gold", s.gold},
                           {"diamonds", s.diamonds},
                           {"goldEarned", s.goldEarned},
                           {"customersServed", s.customersServed},
                           {"tipsPaid", s.tipsPaid},
                           {"tipGold", s.tipGold},
                           {"stageGoldEarned", s.stageGoldEarned},
                           {"productLevel", s.productLevel}});
    j["samples"] = std::move(samples);
    auto purchases = nlohmann::ordered_json::array();
    for (const Purchase& p : purchases_) {
        nlohmann::ordered_json o{{"atSeconds", p.atSeconds}, {"stageId", p.stageId}, {"stageSeconds", p.stageSeconds}, {"kind", p.kind}, {"name", p.name}};
        if (p.kind == "upgrade") o["upgradeId"] = p.upgradeId;
        else o["level"] = p.level;
        purchases.push_back(std::move(o));
    }
    j["purchases"] = std::move(purchases);
    return j;
}

}  // namespace Host
