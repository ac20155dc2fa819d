#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "engine/World.h"

namespace Ads {

class AdOverlay;

// An ad network that runs inside the game: a load "arrives" after a short
// delay (or fails, when told to), and showing puts a full-screen overlay over
// the game with a countdown and a close control. The reward is earned when
// the countdown ends; closing raises the close event.
class SimulatedAdNetwork final : public AdNetwork, public Engine::System {
public:
    struct Settings {
        float initDelaySeconds = 0.5f;
        float loadDelaySeconds = 1.5f;
        bool failLoads = false;      // every load fails (tests, and players without a connection)
        bool failShows = false;      // a loaded advert refuses to show
        float countdownSeconds = 5.0f;
        // Close the overlay by itself once the reward is earned; headless runs
        // have no one to press the close control.
        bool autoCloseAfterReward = false;
    };

    // The world's network, created on first use.
    static SimulatedAdNetwork& Of(Engine::World& world);

    Settings& GetSettings() { return settings_; }
    const RequestConfiguration& Configuration() const { return config_; }
    bool Initialized() const { return initialized_; }
    // Game time of every load request, for the retry schedule.
    const std::vector<double>& LoadRequestTimes() const { return loadTimes_; }
    // The overlay now on screen, or null.
    AdOverlay* CurrentOverlay() const;

    std::string SimulatorDeviceId() const override { return "SIMULATOR"; }
    void SetRequestConfiguration(const RequestConfiguration& config) override { config_ = config; }
    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

private:
    friend class SimulatedRewardedAd;
    explicit SimulatedAdNetwork(Engine::World& world) : world_(world) {}

    Engine::World& world_;
    Settings settings_;
    RequestConfiguration config_;
    bool initialized_ = false;
    std::vector<double> loadTimes_;
    Engine::Weak<Engine::Component> overlay_;
};

}  // namespace Ads
