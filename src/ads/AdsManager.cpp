/*
 * Keeps a rewarded video ready and passes its outcome to whoever asked for it. InitAds configures
 * and starts the network, whose completion creates the ad, hooks up its events and loads it. From
 * then on the events drive the cycle: a failed load is retried after a delay, and a closed or
 * refused advert leads to the next load. The caller's two callbacks are held from ShowRewardVideo
 * until the matching event takes them out.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "ads/SimulatedAdNetwork.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"

WK_REGISTER_COMPONENT(AdsManager)

namespace {
// Configuration of our ad unit; the simulated network serves every unit.
constexpr const char* kRewardedUnitId = "whiskerdom-rewarded-chest";
constexpr const char* kTestDeviceId = "whiskerdom-dev-device";
}  // namespace

AdsManager::AdsManager() : videoID(kRewardedUnitId) {}
AdsManager::~AdsManager() = default;

Ads::AdNetwork& AdsManager::Network() {
    // The simulated network is looked up only while no other has been set. The pointer does not
    // own the network.
    if (!network_) network_ = &Ads::SimulatedAdNetwork::Of(world());
    return *network_;
}

void AdsManager::InitAds() {
    if (initStarted_) return;  // one SDK session per run
    initStarted_ = true;
    Ads::AdNetwork& net = Network();
    Ads::RequestConfiguration config;
    config.tagForChildDirectedTreatment = Ads::ChildDirectedTreatment::Unspecified;
    config.testDeviceIds = {net.SimulatorDeviceId(), kTestDeviceId};
    net.SetRequestConfiguration(config);
    // Initialization finishes later, and the manager may be gone by then; the weak reference is
    // tested before any member is touched.
    Engine::Weak<Engine::Component> self(this);
    net.Initialize([this, self] {
        if (!self) return;
        isInitialize = 1;
        RequestRewardVideo();
    });
}

void AdsManager::RequestRewardVideo() {
    // Replaces, and so destroys, any earlier ad. The handlers are all set before the load starts,
    // so an answer finds them in place.
    rewardedAd = Network().CreateRewardedAd(videoID);
    Ads::RewardedAd& ad = *rewardedAd;
    ad.OnAdLoaded = [this] { OnRewardedAdLoadedEvent(); };
    ad.OnAdFailedToLoad = [this](const Ads::AdError& e) { OnRewardedAdLoadFailedEvent(e); };
    ad.OnAdFailedToShow = [this](const Ads::AdError& e) { OnRewardedAdFailedToDisplayEvent(e); };
    ad.OnPaid = [this](const Ads::AdValue& v) { OnAdRevenuePaidEvent(v); };
    ad.OnAdOpening = [this] { OnRewardedAdDisplayedEvent(); };
    ad.OnAdClicked = [this] { OnRewardedAdClickedEvent(); };
    ad.OnUserEarnedReward = [this](const Ads::Reward& r) { OnRewardedAdReceivedRewardEvent(r); };
    ad.OnAdClosed = [this] { OnRewardedAdHiddenEvent(); };
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (rewardedAd) rewardedAd->LoadAd(Ads::AdRequest{});
}

void AdsManager::ShowRewardVideo(const std::string&, const std::string&, Action rewardedCallback, Action closeCallback,
                                 Action) {
    // Returning before the callbacks are stored keeps those of an advert already on screen from
    // being overwritten.
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    rewardAdsRewardedCallback = std::move(rewardedCallback);
    rewardAdsCloseCallback = std::move(closeCallback);
    rewardedAd->Show();
}

bool AdsManager::isRewardVideoAvaiable() const { return isInitialize == 1 && rewardedAd && rewardedAd->IsLoaded(); }

void AdsManager::OnRewardedAdLoadedEvent() { rewardedRetryAttempt = 0; }

void AdsManager::OnRewardedAdLoadFailedEvent(const Ads::AdError&) {
    ++rewardedRetryAttempt;
    // The attempt is counted first, so failure 1 waits 2^1 = 2 seconds; from the sixth on, min
    // holds the delay at 2^6 = 64.
    const float delay = std::pow(2.0f, static_cast<float>(std::min(6, rewardedRetryAttempt)));
    Engine::DelayedCalls::Of(world()).After(delay, [this] { LoadRewardedAd(); }, this);
}

void AdsManager::OnRewardedAdDisplayedEvent() {}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const Ads::AdError&) { LoadRewardedAd(); }

void AdsManager::OnAdRevenuePaidEvent(const Ads::AdValue&) {}

void AdsManager::OnRewardedAdClickedEvent() {}

void AdsManager::OnRewardedAdHiddenEvent() {
    Action close = std::move(rewardAdsCloseCallback);
    // A moved-from std::function has no defined content, so it is emptied explicitly.
    rewardAdsCloseCallback = nullptr;
    if (close) close();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const Ads::Reward&) {
    // At most once per show: taken out before it runs.
    Action rewarded = std::move(rewardAdsRewardedCallback);
    rewardAdsRewardedCallback = nullptr;
    if (rewarded) rewarded();
}

void AdsManager::OnDestroy() {
    SingletonMonoDontDestroy<AdsManager>::OnDestroy();
    // The retry was registered with this object as its target and captures it raw, so it must be
    // cancelled here. Dropping the ad then ends its events, which capture the manager in the same
    // way.
    Engine::DelayedCalls::Of(world()).CancelTarget(this);
    rewardedAd.reset();
}
