/*
 * Plays the game by itself: at intervals of game time it taps coins and boxes, then either leaves
 * a finished stage or spends gold on it. Tick drives this and checks that the stage, its
 * configuration and the game manager exist, which TapEffects and BuyOne take for granted. Gold is
 * read from the live record before each purchase. A stage's figures are closed just before the
 * game moves on.
 */
#include "host/GreedyBot.h"

#include <algorithm>
#include <limits>

#include "characters/AddBoxController.h"
#include "characters/CoinTipController.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/TutorialConfig.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Host {

using Quill::Whiskerdom::Controller::AddBoxController;
using Quill::Whiskerdom::Controller::CoinTipController;
using Quill::Whiskerdom::Controller::StageController;
using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Manager::StageManager;

GreedyBot::GreedyBot(Engine::World& world, float thinkSeconds) : world_(world), thinkSeconds_(thinkSeconds) {}

void GreedyBot::Tick() {
    sinceThink_ += world_.GetTime().DeltaTime();
    if (sinceThink_ < thinkSeconds_) return;
    // Reset rather than reduced, so a long frame brings one look, not several. It comes before the
    // null checks, so a missing stage also costs a full wait.
    sinceThink_ = 0;
    StageManager* stages = world_.GetSingleton<StageManager>();
    StageController* stage = stages ? stages->CurrentStage : nullptr;
    GameManager* gm = world_.GetSingleton<GameManager>();
    if (!stage || !gm || !stage->stageConfig) return;

    const double now = world_.GetTime().TimeSinceStart();
    // Completing a stage puts current_ back to id 0, so the first look at the next one lands here;
    // its clock starts at that look, not at the NextStage call.
    if (current_.stageId != gm->GameData().StageId) {
        current_ = Completed{};
        current_.stageId = gm->GameData().StageId;
        stageStartedAt_ = lastPurchaseAt_ = now;
    }
    TapEffects();
    using Quill::Whiskerdom::Config::TutorialConfig;
    const int32_t step = gm->GameData().TutorialStep;
    const bool firstShopSteps = leaveToTutorial_ && TutorialConfig::FirstStageFor(step) == 1;
    // Before this step nothing is bought; from it on purchases go ahead and only the move to the
    // next shop is left to the tutorial.
    if (firstShopSteps && step < TutorialConfig::kFirstShopMoveOn) return;
    if (stage->TotalProductLevel() >= stage->StageConfig().completeLevel) {
        if (firstShopSteps) return;
        current_.atSeconds = now;
        current_.stageSeconds = now - stageStartedAt_;
        completed_.push_back(current_);
        current_ = Completed{};
        earlier_.Add(stage->GetStats());
        stages->NextStage();
        return;
    }
    // A handful per look: a player taps a few buttons, then watches again.
    int bought = 0;
    while (bought < 8 && BuyOne(*stage)) ++bought;
    if (bought > 0) {
        current_.purchases += bought;
        // Purchases at 100 s and 160 s give a wait of 60; a look that buys nothing leaves
        // lastPurchaseAt_ alone, so the wait keeps growing.
        current_.longestWaitSeconds = std::max(current_.longestWaitSeconds, now - lastPurchaseAt_);
        lastPurchaseAt_ = now;
    }
}

void GreedyBot::TapEffects() {
    GameManager* gm = world_.GetSingleton<GameManager>();
    // Positions are gathered before the first tap, because a tap may change the tree the cached
    // pointers lead into.
    std::vector<Engine::Vec3> taps;
    if (effectsStamp_ != world_.HierarchyStamp()) {
        coins_.clear();
        boxes_.clear();
        world_.FindObjectsOfTypes(false, coins_, boxes_);  // one walk of the whole tree, not two
        effectsStamp_ = world_.HierarchyStamp();
    }
    for (CoinTipController* coin : coins_)
        if (coin->gameObject().ActiveInHierarchy()) taps.push_back(coin->transform().Position());
    for (AddBoxController* box : boxes_)
        if (box->gameObject().ActiveInHierarchy() && box->CanOpen()) taps.push_back(box->transform().Position());
    for (const Engine::Vec3& p : taps) gm->TapAt({p.x, p.y});
}

bool GreedyBot::BuyOne(StageController& stage) {
    GameManager* gm = world_.GetSingleton<GameManager>();
    auto& record = gm->GameData().CurrentStage;
    const double gold = record.Gold;
    auto unlocked = [&](Quill::Whiskerdom::Utils::ProductType t) { return stage.FindProductData(t) != nullptr; };

    // New products first, in the order the shop offers them.
    for (const auto& p : stage.StageConfig().products) {
        if (unlocked(p.product)) continue;
        // The first locked product that costs too much ends the search, so a later, cheaper one is
        // not unlocked out of turn.
        if (gold < p.unlockCost) break;
        const size_t before = record.CurrentProducts.size();
        stage.UnlockProduct(p);
        return record.CurrentProducts.size() > before;
    }

    // Then the cheapest of: levelling a product, a shop upgrade.
    const Quill::Whiskerdom::Data::ProductData* level = nullptr;
    for (const auto& p : record.CurrentProducts)
        if (p.ProductLevel < stage.StageConfig().maxProductLevel && (!level || p.ProductUpgradeCost < level->ProductUpgradeCost)) level = &p;
    const Quill::Whiskerdom::Config::StageUpgradeConfigData* upgrade = nullptr;
    for (const auto& u : stage.StageConfig().upgrades)
        if (!upgrade || u.upgradeCost < upgrade->upgradeCost) upgrade = &u;

    // A missing choice costs infinity, so it loses. With 60 gold, a level-up at 50 and an upgrade
    // at 50, the upgrade wins the tie; with 40 gold neither is bought.
    const double levelCost = level ? level->ProductUpgradeCost : std::numeric_limits<double>::infinity();
    const double upgradeCost = upgrade ? upgrade->upgradeCost : std::numeric_limits<double>::infinity();
    if (upgrade && upgradeCost <= levelCost && gold >= upgradeCost) {
        stage.UpgradeStage(*upgrade);
        return true;
    }
    if (level && gold >= levelCost) {
        const int before = stage.TotalProductLevel();
        stage.UpgradeProduct(*level);
        return stage.TotalProductLevel() > before;
    }
    return false;
}

}  // namespace Host
