/*
 * Checks the UI helpers of GameUtilities on small worlds built in code: button listeners, label
 * sizing and scrolling a list to its top. Two of the three depend on frames. A handled press
 * blocks every other button until the next frame clears the flag, and the scroll routine needs two
 * frames to finish, so the tests step the world by hand and check before and after each step.
 */
#include <gtest/gtest.h>

#include "core/GameUtilities.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIKit.h"

using namespace Engine;
using namespace UIKit;
using Quill::Whiskerdom::Utils::GameUtilities;

namespace {

// An empty component, needed only because a routine is started on a component.
struct Host : Component {
    WK_COMPONENT(Host)
};

}  // namespace

TEST(GameUtilitiesUI, OnePressPerFrameAcrossAllButtonsAndListenersAreReplaced) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto* a = MakeImage(&canvas->gameObject(), "A", {0, 0}, {100, 100})->gameObject().AddComponent<Button>();
    auto* b = MakeImage(&canvas->gameObject(), "B", {0, 200}, {100, 100})->gameObject().AddComponent<Button>();
    int first = 0, second = 0, other = 0;
    GameUtilities::AddListener(a, [&] { ++first; }, "a");
    GameUtilities::AddListener(a, [&] { ++second; }, "a");  // replaces the first
    GameUtilities::AddListener(b, [&] { ++other; }, "b");
    // The null action also replaces the listener before it, and the next call puts a working one
    // back, so a single press below must count exactly once.
    GameUtilities::AddListener(b, nullptr, "b");            // a missing action is fine
    GameUtilities::AddListener(b, [&] { ++other; }, "b");

    // The first press takes the frame. The press on b and the second press on a are dropped, not
    // queued: second stays at 1 and other at 0.
    a->onClick.Invoke();
    b->onClick.Invoke();  // same frame: ignored
    a->onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(GameUtilities::buttonHandled());
    // A new frame clears the flag, so b answers again.
    w.Frame(1.0f / 70);
    EXPECT_FALSE(GameUtilities::buttonHandled());
    b->onClick.Invoke();
    EXPECT_EQ(other, 1);
}

TEST(GameUtilitiesUI, SetTextSizesOnlyLabelsThatOverflowBothWays) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto make = [&](const char* name, HorizontalWrap h, VerticalWrap v) {
        // Starts at 50 by 40, so a label that was resized is easy to tell from one left alone.
        RectTransform* rt = MakeRect(&canvas->gameObject(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40});
        Text* t = rt->gameObject().AddComponent<Text>();
        t->SetHorizontalOverflow(h);
        t->SetVerticalOverflow(v);
        return t;
    };
    Text* free = make("Free", HorizontalWrap::Overflow, VerticalWrap::Overflow);
    Text* wraps = make("Wraps", HorizontalWrap::Wrap, VerticalWrap::Overflow);
    const std::string gold = "1.235b";
    GameUtilities::SetText(free, gold);
    GameUtilities::SetText(wraps, gold);
    // Measured with the world's own text measurer, so the check does not depend on the width of a
    // certain font.
    const float expected = TextMetrics::Of(w).Measurer().Width(gold, free->FontSize(), false);
    EXPECT_EQ(free->GetText(), gold);
    EXPECT_FLOAT_EQ(free->GetComponent<RectTransform>()->Size().x, expected);
    // Only the width follows the text; the height stays at 40.
    EXPECT_FLOAT_EQ(free->GetComponent<RectTransform>()->Size().y, 40);
    EXPECT_EQ(wraps->GetText(), gold);
    EXPECT_FLOAT_EQ(wraps->GetComponent<RectTransform>()->Size().x, 50);
}

TEST(GameUtilitiesUI, ScrollToTopWaitsTwoEndsOfFrame) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    Image* view = MakeImage(&canvas->gameObject(), "View", {0, 0}, {600, 400});
    RectTransform* content = MakeRect(&view->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    content->gameObject().AddComponent<VerticalLayoutGroup>();
    content->gameObject().AddComponent<ContentSizeFitter>();
    // Ten rows of 100 are taller than the view of 400, so there is something to scroll.
    for (int i = 0; i < 10; ++i) MakeImage(&content->gameObject(), "Row" + std::to_string(i), {}, {600, 100});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    // The layout has to run once before the scroll position is set, since the content starts with
    // no height and gets it from its rows.
    w.Frame(1.0f / 70);
    // 0 is the bottom of the list and 1 the top, so the list starts as far from the goal as it
    // can.
    scroll->SetVerticalNormalizedPosition(0.0f);
    ASSERT_LT(scroll->VerticalNormalizedPosition(), 0.01f);

    auto* host = w.CreateObject("host")->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(GameUtilities::ScrollToTop(scroll));
    EXPECT_TRUE(h.IsRunning());
    // The first end of frame passes without moving the list; the routine moves it and finishes in
    // the second.
    w.Frame(1.0f / 70);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.01f) << "not before the second end of frame";
    w.Frame(1.0f / 70);
    EXPECT_TRUE(h.IsDone());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);
}
