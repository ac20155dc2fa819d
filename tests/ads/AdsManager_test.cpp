/*
 * Drives AdsManager against the simulated network in a bare core world: loading, showing,
 * rewarding, closing and retrying. The delays set in SetUp are in game seconds, and time passes
 * only when a test runs frames, so each wait is chosen to land before or after a known event.
 */
#include <gtest/gtest.h>

#include "ads/AdOverlay.h"
#include "ads/AdsManager.h"
#include "ads/SimulatedAdNetwork.h"
#include "support/CoreFixture.h"

namespace {

struct AdsTest : ::testing::Test {
    std::unique_ptr<Engine::World> world = TestSupport::MakeCoreWorld();
    // Declared after world, because its initialiser already dereferences it.
    Ads::SimulatedAdNetwork& net = Ads::SimulatedAdNetwork::Of(*world);
    AdsManager* ads = nullptr;
    int rewarded = 0, closed = 0;

    void SetUp() override {
        net.GetSettings().initDelaySeconds = 0.1f;
        net.GetSettings().loadDelaySeconds = 0.5f;
        net.GetSettings().countdownSeconds = 3.0f;
        ads = AdsManager::Instance();
        ASSERT_NE(ads, nullptr);
    }
    void Seconds(float s) { world->RunFrames(static_cast<int>(s * 70.0f + 0.5f)); }
    void Show() {
        ads->ShowRewardVideo("", "", [this] { ++rewarded; }, [this] { ++closed; }, nullptr);
    }
};

}  // namespace

TEST_F(AdsTest, NothingRunsWithoutALoadedAdvert) {
    Show();  // before initialisation
    ads->InitAds();
    EXPECT_FALSE(ads->isRewardVideoAvaiable());
    // Initialising takes 0.1 s and loading another 0.5 s, so 0.3 s falls between the two.
    Seconds(0.3f);  // initialised, still loading
    Show();
    Seconds(5);
    EXPECT_EQ(rewarded + closed, 0);
    EXPECT_EQ(net.CurrentOverlay(), nullptr);
    EXPECT_EQ(net.Configuration().testDeviceIds.size(), 2u);
    EXPECT_EQ(net.Configuration().testDeviceIds[0], net.SimulatorDeviceId());
}

TEST_F(AdsTest, RewardAfterTheCountdownThenCloseLoadsTheNext) {
    ads->InitAds();
    Seconds(1);
    ASSERT_TRUE(ads->isRewardVideoAvaiable());
    Show();
    Ads::AdOverlay* overlay = net.CurrentOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->CountdownText(), "Reward in 3");
    Seconds(2);
    EXPECT_EQ(rewarded, 0);
    // Brings the total to 3.1 seconds, past the 3-second countdown.
    Seconds(1.1f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(overlay->CountdownText(), "Reward earned");
    Seconds(5);  // the overlay waits for the close control
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 0);
    // Taken just before the close, so the difference of one below can come only from it.
    const size_t loads = net.LoadRequestTimes().size();
    overlay->Close();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(net.LoadRequestTimes().size(), loads + 1);
    Seconds(1);
    EXPECT_EQ(net.CurrentOverlay(), nullptr);
    EXPECT_TRUE(ads->isRewardVideoAvaiable());
}

TEST_F(AdsTest, ClosedEarlyGrantsNothingAndTheNextShowReplacesTheCallback) {
    ads->InitAds();
    Seconds(1);
    Show();
    Seconds(1);
    net.CurrentOverlay()->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);

    // Closing requested the next advert; a second is enough for its 0.5-second load.
    Seconds(1);
    int second = 0;
    ads->ShowRewardVideo("", "", [&] { ++second; }, nullptr, nullptr);
    Seconds(3.2f);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, FailedLoadsBackOffTo64SecondsAndResetAfterASuccess) {
    net.GetSettings().failLoads = true;
    net.GetSettings().loadDelaySeconds = 0;
    ads->InitAds();
    // The first eight waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 = 254 seconds, so nine
    // requests fit in 400.
    Seconds(400);
    // Held by reference: the sizes compared further down rely on the list growing with each
    // request.
    const auto& t = net.LoadRequestTimes();
    ASSERT_GE(t.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(t[i + 1] - t[i], expected[i], 0.05) << "retry " << i + 1;

    net.GetSettings().failLoads = false;
    // No wait is longer than 64 seconds, so the next retry falls within these 65.
    Seconds(65);
    EXPECT_TRUE(ads->isRewardVideoAvaiable());
    EXPECT_EQ(ads->RetryAttempt(), 0);

    // A failed show reloads; that load fails and waits 2 seconds again.
    net.GetSettings().failLoads = true;
    net.GetSettings().failShows = true;
    const size_t shown = t.size();
    Show();
    const size_t before = t.size();
    // The reload is requested within Show itself, before another frame runs.
    ASSERT_EQ(before, shown + 1);
    Seconds(2.5f);
    // Exactly one retry fits: it comes after 2 seconds, and the one after that would wait 4 more.
    ASSERT_EQ(t.size(), before + 1);
    EXPECT_NEAR(t[before] - t[before - 1], 2.0, 0.05);
    EXPECT_EQ(rewarded + closed, 0);
}
