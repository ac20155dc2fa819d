/*
 * Draws small worlds offscreen and checks the outcome by single pixels, and checks that broken art
 * and fonts are reported by file name. RenderScene builds a world with a white background, gives
 * it an SDL backend and keeps a plain pointer for reading the picture back. Tests change objects,
 * run a frame so the change gets drawn, and then read pixels. The packed values go through Split
 * to loose colour checks, where white stands for nothing drawn.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/Camera.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/TextCache.h"
#include "support/RunCommand.h"

using namespace Engine;

namespace {

struct Rgba {
    int r, g, b, a;
};
// Pixels are packed with red in the top byte and alpha in the lowest: 0xff000080 gives red 255,
// green 0, blue 0, alpha 128.
Rgba Split(uint32_t p) { return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)}; }

// 200×200 px showing world [-1, 1]²: world (x, y) is pixel (100 + 100x, 100 − 100y).
struct RenderScene {
    World world;
    Platform::SdlBackend* backend = nullptr;
    Camera* camera = nullptr;
    RenderScene() : world(Options()) {
        // The raw pointer is taken before the move, because the local owner is empty afterwards.
        // The world then owns the backend, so the pointer is good only while the world lives.
        auto b = Platform::SdlBackend::CreateOffscreen(world, 200, 200);
        backend = b.get();
        world.SetBackend(std::move(b));
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // Half the height of the view in world units: 2 units over 200 px gives the 100 px per
        // unit that At() assumes.
        camera->orthographicSize = 1;
        camera->backgroundColor = {1, 1, 1, 1};
    }
    // Static, so it can run before the world exists, and a test that needs another picture size
    // can use it without a scene.
    static WorldOptions Options() {
        WorldOptions o;
        o.contentDir = WK_TEST_FIXTURES_DIR "/render";
        o.echoLog = false;
        return o;
    }
    SpriteRenderer* Sprite(const char* path, Vec2 at, const char* layer, int order) {
        auto* sr = world.CreateObject(path)->AddComponent<SpriteRenderer>();
        sr->sprite = path;
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
        sr->transform().SetLocalPosition(at);
        return sr;
    }
    // Rows count downwards, hence the minus: (0.3, 0.3) reads pixel (130, 70). World x = 1 or y =
    // -1 would land on 200, one past the last column or row.
    Rgba At(float wx, float wy) { return Split(backend->PixelAt(int(100 + 100 * wx), int(100 - 100 * wy))); }
};

// The margins leave room for rounding in the blend, but a half-covered edge pixel fails all three
// checks.
bool IsRed(Rgba p) { return p.r > 240 && p.g < 15 && p.b < 15; }
bool IsBlue(Rgba p) { return p.b > 240 && p.r < 15 && p.g < 15; }
bool IsWhite(Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; }

}  // namespace

TEST(SdlRender, HigherSortingOrderAndLaterLayerCoverLower) {
    RenderScene s;
    RenderSettings::Of(s.world).SetSortingLayers({"Default", "Back", "Front"});
    // The red square is one unit wide, so it reaches from -0.7 to 0.3: x = -0.5 shows red alone,
    // while at x = 0 the two compete.
    SpriteRenderer* red = s.Sprite("Sprites/Square", {-0.2f, 0}, "Back", 5);
    SpriteRenderer* blue = s.Sprite("Sprites/Blue", {0.2f, 0}, "Back", 6);
    s.world.RunFrames(1);
    EXPECT_TRUE(IsRed(s.At(-0.5f, 0)));
    EXPECT_TRUE(IsBlue(s.At(0, 0)));  // the overlap: higher order on top
    EXPECT_TRUE(IsBlue(s.At(0.5f, 0)));
    EXPECT_TRUE(IsWhite(s.At(0, 0.8f)));

    blue->sortingOrder = 4;
    s.world.RunFrames(1);
    EXPECT_TRUE(IsRed(s.At(0, 0)));

    blue->sortingLayer = "Front";  // a later layer wins whatever the order
    blue->sortingOrder = -100;
    s.world.RunFrames(1);
    EXPECT_TRUE(IsBlue(s.At(0, 0)));

    red->gameObject().SetActive(false);
    s.world.RunFrames(1);
    EXPECT_TRUE(IsWhite(s.At(-0.5f, 0)));
}

TEST(SdlRender, PivotFlipAlphaAndNineSlice) {
    RenderScene s;
    // Pivot at the bottom-left corner: the sprite lies up and right of its position.
    SpriteRenderer* half = s.Sprite("Sprites/HalfAlpha", {-0.9f, -0.9f}, "Default", 0);
    s.world.RunFrames(1);
    Rgba p = s.At(-0.5f, -0.5f);
    EXPECT_NEAR(p.g, 255, 3);  // white under half-transparent green: straight alpha, no dark fringe
    // Half of the white's red shows through and the green adds none, so 255 falls to about 128.
    EXPECT_NEAR(p.r, 128, 6);
    EXPECT_TRUE(IsWhite(s.At(-0.95f, -0.5f)));
    half->flipX = true;  // mirrored about the pivot: now left of it
    s.world.RunFrames(1);
    EXPECT_TRUE(IsWhite(s.At(-0.5f, -0.5f)));

    // A 40 px panel stretched to 1.6 × 0.8 units keeps 0.1-unit black borders.
    SpriteRenderer* panel = s.Sprite("Sprites/Panel", {0.1f, 0.4f}, "Default", 1);
    panel->size = {1.6f, 0.8f};
    panel->color = {1, 1, 1, 1};
    s.world.RunFrames(1);
    // The panel's left edge is at 0.1 - 0.8 = -0.7 and its border ends at -0.6. This sample, at
    // -0.65, is mid-border; the one at -0.55 is just past it.
    Rgba edge = s.At(0.1f - 0.8f + 0.05f, 0.4f);
    Rgba centre = s.At(0.1f, 0.4f);
    Rgba inside = s.At(0.1f - 0.8f + 0.15f, 0.4f);
    EXPECT_LT(edge.r, 20);
    EXPECT_GT(centre.r, 235);
    EXPECT_GT(inside.r, 235);  // just inside the border is already the stretched centre
}

TEST(SdlRender, TextUsesItsColourAndSkeletonsDrawTheirPose) {
    RenderScene s;
    auto* text = s.world.CreateObject("Label")->AddComponent<TextRenderer>();
    text->text = "HHHH";
    text->fontSize = 60;
    text->color = {0, 0.6f, 0, 1};
    text->transform().SetLocalPosition({0, -0.5f});
    GameObject* stick = s.world.CreateObject("Stick");
    auto* sk = stick->AddComponent<SkeletonAnimation>();
    sk->skeleton = "Skeletons/Stick";
    sk->Initialize();
    s.world.RunFrames(1);
    // Some pixel of the text row has its colour, none another hue.
    int green = 0, other = 0;
    for (int x = 40; x < 160; ++x)
        for (int y = 125; y < 175; ++y) {
            Rgba p = Split(s.backend->PixelAt(x, y));
            // The text's green is 0.6 × 255 = 153. Smoothed glyph edges mix it with white, which
            // keeps red and blue equal and green at least as high, so the check below lets those
            // through.
            if (p.g > 140 && p.g < 165 && p.r < 10 && p.b < 10) ++green;
            else if (!IsWhite(p) && !(p.r == p.b && p.g >= p.r)) ++other;
        }
    EXPECT_GT(green, 30);
    EXPECT_EQ(other, 0);
    // Setup pose: the arm points up, its hand at (0.5, 0.5).
    EXPECT_TRUE(IsBlue(s.At(0.5f, 0.5f)));
    // Not looped, so running past the end leaves the last pose standing to be sampled.
    sk->SetAnimation("Raise", false);
    s.world.RunFrames(80);  // held at the end: the arm lies flat, the hand at (1, 0)
    EXPECT_TRUE(IsWhite(s.At(0.5f, 0.5f)));
    // Sampled a little inside the hand's position, as x = 1 is already outside the picture.
    EXPECT_TRUE(IsBlue(s.At(0.95f, 0)));
    sk->rotationY = 180;  // turned round: mirrored to the left
    s.world.RunFrames(1);
    EXPECT_TRUE(IsBlue(s.At(-0.95f, 0)));
}

TEST(SdlRender, RasterisesAgainWhenTheScaleChanges) {
    RenderScene s;
    s.Sprite("Sprites/Square", {0, 0}, "Default", 0);
    s.world.RunFrames(1);
    EXPECT_EQ(s.backend->CachedSprites(), 1u);
    EXPECT_TRUE(IsRed(s.At(0.45f, 0)));
    s.camera->orthographicSize = 2;  // zoomed out: 50 px per unit
    s.world.RunFrames(1);
    // Still one: the raster for the new scale takes the old one's place instead of piling up
    // beside it.
    EXPECT_EQ(s.backend->CachedSprites(), 1u);
    // At() holds only for 100 px per unit, so pixels are given directly. At 50 px per unit the
    // square's edge falls at 100 + 25 = 125; 124 is inside and 127 is clear of any smoothed edge.
    EXPECT_TRUE(IsRed(Split(s.backend->PixelAt(100 + 24, 100))));
    EXPECT_TRUE(IsWhite(Split(s.backend->PixelAt(100 + 27, 100))));
}

TEST(SdlRender, BrokenArtFailsNamingTheFile) {
    RenderScene s;
    s.Sprite("Sprites/Broken", {0, 0}, "Default", 0);
    try {
        s.world.RunFrames(1);
        FAIL() << "drew a broken SVG";
    } catch (const ContentError& e) {
        // The sprite was named without an extension, so the message must carry the path of the
        // file itself.
        EXPECT_NE(std::string(e.what()).find("Sprites/Broken.svg"), std::string::npos) << e.what();
    }
}

TEST(SdlRender, WritesAPortraitPng) {
    World world(RenderScene::Options());
    auto b = Platform::SdlBackend::CreateOffscreen(world, 54, 96);
    auto* raw = b.get();
    world.SetBackend(std::move(b));
    world.RunFrames(1);
    auto file = (TestSupport::FreshTempDir("render") / "shot.png").string();
    std::string err;
    ASSERT_TRUE(raw->SavePng(file, err)) << err;
    EXPECT_GT(std::filesystem::file_size(file), 60u);
    std::filesystem::remove(file);
}

TEST(SdlRender, PartsScaledToNothingDrawNothingAndNeverFail) {
    RenderScene s;
    SpriteRenderer* sr = s.Sprite("Sprites/Square", {0, 0}, "Default", 0);
    // On a 100 px square these give no area, slivers a fraction of a pixel wide, a dot of 0.4 px,
    // and a mirrored strip 1 px wide and 200 px long. Turned by 30 degrees, that strip passes
    // about 41 px from the sampled point.
    for (Vec3 scale : {Vec3{0, 0, 1}, Vec3{0.001f, 1, 1}, Vec3{1e-4f, 1e-4f, 1}, Vec3{0.004f, 0.004f, 1}, Vec3{-0.01f, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << scale.x << " " << scale.y);
        sr->transform().SetLocalScale(scale);
        sr->transform().SetLocalRotation(30);
        EXPECT_NO_THROW(s.world.RunFrames(1));
        EXPECT_TRUE(IsWhite(s.At(0.3f, 0.3f)));
    }
    sr->transform().SetLocalScale({1, 1, 1});  // and back to full size, rotated
    s.world.RunFrames(1);
    // The turn set in the loop still holds. It takes the corner (0.5, 0.5) to about (0.183,
    // 0.683), and the sample lies some 4 px inside both edges that meet there.
    EXPECT_TRUE(IsRed(s.At(0.168f, 0.628f)));  // the corner turned up past the unrotated edge
}

TEST(SdlRender, FontsAreFoundAndABrokenFontFileIsNamed) {
    Platform::FontFiles found = Platform::FontFiles::Find();
    EXPECT_FALSE(found.regular.empty());
    EXPECT_TRUE(std::filesystem::exists(found.regular)) << found.regular;
    auto bad = TestSupport::FreshTempDir("font") / "not_a_font.ttf";
    { std::ofstream(bad) << "this is not a font"; }
    try {
        // Both entries name the bad file, so whichever is opened first, the error has the same
        // path to report.
        Platform::TextCache texts({bad.string(), bad.string()});
        // Unlike FAIL(), this does not return from the test, so the file is still removed below.
        ADD_FAILURE() << "opened a broken font";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
    std::filesystem::remove(bad);
}
