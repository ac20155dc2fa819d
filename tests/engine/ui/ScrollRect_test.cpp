#include <gtest/gtest.h>

#include "UIKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace UIKit;

namespace {

constexpr float kDt = 1.0f / 70;

// A 600×400 view in the middle of the screen over ten 100-tall rows, 10 apart:
// the content is 1090 tall, so it can move 690 down from the top.
struct ScrollFixture : ::testing::Test {
    World w{Quiet()};
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    Button* firstRow = nullptr;
    int rowClicks = 0;

    void SetUp() override {
        canvas = MakeCanvas(w);
        Image* view = MakeImage(&canvas->gameObject(), "View", {0, 0}, {600, 400});
        view->gameObject().AddComponent<RectMask>();
        content = MakeRect(&view->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        content->gameObject().AddComponent<VerticalLayoutGroup>()->SetSpacing(10);
        content->gameObject().AddComponent<ContentSizeFitter>();
        for (int i = 0; i < 10; ++i) {
            Image* row = MakeImage(&content->gameObject(), "Row" + std::to_string(i), {}, {600, 100});
            auto* b = row->gameObject().AddComponent<Button>();
            if (i == 0) firstRow = b;
        }
        firstRow->onClick.AddListener([this] { ++rowClicks; });
        auto* track = MakeRect(&canvas->gameObject(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 0}, {20, 400});
        auto* handle = MakeRect(&track->gameObject(), "Handle", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        track->gameObject().AddComponent<Image>();
        handle->gameObject().AddComponent<Image>();
        bar = track->gameObject().AddComponent<Scrollbar>();
        bar->handleRect = handle;
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->verticalScrollbar = bar;
        w.Frame(kDt);
    }

    float Y() { return content->AnchoredPosition().y; }

    // Press at from, move in equal steps (one per frame) to to, then release.
    void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        Input& in = w.GetInput();
        in.PressPointer(from);
        w.Frame(kDt);
        for (int i = 1; i <= steps; ++i) {
            in.MovePointer(from + (to - from) * (float(i) / steps));
            w.Frame(kDt);
        }
        if (release) {
            in.ReleasePointer(to);
            w.Frame(kDt);
        }
    }
};

}  // namespace

TEST_F(ScrollFixture, ClampedDragStaysInsideTheContent) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    EXPECT_NEAR(content->Size().y, 1090, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);

    Drag({540, 900}, {540, 1200}, 6);  // finger up 300: the list shows lower rows
    EXPECT_NEAR(Y(), 300, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 300.0f / 690, 1e-4f);
    EXPECT_NEAR(bar->Value(), 1 - 300.0f / 690, 1e-4f);
    EXPECT_NEAR(bar->Size(), 400.0f / 1090, 1e-4f);

    Drag({540, 1100}, {540, 300}, 8);  // far past the top
    EXPECT_NEAR(Y(), 0, 0.01f);
    Drag({540, 800}, {540, 1150}, 4);
    Drag({540, 800}, {540, 1150}, 4);
    Drag({540, 800}, {540, 1150}, 4);
    EXPECT_NEAR(Y(), 690, 0.01f);  // and the bottom
    EXPECT_NEAR(bar->Value(), 0, 1e-4f);
}

TEST_F(ScrollFixture, DragStartedOnARowScrollsInsteadOfClicking) {
    scroll->movementType = MovementType::Clamped;
    Vec2 onRow{540, 1100};
    Tap(w, onRow);
    EXPECT_EQ(rowClicks, 1);
    Drag(onRow, {540, 1160}, 3);
    EXPECT_EQ(rowClicks, 1);
    EXPECT_GT(Y(), 50);
    EXPECT_FALSE(firstRow->IsPressed());
}

TEST_F(ScrollFixture, FlickKeepsMovingThenDecaysToRest) {
    scroll->movementType = MovementType::Clamped;
    Drag({540, 850}, {540, 930}, 4);
    float atRelease = Y();
    EXPECT_GT(scroll->velocity.y, 100);
    w.RunFrames(10, kDt);
    float moving = Y();
    EXPECT_GT(moving, atRelease + 50);
    ASSERT_TRUE(w.RunUntil(2000, [&] { return scroll->velocity.y == 0; }, kDt));
    float rest = Y();
    EXPECT_GT(rest, moving);
    EXPECT_LE(rest, 690.01f);
    w.RunFrames(20, kDt);
    EXPECT_EQ(Y(), rest);

    // A hard flick ends at the bottom edge, never beyond.
    Drag({540, 760}, {540, 1150}, 3);
    w.RunFrames(300, kDt);
    EXPECT_NEAR(Y(), 690, 0.01f);
}

TEST_F(ScrollFixture, ElasticPullSpringsBackToTheEdge) {
    scroll->movementType = MovementType::Elastic;
    Drag({540, 1100}, {540, 800}, 6, /*release=*/false);
    float pulled = Y();
    EXPECT_LT(pulled, -10);    // shows the pull
    EXPECT_GT(pulled, -300);   // but less than the finger moved
    w.GetInput().ReleasePointer({540, 800});
    w.RunFrames(70, kDt);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollFixture, WheelAndScrollbarMoveTheList) {
    scroll->movementType = MovementType::Clamped;
    w.GetInput().MovePointer({540, 960});
    w.GetInput().AddScroll(-2);  // wheel down
    w.Frame(kDt);
    EXPECT_NEAR(Y(), 2 * scroll->scrollSensitivity, 0.01f);
    w.GetInput().AddScroll(5);   // up, past the top
    w.Frame(kDt);
    EXPECT_NEAR(Y(), 0, 0.01f);

    bar->SetValue(0);
    EXPECT_NEAR(Y(), 690, 0.01f);
    bar->SetValue(1);  // how screens reset a list to its top
    EXPECT_NEAR(Y(), 0, 0.01f);

    // Dragging the handle: the bar is 400 tall and the handle about 147 of it.
    Vec2 handle = Centre(*bar->handleRect);
    Drag(handle, handle - Vec2{0, 100}, 4);
    EXPECT_NEAR(bar->Value(), 1 - 100 / (400 - 400 * bar->Size()), 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), bar->Value(), 0.01f);
}

// A list at rest wakes when what it shows changes under it: scrolled to its
// end, half its rows go and the content moves back inside the view, and the
// bar grows to show the shorter list.
TEST_F(ScrollFixture, AListAtRestComesBackInsideWhenItsRowsGo) {
    scroll->movementType = MovementType::Elastic;
    bar->SetValue(0);
    w.RunFrames(20, kDt);
    ASSERT_NEAR(Y(), 690, 0.01f);
    const float handleBefore = bar->Size();
    for (int i = 5; i < 10; ++i) content->gameObject().Child(static_cast<size_t>(i))->SetActive(false);
    w.RunFrames(140, kDt);
    // Five rows are 540 tall: 140 more than the view.
    EXPECT_NEAR(Y(), 140, 0.5f);
    EXPECT_GT(bar->Size(), handleBefore);
}
