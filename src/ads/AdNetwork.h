#pragma once

// Our own rewarded-video ad layer: the calls the game makes on an ad network
// and the events it answers with. SimulatedAdNetwork is the one network we
// ship; every event is raised on the game's main thread from the frame loop.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ads {

enum class ChildDirectedTreatment { Unspecified, Yes, No };

struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// One rewarded video of an ad unit: loaded, shown, and loaded again.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const AdValue&)> OnPaid;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClicked;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Keyword that marks the simulator in a test device list.
    virtual std::string SimulatorDeviceId() const = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace Ads
