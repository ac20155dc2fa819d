/*
 * Checks three engine parts through a small World: the camera's mapping between pixels and world
 * units, point queries against 2D colliders, and a particle emitter's play, stop and burst cycle.
 * MakeWorld gives each test its own World with log echo off, so no objects pass between tests.
 * Expected values are worked out by hand from positions, scales and rates.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/ParticleEmitter.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"

using namespace Engine;

namespace {
World MakeWorld() {
    WorldOptions o;
    o.echoLog = false;
    o.contentDir = WK_TEST_FIXTURES_DIR "/render";
    return World(std::move(o));
}
}  // namespace

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    World world = MakeWorld();
    GameObject* go = world.CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetLocalPosition({2, -3, -10});
    auto* cam = go->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(world), cam);
    const Vec2 screen{540, 960};
    struct Case { Vec2 screen; Vec2 world; };
    const Case cases[] = {
        {{270, 480}, {2, -3}},               // centre
        {{0, 0}, {2 - 5.4f, -3 - 9.6f}},     // bottom-left corner
        {{540, 960}, {2 + 5.4f, -3 + 9.6f}},  // top-right
        {{405, 720}, {2 + 2.7f, -3 + 4.8f}},
    };
    // A 960-pixel-high screen shows 19.2 units, so one unit is 50 pixels. (405, 720) lies (135,
    // 240) pixels from the centre, which is (2.7, 4.8) units from the camera at (2, -3).
    for (const Case& c : cases) {
        Vec2 w = cam->ScreenToWorldPoint(c.screen, screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        Vec2 back = cam->WorldToScreenPoint(w, screen);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(1920), 100);
}

TEST(Physics2D, PointRayCastReturnsEveryHitWithItsTag) {
    World world = MakeWorld();
    GameObject* coin = world.CreateObject("Coin");
    coin->SetTag("Coin");
    coin->transform().SetLocalPosition({1, 1, 0});
    coin->AddComponent<CircleCollider2D>()->radius = 0.5f;
    GameObject* box = world.CreateObject("Box");
    box->SetTag("AddBox");
    box->transform().SetLocalPosition({1.2f, 1, -1});  // nearer the camera
    box->transform().SetLocalRotation(45);
    box->AddComponent<BoxCollider2D>()->size = {1, 1};
    GameObject* hidden = world.CreateObject("Hidden");
    hidden->AddComponent<BoxCollider2D>()->size = {10, 10};
    hidden->SetActive(false);
    GameObject* scaled = world.CreateObject("Scaled");
    scaled->transform().SetLocalScale({3, 1, 1});
    auto* sc = scaled->AddComponent<CircleCollider2D>();
    sc->offset = {2, 0};  // local: the centre sits at x = 6 in the world

    auto hits = Physics2D::RaycastAll(world, {1, 1});
    // The box comes first because its z of -1 is nearer the camera, though it was created after
    // the coin. Hidden also covers the point but is inactive, so it is left out.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].tag, "AddBox");
    EXPECT_EQ(hits[1].tag, "Coin");
    EXPECT_EQ(hits[1].gameObject, coin);
    // The rotated box reaches its corner along the diagonal, not its side's length.
    EXPECT_EQ(Physics2D::RaycastAll(world, {1.2f + 0.68f, 1}).size(), 1u);
    // The offset (0.6, 0.55) projects to about 0.81 on one of the box's turned axes, beyond its
    // half size of 0.5.
    EXPECT_EQ(Physics2D::RaycastAll(world, {1.2f + 0.6f, 1.55f}).size(), 0u);
    EXPECT_EQ(Physics2D::RaycastAll(world, {6 + 1.4f, 0}).size(), 1u);  // radius 0.5 × larger scale 3
    EXPECT_EQ(Physics2D::RaycastAll(world, {6 + 1.6f, 0}).size(), 0u);
    hidden->SetActive(true);
    EXPECT_EQ(Physics2D::RaycastAll(world, {1, 1}).size(), 3u);
}

TEST(ParticleEmitter, PlaysStopsAndBurstsOnTheLooksStream) {
    World world = MakeWorld();
    GameObject* go = world.CreateObject("Fx");
    auto* fx = go->AddComponent<ParticleEmitter>();
    fx->sprite = "Sprites/Square";
    fx->rate = 70;
    fx->duration = 0.5f;
    fx->lifetimeMin = fx->lifetimeMax = 10;
    // Draws from a temporary Rng built from the stream, so the peek does not advance it and the
    // same draw can be compared later.
    uint32_t simBefore = Rng(world.GetRandom().Sim()).NextU32();
    fx->Play();
    world.RunFrames(70);
    EXPECT_FALSE(fx->IsPlaying());              // one cycle, not looping
    EXPECT_NEAR(fx->Particles().size(), 35, 1);  // 70 per second for 0.5 s
    EXPECT_EQ(Rng(world.GetRandom().Sim()).NextU32(), simBefore);  // the game's stream is untouched
    fx->Burst(5);
    EXPECT_NEAR(fx->Particles().size(), 40, 1);
    fx->Stop(true);
    EXPECT_TRUE(fx->Particles().empty());
    fx->loop = true;
    fx->lifetimeMin = fx->lifetimeMax = 0.2f;
    fx->Play();
    world.RunFrames(140);
    EXPECT_TRUE(fx->IsPlaying());
    // 70 per second, each living 0.2 s, leaves about 14 alive at once.
    EXPECT_LE(fx->Particles().size(), 16u);  // old ones died
    fx->Stop();
    // Stop without true leaves live particles in place, so they need time to run out their 0.2 s.
    world.RunFrames(30);
    EXPECT_FALSE(fx->IsAlive());
}
