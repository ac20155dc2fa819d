/*
 * Plays the advert overlay inside the running game: what it shows and covers while it counts down,
 * and how a tap or Escape closes it. Each case builds its own AdOnShop with a 5-second countdown,
 * so the counters start from zero.
 */
#include <gtest/gtest.h>

#include "ads/AdOnShop.h"
#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/StageUpgradeUI.h"

using TestSupport::AdOnShop;

TEST(AdOverlayLook, CoversTheGameAndCountsDownTheSecondsLeft) {
    AdOnShop ad;
    Ads::AdOverlay* overlay = ad.Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->countdownText->GetText(), "Reward in 5");
    EXPECT_EQ(overlay->gameObject().Find("Card/Header/Title")->GetComponent<Engine::Text>()->GetText(), "Reward video");
    EXPECT_TRUE(overlay->closeBtn->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(overlay->continueBtn->gameObject().ActiveSelf());
    // The game's own buttons lie under the dim: no tap reaches them.
    std::string why;
    Engine::Vec2 at;
    EXPECT_FALSE(Engine::PlayScript::TapPoint(ad.W(), "MainUI/UpgradeBtn", at, why));
    // The reason is checked too, so a refusal for some other cause does not pass.
    EXPECT_NE(why.find("covered by Dim"), std::string::npos) << why;

    ad.Seconds(2.5f);
    // With 2.5 of 5 seconds left the text rounds up to 3, while the fill shows the exact half.
    EXPECT_EQ(overlay->countdownText->GetText(), "Reward in 3");
    EXPECT_NEAR(overlay->countdownFill->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(ad.rewarded, 0);
    // 2.5 and 2.6 make 5.1 seconds, just past the end of the countdown.
    ad.Seconds(2.6f);
    EXPECT_EQ(ad.rewarded, 1);
    EXPECT_EQ(overlay->countdownText->GetText(), "Reward earned");
    EXPECT_FLOAT_EQ(overlay->countdownFill->fillAmount, 1.0f);
    EXPECT_TRUE(overlay->continueBtn->gameObject().ActiveSelf());
    EXPECT_EQ(ad.closed, 0) << "the overlay waits for the player";
}

// Either control closes it; only a finished countdown pays.
TEST(AdOverlayLook, ClosingByTapRaisesTheCloseEventOnce) {
    struct Case {
        float after;
        const char* control;
        int rewarded;
    };
    // One second falls inside the 5-second countdown and six fall after it, which decides the
    // expected reward.
    for (const Case& c : {Case{1, "Card/CloseBtn", 0}, Case{6, "Card/CloseBtn", 1}, Case{6, "Card/ContinueBtn", 1}}) {
        SCOPED_TRACE(std::string(c.control) + " after " + std::to_string(c.after) + " s");
        AdOnShop ad;
        ad.Seconds(c.after);
        std::string why;
        ASSERT_TRUE(ad.Tap(c.control, why)) << why;
        EXPECT_EQ(ad.closed, 1);
        EXPECT_EQ(ad.rewarded, c.rewarded);
        EXPECT_EQ(ad.Overlay(), nullptr);
        // Even the advert closed after one second would have reached its 5 seconds by now, had its
        // countdown gone on.
        ad.Seconds(6);
        EXPECT_EQ(ad.rewarded, c.rewarded) << "a closed advert pays nothing later";
        EXPECT_EQ(ad.closed, 1);
    }
}

// Esc closes the advert, and only the advert: the screen under it stays open.
TEST(AdOverlayLook, EscClosesTheAdvertFirst) {
    AdOnShop ad;
    auto* ui = ad.W().GetSingleton<Quill::Whiskerdom::Manager::UIManager>();
    ui->OpenStageUpgrade();
    ad.Seconds(1);
    ad.W().GetInput().PressKey(Engine::Input::kEscape);
    ad.W().RunFrames(2);
    EXPECT_EQ(ad.closed, 1);
    EXPECT_EQ(ad.rewarded, 0);
    EXPECT_EQ(ad.Overlay(), nullptr);
    EXPECT_TRUE(ui->stageUpgradeUI->gameObject().ActiveSelf());
}
