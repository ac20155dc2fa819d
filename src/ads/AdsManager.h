#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetwork.h"
#include "core/SingletonMonoDontDestroy.h"

// Keeps one rewarded video loaded and shows it on request. Failed loads are
// retried after 2, 4, 8, 16, 32, then 64 seconds, without end.
class AdsManager final : public Quill::Whiskerdom::Utils::SingletonMonoDontDestroy<AdsManager> {
    WK_COMPONENT(AdsManager)
public:
    using Action = std::function<void()>;

    AdsManager();
    ~AdsManager() override;

    void InitAds();
    void RequestAds() { RequestRewardVideo(); }
    void ShowRewardVideo(const std::string& location, const std::string& buttonName, Action rewardedCallback,
                         Action closeCallback, Action loadFailCallback);
    bool isRewardVideoAvaiable() const;

    // The network the adverts come from; the simulated one unless a test
    // hands in another before InitAds.
    void SetNetwork(Ads::AdNetwork* network) { network_ = network; }
    int RetryAttempt() const { return rewardedRetryAttempt; }

    void OnDestroy() override;

private:
    void RequestRewardVideo();
    void LoadRewardedAd();
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdLoadFailedEvent(const Ads::AdError& error);
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdFailedToDisplayEvent(const Ads::AdError& error);
    void OnAdRevenuePaidEvent(const Ads::AdValue& value);
    void OnRewardedAdClickedEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdReceivedRewardEvent(const Ads::Reward& reward);
    Ads::AdNetwork& Network();

    std::string videoID;
    int isInitialize = 0;
    int rewardedRetryAttempt = 0;
    Action rewardAdsCloseCallback;
    Action rewardAdsRewardedCallback;
    std::unique_ptr<Ads::RewardedAd> rewardedAd;
    Ads::AdNetwork* network_ = nullptr;
    bool initStarted_ = false;
};
