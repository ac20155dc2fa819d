/*
 * Plays the part of an ad network inside the game, using delayed calls in place of a server. The
 * network holds the settings, the log of load times and a weak reference to the current overlay;
 * each ad it creates reads and updates these through its reference to the network. A load answers
 * after a delay, and a show creates an AdOverlay whose two callbacks are turned into the ad's
 * reward and close events.
 */
#include "ads/SimulatedAdNetwork.h"

#include "ads/AdOverlay.h"
#include "engine/DelayedCalls.h"

namespace Ads {

class SimulatedRewardedAd final : public RewardedAd {
public:
    SimulatedRewardedAd(SimulatedAdNetwork& network, std::string unit)
        : network_(network), unit_(std::move(unit)), life_(std::make_shared<bool>(true)) {}
    ~SimulatedRewardedAd() override { *life_ = false; }

    void LoadAd(const AdRequest&) override {
        Engine::World& world = network_.world_;
        network_.loadTimes_.push_back(world.GetTime().TimeSinceStart());
        loaded_ = false;
        // Decided when the load is requested, so changing failLoads during the delay does not
        // affect a load already under way.
        const bool fail = network_.settings_.failLoads || unit_.empty();
        // The ad can be destroyed before the delay ends. It holds the shared token and the delayed
        // call only a weak one, so an expired token means that this must not be used.
        std::weak_ptr<bool> alive = life_;
        Engine::DelayedCalls::Of(world).After(network_.settings_.loadDelaySeconds, [this, alive, fail] {
            if (alive.expired()) return;
            if (fail) {
                if (OnAdFailedToLoad) OnAdFailedToLoad(AdError{3, unit_.empty() ? "no ad unit" : "no fill"});
                return;
            }
            loaded_ = true;
            if (OnAdLoaded) OnAdLoaded();
        });
    }

    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        Engine::World& world = network_.world_;
        // A refusal leaves loaded_ as it was, and the error text depends on it. Only one overlay
        // may be up at a time, even with several ads.
        if (!loaded_ || network_.settings_.failShows || network_.CurrentOverlay()) {
            if (OnAdFailedToShow) OnAdFailedToShow(AdError{1, loaded_ ? "cannot show now" : "not loaded"});
            return;
        }
        loaded_ = false;  // one load, one show
        Engine::GameObject* obj = world.CreateObject("AdOverlay");
        // Keeps the advert alive across a scene change.
        world.DontDestroyOnLoad(obj);
        auto* overlay = obj->AddComponent<AdOverlay>();
        overlay->countdownSeconds = network_.settings_.countdownSeconds;
        overlay->autoCloseAfterReward = network_.settings_.autoCloseAfterReward;
        std::weak_ptr<bool> alive = life_;
        overlay->onRewardEarned = [this, alive] {
            if (!alive.expired() && OnUserEarnedReward) OnUserEarnedReward(Reward{"reward", 1});
        };
        overlay->onClosed = [this, alive] {
            if (!alive.expired() && OnAdClosed) OnAdClosed();
        };
        // Recorded before the opening event, so a handler that asks for CurrentOverlay gets this
        // one.
        network_.overlay_ = overlay;
        if (OnAdOpening) OnAdOpening();
        if (OnPaid) OnPaid(AdValue{0, "USD"});
    }

private:
    SimulatedAdNetwork& network_;
    std::string unit_;
    bool loaded_ = false;
    std::shared_ptr<bool> life_;
};

SimulatedAdNetwork& SimulatedAdNetwork::Of(Engine::World& world) {
    if (auto* n = world.GetSystem<SimulatedAdNetwork>()) return *n;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return world.AddSystem(std::unique_ptr<SimulatedAdNetwork>(new SimulatedAdNetwork(world)));
}

AdOverlay* SimulatedAdNetwork::CurrentOverlay() const {
    // The cast holds because Show stores nothing but an AdOverlay here. An object already marked
    // destroyed counts as gone, even if the weak reference still resolves.
    auto* c = static_cast<AdOverlay*>(overlay_.Get());
    return c && !c->gameObject().IsDestroyed() ? c : nullptr;
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    Engine::DelayedCalls::Of(world_).After(settings_.initDelaySeconds, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        if (onComplete) onComplete();
    });
}

std::unique_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_unique<SimulatedRewardedAd>(*this, adUnitId);
}

}  // namespace Ads
