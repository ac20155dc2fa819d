/*
 * Paints small UI scenes into an offscreen window and reads pixels back to check order, filling,
 * text colours, masks and slicing. UIScene owns the world and builds canvases and rectangles whose
 * units match window pixels, so expected edges can be worked out by hand. A test sets up its
 * objects, runs a frame and then samples; a change made after that shows only once another frame
 * has run. Colours are compared with a tolerance, against a white background wherever nothing was
 * painted.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlBackend.h"

using namespace Engine;

namespace {

// Signed channels of 0 to 255, so that differences between two colours can go below zero without
// wrapping.
struct Rgba {
    int r, g, b, a;
};

// A 200×200 offscreen window with an overlay canvas of one canvas unit per pixel.
struct UIScene {
    World world;
    Platform::SdlBackend* backend = nullptr;
    UIScene() : world(Options()) {
        auto b = Platform::SdlBackend::CreateOffscreen(world, 200, 200);
        backend = b.get();
        world.SetBackend(std::move(b));
        GameObject* cam = world.CreateObject("Main Camera");
        // White is what the tests take as "nothing painted here".
        cam->AddComponent<Camera>()->backgroundColor = {1, 1, 1, 1};
    }
    // Static, because it is called to build the world member before the rest of the scene exists.
    static WorldOptions Options() {
        WorldOptions o;
        o.contentDir = WK_TEST_FIXTURES_DIR "/render";
        o.echoLog = false;
        return o;
    }
    Canvas* MakeCanvas(int order) {
        GameObject* g = world.CreateObject("Canvas");
        g->AddComponent<RectTransform>();
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = order;
        // The reference size equals the window's, which gives a scale of 1 and makes canvas units
        // pixels.
        g->AddComponent<CanvasScaler>()->SetReferenceResolution({200, 200});
        return c;
    }
    // A rectangle centred at pos (pixels from the window's centre, y up).
    static GameObject* Rect(GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* g = parent->world().CreateObject("Rect", parent);
        // The default anchors put the origin at the parent's centre, so {20, 0} on the 200-pixel
        // canvas is pixel (120, 100).
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return g;
    }
    static Image* MakeImage(GameObject* parent, Vec2 pos, Vec2 size, Color c, const char* sprite = "") {
        auto* img = Rect(parent, pos, size)->AddComponent<Image>();
        // The colour tints the sprite, so white shows the sprite's own colours.
        img->color = c;
        img->sprite = sprite;
        return img;
    }
    // Pixel at window coordinates with y up from the bottom, like the canvas.
    Rgba At(int x, int y) {
        // Backend rows run down from the top: y 5 from the bottom is row 194.
        uint32_t p = backend->PixelAt(x, 199 - y);
        // Red is in the top byte and alpha in the lowest, so 0xff0000ff reads as 255, 0, 0, 255.
        return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
};

// Alpha is not compared. With the default tolerance 243 still passes for 255 and 242 does not.
bool Near(Rgba p, int r, int g, int b, int tol = 12) { return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol; }

}  // namespace

TEST(UIPaint, HigherCanvasOrderCoversLowerAndOverlaysCoverTheWorld) {
    UIScene s;
    auto* world = s.world.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    world->sprite = "Sprites/Blue";
    world->sortingOrder = 1000;  // orders of world renderers never reach above an overlay
    world->transform().SetLocalScale({20, 20, 1});
    Canvas* low = s.MakeCanvas(5);
    Canvas* high = s.MakeCanvas(7);
    // The green image spans x 80..160 and the red one below spans 40..120, so x 50 belongs to red
    // alone, 150 to green alone and 100 to both. Green is made first, so the order in which the
    // images were made cannot be what puts it on top.
    UIScene::MakeImage(&high->gameObject(), {20, 0}, {80, 80}, {0, 1, 0, 1});
    UIScene::MakeImage(&low->gameObject(), {-20, 0}, {80, 80}, {1, 1, 1, 1}, "Sprites/Square");
    s.world.RunFrames(1);
    EXPECT_TRUE(Near(s.At(100 - 50, 100), 255, 0, 0));  // low canvas alone: its red sprite
    EXPECT_TRUE(Near(s.At(100, 100), 0, 255, 0));       // overlap: the higher order
    EXPECT_TRUE(Near(s.At(100 + 50, 100), 0, 255, 0));
    EXPECT_TRUE(Near(s.At(5, 5), 0, 0, 255));           // the world below
    // Raises the red canvas above the other's 7 without rebuilding anything, so the new order has
    // to be picked up by the next frame.
    low->sortingOrder = 9;
    s.world.RunFrames(1);
    EXPECT_TRUE(Near(s.At(100, 100), 255, 0, 0));
}

TEST(UIPaint, FilledImagesAreCutAtTheirFillAmount) {
    UIScene s;
    Canvas* canvas = s.MakeCanvas(0);
    struct Case { FillMethod method; int origin; float amount; std::vector<std::pair<int, int>> filled, empty; };
    // A 160×80 image centred in the window spans x 20..180 and y 60..140.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {{25, 100}, {55, 100}}, {{65, 100}, {170, 100}}},
        {FillMethod::Horizontal, 1, 0.5f, {{110, 100}, {175, 70}}, {{90, 100}, {25, 130}}},
        {FillMethod::Vertical, 0, 0.5f, {{100, 65}, {30, 95}}, {{100, 105}, {170, 135}}},
        // From the top, clockwise: a quarter is the top-right quadrant.
        {FillMethod::Radial360, 2, 0.25f, {{150, 130}, {105, 135}}, {{50, 130}, {150, 70}, {50, 70}}},
        {FillMethod::Radial360, 2, 0.75f, {{150, 70}, {50, 70}, {150, 130}}, {{50, 130}}},
    };
    // One image serves every case, so each new method, origin and amount must replace the last
    // one's result in a single frame.
    Image* img = UIScene::MakeImage(&canvas->gameObject(), {0, 0}, {160, 80}, {1, 1, 1, 1}, "Sprites/Square");
    img->type = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        s.world.RunFrames(1);
        for (auto [x, y] : c.filled) EXPECT_TRUE(Near(s.At(x, y), 255, 0, 0)) << x << "," << y;
        for (auto [x, y] : c.empty) EXPECT_TRUE(Near(s.At(x, y), 255, 255, 255)) << x << "," << y;
    }
}

TEST(UIPaint, RichTextRunsKeepTheirColours) {
    UIScene s;
    Canvas* canvas = s.MakeCanvas(0);
    auto* text = UIScene::Rect(&canvas->gameObject(), {0, 0}, {200, 60})->AddComponent<Text>();
    text->SetText("<color=#00c000>MMM</color>MMM");
    text->SetFontSize(40);
    text->SetBold(true);
    // The base colour holds for the letters outside the tag; the tag overrides it for its own run.
    text->color = {0, 0, 0, 1};
    text->alignment = TextAnchor::MiddleCenter;
    s.world.RunFrames(1);
    TextLayout layout = text->Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].runs.size(), 2u);
    // Run positions count from the centre of the text's rectangle, which is at pixel 100. Both
    // halves hold the same three letters and the line is centred, so the split falls close to 100.
    float split = 100 + layout.lines[0].runs[1].baselineLeft.x;  // where the black run starts, in pixels
    int greenLeft = 0, blackLeft = 0, greenRight = 0, blackRight = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 70; y < 130; ++y) {
            Rgba p = s.At(x, y);
            // Tight limits leave the blended pixels at letter edges out of both counts.
            bool green = p.g > 150 && p.r < 40 && p.b < 40, black = p.r < 30 && p.g < 30 && p.b < 30;
            // A pixel on each side of the split is skipped, because letter edges may blend there.
            if (x < split - 1) { greenLeft += green; blackLeft += black; }
            if (x > split + 1) { greenRight += green; blackRight += black; }
        }
    // Without a lower bound the zero counts would also pass if no text had been drawn.
    EXPECT_GT(greenLeft, 60);
    EXPECT_EQ(blackLeft, 0);
    EXPECT_GT(blackRight, 60);
    EXPECT_EQ(greenRight, 0);
}

TEST(UIPaint, MasksClipImagesAndTexts) {
    UIScene s;
    Canvas* canvas = s.MakeCanvas(0);
    // The mask covers pixels 50..150 both ways, while its children are 180 wide and reach from 10
    // to 190.
    GameObject* view = UIScene::Rect(&canvas->gameObject(), {0, 0}, {100, 100});
    view->AddComponent<RectMask>();
    UIScene::MakeImage(view, {0, 0}, {180, 40}, {0, 0, 1, 1});
    auto* label = UIScene::Rect(view, {0, -30}, {180, 30})->AddComponent<Text>();
    label->SetText("MMMMMMMMMMMMMMMM");
    label->SetFontSize(24);
    label->color = {1, 0, 0, 1};
    // Keeps the letters on one line instead of wrapping, so that the text runs past both sides of
    // the mask.
    label->SetHorizontalOverflow(HorizontalWrap::Overflow);
    label->alignment = TextAnchor::MiddleCenter;
    s.world.RunFrames(1);
    EXPECT_TRUE(Near(s.At(100, 100), 0, 0, 255));
    EXPECT_TRUE(Near(s.At(52, 100), 0, 0, 255));
    EXPECT_TRUE(Near(s.At(40, 100), 255, 255, 255));  // cut at the mask's edge
    EXPECT_TRUE(Near(s.At(160, 100), 255, 255, 255));
    // Columns 49 and 151 still count as inside, a pixel of slack at the mask's edges. The limits
    // for red are loose, so that half-blended letter pixels outside would be caught as well.
    int redOutside = 0, redInside = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 55; y < 85; ++y) {
            Rgba p = s.At(x, y);
            bool red = p.r > 150 && p.g < 90 && p.b < 90;
            (x < 49 || x > 151 ? redOutside : redInside) += red;
        }
    EXPECT_GT(redInside, 50);
    EXPECT_EQ(redOutside, 0);
}

TEST(UIPaint, WorldSpaceCanvasSortsAmongTheRenderers) {
    UIScene s;
    Camera* cam = s.world.FindObjectOfType<Camera>();
    cam->orthographicSize = 1;  // 100 px per unit: world (x, y) is pixel (100 + 100x, 100 + 100y) with y up
    auto sprite = [&](const char* path, Vec2 at, int order, float scale) {
        auto* sr = s.world.CreateObject(path)->AddComponent<SpriteRenderer>();
        sr->sprite = path;
        sr->sortingOrder = order;
        sr->transform().SetLocalPosition(at);
        sr->transform().SetLocalScale({scale, scale, 1});
    };
    // Large enough to reach the corner sampled below, where neither the canvas nor the red sprite
    // is.
    sprite("Sprites/Blue", {0, 0}, 0, 3);
    sprite("Sprites/Square", {0.5f, 0}, 10, 1);
    GameObject* g = s.world.CreateObject("WorldCanvas");
    // 100 canvas units at 0.01 make one world unit, or 100 px, so the canvas spans pixels 50..150.
    // Pixel 70 has the canvas over blue, and 130 has it together with the red sprite.
    g->transform().SetLocalScale({0.01f, 0.01f, 1});
    g->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    auto* canvas = g->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    // Between the sprites' orders of 0 and 10. An overlay canvas would cover both whatever its
    // number.
    canvas->sortingOrder = 5;
    UIScene::MakeImage(g, {0, 0}, {100, 100}, {0, 1, 0, 1});
    s.world.RunFrames(1);
    EXPECT_TRUE(Near(s.At(100 - 30, 100), 0, 255, 0));  // the canvas above the blue sprite
    EXPECT_TRUE(Near(s.At(100 + 30, 100), 255, 0, 0));  // and below the red one
    EXPECT_TRUE(Near(s.At(20, 180), 0, 0, 255));
    canvas->sortingOrder = 20;
    s.world.RunFrames(1);
    EXPECT_TRUE(Near(s.At(100 + 30, 100), 0, 255, 0));
}

// A popup background mirrored to point the other way keeps its slices: the
// borders swap sides and the stretched middle stays the middle.
TEST(UIPaint, MirroredSlicedImagesSwapTheirBordersAndKeepTheirMiddle) {
    UIScene s;
    Canvas* canvas = s.MakeCanvas(0);
    Image* img = UIScene::MakeImage(&canvas->gameObject(), {0, 0}, {160, 80}, {1, 1, 1, 1}, "Sprites/SidedPanel");
    img->type = ImageType::Sliced;
    // The 160×80 image spans x 20..180 and y 60..140; its borders are 10 px.
    struct Case { Vec3 scale; Rgba left, right, bottom, top; };
    // Colours are listed as left, right, bottom, top. Mirroring in x swaps red and blue and leaves
    // green on top; mirroring in y moves green to the bottom and leaves the sides alone.
    const Case cases[] = {
        {{1, 1, 1}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}, {0, 255, 0, 0}},
        {{-1, 1, 1}, {0, 0, 255, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 255, 0, 0}},
        {{1, -1, 1}, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << ", " << c.scale.y);
        // The image is scaled about its centre, so a mirrored one covers the same pixels and the
        // same points can be sampled.
        img->transform().SetLocalScale(c.scale);
        s.world.RunFrames(1);
        // The zero alphas in the table play no part, as alpha is not compared.
        auto near = [&](Rgba p, Rgba want) { return Near(p, want.r, want.g, want.b); };
        // Samples lie 5 px inside the image, halfway into a 10 px border.
        EXPECT_TRUE(near(s.At(25, 100), c.left));
        EXPECT_TRUE(near(s.At(175, 100), c.right));
        EXPECT_TRUE(near(s.At(100, 100), {255, 255, 255, 0}));
        EXPECT_TRUE(near(s.At(100, 65), c.bottom));
        EXPECT_TRUE(near(s.At(100, 135), c.top));
    }
}
