#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {
class AddBoxController;
class CoinTipController;
}  // namespace Quill::Whiskerdom::Controller

namespace Engine {
class World;
}

namespace Host {

// A player for headless runs that buys whatever it can afford: the next
// product, then the cheapest level-up or shop upgrade, and moves on when the
// stage is complete. It acts only through what the screens and taps call.
class GreedyBot {
public:
    struct Completed {
        int32_t stageId = 0;
        double atSeconds = 0;
        // How the stage played: time on it, purchases made, and the longest
        // wait for the next one (from arrival too), which shows a price wall.
        double stageSeconds = 0;
        int32_t purchases = 0;
        double longestWaitSeconds = 0;
    };

    explicit GreedyBot(Engine::World& world, float thinkSeconds = 1.0f);

    // Once per frame, after the world's frame.
    void Tick();
    // Plays beside a player who follows the tutorial: on the first shop it
    // buys nothing until the tutorial's own purchases are made, and leaves
    // moving on to the tutorial (its buys would skip what the steps wait for).
    void LeaveFirstShopToTutorial(bool leave) { leaveToTutorial_ = leave; }

    const std::vector<Completed>& StagesCompleted() const { return completed_; }
    // Figures of the stages left behind; the current stage adds its own.
    const Quill::Whiskerdom::Controller::StageController::Stats& EarlierStages() const { return earlier_; }

private:
    void TapEffects();
    // One purchase if something is affordable; false when nothing is.
    bool BuyOne(Quill::Whiskerdom::Controller::StageController& stage);

    Engine::World& world_;
    float thinkSeconds_;
    bool leaveToTutorial_ = false;
    float sinceThink_ = 0;
    std::vector<Completed> completed_;
    Completed current_;  // the stage being played; stageId 0 until the first look
    double stageStartedAt_ = 0;
    double lastPurchaseAt_ = 0;
    Quill::Whiskerdom::Controller::StageController::Stats earlier_;
    // The coins and boxes in the tree, found again only when the tree changed.
    uint64_t effectsStamp_ = 0;
    std::vector<Quill::Whiskerdom::Controller::CoinTipController*> coins_;
    std::vector<Quill::Whiskerdom::Controller::AddBoxController*> boxes_;
};

}  // namespace Host
