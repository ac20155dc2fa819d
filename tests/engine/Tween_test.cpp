/*
 * Runs tweens on a world's frame clock and checks their easing curves, exact end values, delays,
 * loops, killing and what happens when the target is destroyed. Each tween is tied to a target
 * object or component and changes it as frames run; the chained setters configure it beforehand.
 * The assertions therefore compare values after a given number of frames.
 */
#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {
World MakeWorld() {
    WorldOptions o;
    o.echoLog = false;
    return World(std::move(o));
}
}  // namespace

TEST(Tween, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop relies on Linear and InOutBounce being the first and last values of a gapless enum;
    // a curve placed after InOutBounce would not be checked.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    // InQuad squares its input, 0.5 * 0.5 = 0.25, and OutQuad is its mirror, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST(Tween, ReachesItsEndValueExactlyOnTheFrameClock) {
    World world = MakeWorld();
    GameObject* go = world.CreateObject("Box");
    go->transform().SetLocalPosition({0.1f, 0.2f, 0});
    auto& tweens = Tweens::Of(world);
    const Vec3 end{3.3f, -1.7f, 0};
    int completes = 0;
    tweens.Move(go->transform(), end, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ++completes; });
    world.Frame(1.0f / 70);  // the frame it begins in reads the start and does not advance
    EXPECT_EQ(go->transform().Position(), (Vec3{0.1f, 0.2f, 0}));
    int frames = 1;
    // The cap of 100 frames turns a tween that never completes into a failure instead of a hang.
    while (completes == 0 && frames < 100) { world.Frame(1.0f / 70); ++frames; }
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(frames, 22);  // 0.3 s = 21 frames of 1/70 s after the first
    EXPECT_EQ(go->transform().Position(), end);  // exactly, not nearly
    world.RunFrames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Time scale applies unless the tween is unscaled.
    auto* sr = go->AddComponent<SpriteRenderer>();
    world.GetTime().SetTimeScale(0);
    tweens.Fade(*sr, 0.0f, 0.2f).SetEase(Ease::Linear);
    tweens.Scale(go->transform(), 2.0f, 0.2f).SetUnscaled();
    // At time scale 0 the fade gets no time and alpha stays 1, while the unscaled tween runs to
    // its end. The fade is held, not dropped, and finishes once the scale is back at 1.
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(sr->color.a, 1.0f);
    EXPECT_EQ(go->transform().LocalScale(), (Vec3{2, 2, 2}));
    world.GetTime().SetTimeScale(1);
    world.RunFrames(20);
    EXPECT_EQ(sr->color.a, 0.0f);
}

TEST(Tween, StopsWhenItsTargetIsDestroyed) {
    World world = MakeWorld();
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    auto* sr = child->AddComponent<SpriteRenderer>();
    auto& tweens = Tweens::Of(world);
    bool completed = false;
    tweens.MoveLocal(child->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    tweens.Fade(*sr, 0, 1.0f);
    // A tween on another object survives.
    GameObject* other = world.CreateObject("Other");
    tweens.Scale(other->transform(), 3.0f, 0.5f);
    world.RunFrames(10);
    EXPECT_TRUE(tweens.IsTweening(child));
    EXPECT_TRUE(tweens.IsTweening(sr));
    world.Destroy(parent);  // the child goes with it, and so do its tweens
    world.RunFrames(1);
    EXPECT_FALSE(tweens.IsTweening(child));
    EXPECT_FALSE(tweens.IsTweening(sr));
    // The one left is the scale on Other. Losing a target ends a tween without completing it, so
    // OnComplete must not run.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    world.RunFrames(80);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other->transform().LocalScale(), (Vec3{3, 3, 3}));
}

TEST(Tween, DelayLoopsAndKill) {
    World world = MakeWorld();
    GameObject* go = world.CreateObject("Box");
    auto& tweens = Tweens::Of(world);
    float v = 0;
    auto& t = tweens.Float(go, [&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetEase(Ease::Linear).SetDelay(0.5f);
    Tween::Id id = t.GetId();
    world.RunFrames(30);  // inside the delay
    EXPECT_EQ(v, 0);
    world.RunFrames(20);
    EXPECT_EQ(v, 10);

    // Yoyo twice: forward then back, ending on the start value.
    v = 1;
    int done = 0;
    // Two yoyo passes run 1 to 4 and back to 1; OnComplete comes once at the end of both, not
    // after each pass.
    tweens.Float(go, [&] { return v; }, [&](float x) { v = x; }, 4, 0.1f).SetLoops(2, true).OnComplete([&] { ++done; });
    world.RunFrames(9);
    EXPECT_GT(v, 1);
    world.RunFrames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(v, 1);

    // Kill with complete jumps to the end and runs OnComplete; a plain kill does not.
    v = 0;
    int completes = 0;
    tweens.Float(go, [&] { return v; }, [&](float x) { v = x; }, 7, 5.0f).OnComplete([&] { ++completes; });
    world.RunFrames(3);
    // The return value counts the tweens killed; 1 shows that the earlier ones on this object are
    // already gone.
    EXPECT_EQ(tweens.Kill(go, true), 1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(completes, 1);
    tweens.Float(go, [&] { return v; }, [&](float x) { v = x; }, 0, 5.0f).OnComplete([&] { ++completes; });
    world.RunFrames(3);
    tweens.Kill(go);
    float frozen = v;
    world.RunFrames(10);
    EXPECT_EQ(v, frozen);
    EXPECT_EQ(completes, 1);
    tweens.Kill(id);  // an id of a finished tween is harmless
}

TEST(Tween, UISizePositionAndFadeEndExactlyAndDieWithTheirObject) {
    World world = MakeWorld();
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    GameObject* panel = world.CreateObject("Panel", canvas);
    auto* rt = panel->AddComponent<RectTransform>();
    auto* img = panel->AddComponent<Image>();
    auto& tweens = Tweens::Of(world);
    tweens.Size(*rt, {333.3f, 77.7f}, 0.25f).SetEase(Ease::OutBack);
    tweens.AnchorPos(*rt, {-12.5f, 40.25f}, 0.25f);
    tweens.Fade(*img, 0.35f, 0.25f);
    world.RunFrames(30);
    // Exact comparison of values such as 333.3 holds only if the last step assigns the end value
    // itself; start plus difference could round to a neighbouring float.
    EXPECT_EQ(rt->Size(), (Vec2{333.3f, 77.7f}));
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-12.5f, 40.25f}));
    EXPECT_EQ(img->color.a, 0.35f);

    tweens.Fade(*img, 1.0f, 1.0f);
    tweens.Size(*rt, {10, 10}, 1.0f);
    // Five frames leave both one-second tweens under way, so the count of 0 below comes from
    // destroying the panel, not from finishing.
    world.RunFrames(5);
    world.Destroy(panel);
    world.RunFrames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
