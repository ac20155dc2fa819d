/*
 * Plays the demo scene from outside: loads it by name, sends pointer input, and runs frames until
 * the cat's animation, the counter's text and the heart particles show the result.
 */
#include <gtest/gtest.h>

#include "engine/DemoScene.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

using namespace Engine;

TEST(DemoScene, TappingTheButtonMakesTheCatJumpAndCounts) {
    WorldOptions o;
    o.echoLog = false;
    World world(std::move(o));
    RegisterDemoScene(world);
    world.LoadSceneNow("EngineDemo");
    world.RunFrames(5);
    auto* cat = world.Find("Cat")->GetComponent<SkeletonAnimation>();
    auto* counter = world.Find("Counter")->GetComponent<TextRenderer>();
    auto* hearts = world.Find("Hearts")->GetComponent<ParticleEmitter>();
    ASSERT_EQ(cat->GetAnimationState()->GetCurrent(0)->Name(), "Idle");

    // The button sits at world (0, -6.6): on a 1080×1920 screen that is (540, 300).
    auto tap = [&](Vec2 at) {
        // Press and release each get a frame of their own, so the world sees the pointer down
        // before it goes up.
        world.GetInput().PressPointer(at);
        world.Frame(1.0f / 70);
        world.GetInput().ReleasePointer(at);
        world.Frame(1.0f / 70);
    };
    tap({540, 1500});  // the sky: nothing
    EXPECT_EQ(cat->GetAnimationState()->GetCurrent(0)->Name(), "Idle");
    tap({540, 300});
    EXPECT_EQ(cat->GetAnimationState()->GetCurrent(0)->Name(), "Jump");
    EXPECT_EQ(counter->text, "1 happy purr");
    EXPECT_TRUE(world.RunUntil(70, [&] { return !hearts->Particles().empty(); }));  // the landing event
    // The jump has to fall back to Idle before the second tap, so that tap starts from the same
    // state as the first.
    EXPECT_TRUE(world.RunUntil(70, [&] { return cat->GetAnimationState()->GetCurrent(0)->Name() == "Idle"; }));
    tap({540, 300});
    EXPECT_EQ(counter->text, "2 happy purrs");
}
