/*
 * Checks button clicks and hold repeats, the wiggle and blank-screen animations, and the
 * screen-scaling maths. Most tests build their own World, add the component under test and step it
 * with RunFrames, whose second argument is the frame time in seconds, so expected values follow
 * from known elapsed time. The hold tests send presses through Input, while the same-frame test
 * calls Click directly. The scaling tests call static functions and need no World.
 */
#include <gtest/gtest.h>

#include "core/GameUtilities.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIKit.h"
#include "ui/AdjustCanvas.h"
#include "ui/BlankScreenController.h"
#include "ui/FitScreenBackGround.h"
#include "ui/UIButton.h"
#include "ui/WiggleEffect.h"

using namespace Engine;
using namespace UIKit;

namespace {

struct HoldButton {
    Image* image;
    UIButton* button;
    int clicks = 0;
};

// Attaches no listener: the struct is returned by value, so a listener has to capture the caller's
// copy for its clicks to be seen.
HoldButton MakeHoldButton(World& w, Canvas* canvas, bool spamable) {
    HoldButton h{MakeImage(&canvas->gameObject(), "LevelUp", {}, {300, 120}), nullptr};
    h.image->sprite = "Sprites/UI/ButtonGreen";
    h.button = h.image->gameObject().AddComponent<UIButton>();
    h.button->isSpamable = spamable;
    h.button->disableSprite = "Sprites/UI/ButtonGrey";
    w.RunFrames(1);
    return h;
}

}  // namespace

// Through Input and the event system, as the window delivers it; the hold
// sound of a repeat button must not bring anything up over the button.
TEST(UIButton, IgnoresPressesWhileNotInteractable) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    HoldButton h = MakeHoldButton(w, canvas, true);
    h.button->AddListener([&] { h.clicks++; });
    h.button->interactable(false);
    // No frame has run since the call, so the setter itself must swap the sprite.
    EXPECT_EQ(h.image->sprite, "Sprites/UI/ButtonGrey");
    const Vec2 at = Centre(*h.image->Rect());
    w.GetInput().PressPointer(at);
    // Held over many frames and then released, so neither a repeat nor the release click may get
    // through.
    w.RunFrames(70);
    w.GetInput().ReleasePointer(at);
    w.RunFrames(1);
    EXPECT_EQ(h.clicks, 0);
    h.button->interactable(true);
    EXPECT_EQ(h.image->sprite, "Sprites/UI/ButtonGreen");
    Tap(w, at);
    EXPECT_EQ(h.clicks, 1);
    Tap(w, at);
    EXPECT_EQ(h.clicks, 2) << "the second tap reaches the button too";
}

// Held: the first repeat after 0.2 s, then one every 0.05 s; release adds the final click.
TEST(UIButton, HoldRepeatsAndDisablingEndsTheRepeatsAtOnce) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    HoldButton h = MakeHoldButton(w, canvas, true);
    h.button->interactable(true);
    h.button->AddListener([&] { h.clicks++; });
    const Vec2 at = Centre(*h.image->Rect());
    w.GetInput().PressPointer(at);
    w.RunFrames(1, 0.1f);
    EXPECT_EQ(h.clicks, 0);
    w.RunFrames(2, 0.1f);  // 0.3 s held: the first repeat at 0.2 s, the next at 0.25 s
    // A lower bound, because the exact count depends on how repeats fall within 0.1 s frames.
    EXPECT_GE(h.clicks, 1);
    const int beforeDisable = h.clicks;
    h.button->interactable(false);
    // A full second with the pointer still down, room for about 20 repeats had they gone on.
    w.RunFrames(20, 0.05f);
    EXPECT_EQ(h.clicks, beforeDisable);
    w.GetInput().ReleasePointer(at);
    w.RunFrames(1);
    EXPECT_EQ(h.clicks, beforeDisable) << "a release on a disabled button is no click";
}

// With an empty disableSprite, interactable(false) does not end a hold already under way, unlike
// in the test above.
TEST(UIButton, WithoutDisabledSpriteRepeatsRunUntilRelease) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    HoldButton h = MakeHoldButton(w, canvas, true);
    h.button->disableSprite.clear();
    h.button->interactable(true);
    h.button->AddListener([&] { h.clicks++; });
    const Vec2 at = Centre(*h.image->Rect());
    w.GetInput().PressPointer(at);
    w.RunFrames(3, 0.1f);
    h.button->interactable(false);
    const int atDisable = h.clicks;
    // 0.2 s at one repeat per 0.05 s, so about four more are due.
    w.RunFrames(4, 0.05f);
    EXPECT_GT(h.clicks, atDisable);
    w.GetInput().ReleasePointer(at);
    w.RunFrames(1);
    // Counted after the release frame, so a click on release is not mistaken for a repeat.
    const int afterRelease = h.clicks;
    w.RunFrames(10, 0.05f);
    EXPECT_EQ(h.clicks, afterRelease);
}

TEST(WiggleEffect, EndsExactlyAtItsOriginAndIgnoresASecondTrigger) {
    World w(Quiet());
    GameObject* g = w.CreateObject("Btn");
    // A scale other than 1 shows that the effect multiplies the object's own scale: 2 * 0.95 =
    // 1.9, then 2 * 1.05 = 2.1.
    g->transform().SetLocalScale({2, 2, 1});
    auto* wiggle = g->AddComponent<WiggleEffect>();
    w.RunFrames(1);
    wiggle->TriggerWiggle();
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.9f);
    w.RunFrames(1, 1.0f / 15);
    EXPECT_NEAR(g->transform().LocalScale().x, 2.1f, 1e-3);
    wiggle->TriggerWiggle();  // ignored: it would restart at 0.95
    EXPECT_NEAR(g->transform().LocalScale().x, 2.1f, 1e-3);
    w.RunFrames(10, 1.0f / 30);
    EXPECT_FALSE(wiggle->_OnPerforming);
    // Exact equality on purpose: any leftover error would add up over repeated wiggles.
    EXPECT_EQ(g->transform().LocalScale().x, 2.0f);
    wiggle->TriggerPress();
    w.RunFrames(20);
    // The press pose stays after its frames have run, at 2 * 0.85 = 1.7.
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.7f);
}

TEST(BlankScreenController, EasesToTheShownSizeAndBack) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    RectTransform* mask = MakeRect(&canvas->gameObject(), "Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0});
    auto* blank = canvas->gameObject().AddComponent<BlankScreenController>();
    blank->_MaskObj = mask;
    blank->_ShowScale = {1000, 2000};
    // The mask grows without any show call; at 0.5 s of 1 s the easing is at half, 500 of 1000.
    w.RunFrames(2, 0.25f);  // halfway through the default second
    EXPECT_NEAR(mask->Size().x, 500, 1);
    // Brings the total to 1.25 s, so the size must stop at its target and not overshoot.
    w.RunFrames(3, 0.25f);
    EXPECT_EQ(mask->Size().x, 1000);
    blank->Hide();
    w.RunFrames(5, 0.25f);
    EXPECT_EQ(mask->Size().y, 0);
}

// The view is 2 * s high and as wide as the screen's aspect makes it: s = 9.6 on 1080x1920 gives
// 10.8 x 19.2. In the first case the ratios are 10.8 / 5.4 = 2 and 19.2 / 38.4 = 0.5, so 2 wins.
// At 1440x1920 the view is 14.4 wide, and 14.4 / 10.8 = 4/3.
TEST(FitScreenBackGround, CoversTheViewWithTheLargerRatio) {
    struct Case { float w, h; float s; Vec2 screen; float factor; };
    const Case cases[] = {
        {5.4f, 38.4f, 9.6f, {1080, 1920}, 2.0f},   // twice as tall, half as wide: the width decides
        {10.8f, 19.2f, 9.6f, {1080, 1920}, 1.0f},  // exactly the view
        {21.6f, 19.2f, 9.6f, {1080, 1920}, 1.0f},  // wider, exactly as tall: kept
        {10.8f, 9.6f, 9.6f, {1080, 1920}, 2.0f},   // too short
        {10.8f, 19.2f, 9.6f, {1440, 1920}, 4.0f / 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FitScreenBackGround::FitFactor(c.w, c.h, c.s, c.screen), c.factor, 1e-4) << c.w << "x" << c.h;
}

// The switch depends on width / height, not on pixels: 0.5625 (1080x1920 and 540x960) still gives
// 0, while 0.6 (1080x1800) already gives 1.
TEST(AdjustCanvas, MatchesWidthOnTallScreensAndHeightOnWiderOnes) {
    using Quill::Whiskerdom::Utils::AdjustCanvas;
    EXPECT_EQ(AdjustCanvas::MatchFor({1080, 1920}), 0.0f);
    EXPECT_EQ(AdjustCanvas::MatchFor({1080, 1800}), 1.0f);
    EXPECT_EQ(AdjustCanvas::MatchFor({1080, 2340}), 0.0f);
    EXPECT_EQ(AdjustCanvas::MatchFor({540, 960}), 0.0f);
    EXPECT_EQ(AdjustCanvas::MatchFor({768, 1024}), 1.0f);
}

// One press per frame across the whole interface.
TEST(ButtonListener, SecondButtonInTheSameFrameIsIgnored) {
    using Quill::Whiskerdom::Utils::GameUtilities;
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto* a = MakeImage(&canvas->gameObject(), "A", {-200, 0}, {100, 100})->gameObject().AddComponent<Button>();
    auto* b = MakeImage(&canvas->gameObject(), "B", {200, 0}, {100, 100})->gameObject().AddComponent<Button>();
    int ra = 0, rb = 0;
    GameUtilities::AddListener(a, [&] { ra++; });
    GameUtilities::AddListener(b, [&] { rb++; });
    GameUtilities::AddListener(b, [&] { rb += 10; });  // replaces the first listener
    w.RunFrames(1);
    a->Click();
    b->Click();
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 0);
    // A new frame lets the next press through.
    w.RunFrames(1);
    b->Click();
    // 10 rather than 11 shows the first listener is gone; 20 would mean the ignored click had been
    // queued.
    EXPECT_EQ(rb, 10);
}
