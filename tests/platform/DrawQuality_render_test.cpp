// How edges, slices and skeleton parts land on the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "platform/sdl/SdlBackend.h"

using namespace Engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// 200×200 px over white showing world [-1, 1]²: world (x, y) is pixel
// (100 + 100x, 100 − 100y); an overlay canvas of one unit per pixel, y up.
struct DrawScene {
    World world;
    Platform::SdlBackend* backend = nullptr;
    DrawScene() : world(Options()) {
        auto b = Platform::SdlBackend::CreateOffscreen(world, 200, 200);
        backend = b.get();
        world.SetBackend(std::move(b));
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = {1, 1, 1, 1};
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.contentDir = WK_TEST_FIXTURES_DIR "/render";
        o.echoLog = false;
        return o;
    }
    GameObject* Canvas() {
        GameObject* g = world.CreateObject("Canvas");
        g->AddComponent<RectTransform>();
        g->AddComponent<Engine::Canvas>();
        g->AddComponent<CanvasScaler>()->SetReferenceResolution({200, 200});
        return g;
    }
    static RectTransform* UIRect(GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* g = parent->world().CreateObject("Rect", parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Rgb At(int x, int y) const {
        uint32_t p = backend->PixelAt(x, y);
        return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};
    }
    std::vector<Rgb> Picture() const {
        std::vector<Rgb> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(At(x, y));
        return out;
    }
};

bool Close(Rgb p, Rgb q, int tol = 6) { return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol; }

}  // namespace

// A turned square over white: where its edge crosses a row the pixel is a
// blend, not a stair step, and the blend is of the two colours only (a dark
// fringe would come from blending colour that has no coverage).
TEST(DrawQuality, TurnedEdgesAreSmoothAndFringeFreeInTheWorldAndOnCanvases) {
    struct Case {
        const char* name;
        Rgb colour;  // as drawn over white where the art covers the pixel
        std::function<void(DrawScene&)> build;
    };
    const Case cases[] = {
        {"world sprite", {255, 0, 0},
         [](DrawScene& s) {
             auto* sr = s.world.CreateObject("Square")->AddComponent<SpriteRenderer>();
             sr->sprite = "Sprites/Square";
             sr->transform().SetLocalRotation(30);
             sr->transform().SetLocalScale({0.9f, 0.7f, 1});
         }},
        {"half-transparent world sprite", {128, 255, 128},
         [](DrawScene& s) {
             auto* sr = s.world.CreateObject("Half")->AddComponent<SpriteRenderer>();
             sr->sprite = "Sprites/HalfAlpha";
             sr->transform().SetLocalPosition({-0.5f, -0.4f});
             sr->transform().SetLocalRotation(-25);
             sr->transform().SetLocalScale({0.8f, 0.8f, 1});
         }},
        {"turned sliced panel", {0, 0, 255},
         [](DrawScene& s) {
             auto* sr = s.world.CreateObject("Panel")->AddComponent<SpriteRenderer>();
             sr->sprite = "Sprites/SolidPanel";
             sr->size = {1.1f, 0.6f};
             sr->transform().SetLocalRotation(-20);
         }},
        {"canvas image", {255, 0, 0},
         [](DrawScene& s) {
             auto* img = DrawScene::UIRect(s.Canvas(), {3.3f, -2.7f}, {90, 70})->gameObject().AddComponent<Image>();
             img->sprite = "Sprites/Square";
             img->transform().SetLocalRotation(35);
         }},
        {"canvas skeleton", {0, 0, 255},
         [](DrawScene& s) {
             auto* sk = DrawScene::UIRect(s.Canvas(), {-110, -40}, {10, 10})->gameObject().AddComponent<SkeletonGraphic>();
             sk->skeleton = "Skeletons/Stick";
             sk->unitSize = 220;
             sk->SetAnimation("Raise", false);
             s.world.RunFrames(30);  // the arm part way down: the hand turned
         }},
    };
    const Rgb white{255, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawScene s;
        c.build(s);
        s.world.RunFrames(1);
        int rowsCrossed = 0, rowsBlended = 0, covered = 0;
        for (int y = 0; y < 200; ++y) {
            int inRow = 0, blended = 0;
            for (int x = 0; x < 200; ++x) {
                Rgb p = s.At(x, y);
                // Every pixel lies between white and the art's colour, channel by channel.
                for (auto [v, art] : {std::pair{p.r, c.colour.r}, std::pair{p.g, c.colour.g}, std::pair{p.b, c.colour.b}})
                    ASSERT_TRUE(v >= std::min(art, 255) - 3 && v <= 255) << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
                if (Close(p, white)) continue;
                ++inRow;
                if (Close(p, c.colour)) ++covered;
                else ++blended;
            }
            if (inRow > 4) {
                ++rowsCrossed;
                if (blended >= 2) ++rowsBlended;  // one each side
            }
        }
        EXPECT_GT(covered, 1000);
        EXPECT_GT(rowsCrossed, 40);
        EXPECT_GE(rowsBlended, rowsCrossed * 9 / 10) << rowsBlended << " of " << rowsCrossed << " rows have blended edges";
    }
}

// A nine-sliced panel of one colour, stretched to an odd size at an odd
// place, is that colour everywhere inside: no line where slices meet.
TEST(DrawQuality, SlicedPanelsShowNoSeams) {
    struct Case {
        const char* name;
        std::function<void(DrawScene&)> build;
        std::function<bool(float x, float y)> inside;  // pixel centre → well inside the panel
    };
    const Case cases[] = {
        {"world, unrotated",
         [](DrawScene& s) {
             auto* sr = s.world.CreateObject("Panel")->AddComponent<SpriteRenderer>();
             sr->sprite = "Sprites/SolidPanel";
             sr->size = {1.373f, 0.837f};
             sr->transform().SetLocalPosition({0.0133f, -0.0217f});
         },
         [](float x, float y) { return std::abs(x - 101.33f) < 66.6f && std::abs(y - 102.17f) < 39.8f; }},
        {"world, turned",
         [](DrawScene& s) {
             auto* sr = s.world.CreateObject("Panel")->AddComponent<SpriteRenderer>();
             sr->sprite = "Sprites/SolidPanel";
             sr->size = {1.21f, 0.73f};
             sr->transform().SetLocalRotation(20);
         },
         [](float x, float y) {
             float wx = (x - 100) / 100, wy = (100 - y) / 100;
             float c = std::cos(20 * Deg2Rad), sn = std::sin(20 * Deg2Rad);
             float lx = c * wx + sn * wy, ly = -sn * wx + c * wy;
             return std::abs(lx) < 0.585f && std::abs(ly) < 0.345f;
         }},
        {"canvas",
         [](DrawScene& s) {
             auto* img = DrawScene::UIRect(s.Canvas(), {0.37f, 0.41f}, {131.3f, 77.7f})->gameObject().AddComponent<Image>();
             img->sprite = "Sprites/SolidPanel";
             img->type = ImageType::Sliced;
         },
         [](float x, float y) { return std::abs(x - 100.37f) < 63.6f && std::abs(y - (100 - 0.41f)) < 36.8f; }},
        // With the slice lines on pixel centres, whole and cut by a mask.
        {"canvas, lines on pixel centres",
         [](DrawScene& s) {
             auto* img = DrawScene::UIRect(s.Canvas(), {1, 0.25f}, {131, 77.5f})->gameObject().AddComponent<Image>();
             img->sprite = "Sprites/SolidPanel";
             img->type = ImageType::Sliced;
         },
         [](float x, float y) { return std::abs(x - 101) < 63.5f && std::abs(y - 99.75f) < 36.7f; }},
        {"canvas, masked",
         [](DrawScene& s) {
             RectTransform* view = DrawScene::UIRect(s.Canvas(), {0, 0}, {190, 60});
             view->gameObject().AddComponent<RectMask>();
             auto* img = DrawScene::UIRect(&view->gameObject(), {1, 0.25f}, {131, 77.5f})->gameObject().AddComponent<Image>();
             img->sprite = "Sprites/SolidPanel";
             img->type = ImageType::Sliced;
         },
         [](float x, float y) { return std::abs(x - 101) < 63.5f && std::abs(y - 100) < 28; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawScene s;
        c.build(s);
        s.world.RunFrames(1);
        int checked = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                if (!c.inside(x + 0.5f, y + 0.5f)) continue;
                ++checked;
                Rgb p = s.At(x, y);
                ASSERT_TRUE(Close(p, {0, 0, 255}, 2)) << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
            }
        EXPECT_GT(checked, 2000);
    }
}

// Two parts at odd offsets from their bone: moved by a fraction of a pixel,
// the skeleton draws the same picture, shifted by whole pixels, so its parts
// never creep against each other as it walks.
TEST(DrawQuality, SkeletonPartsKeepTheirPlacesWhileItMoves) {
    DrawScene s;
    GameObject* go = s.world.CreateObject("Pair");
    auto* sk = go->AddComponent<SkeletonAnimation>();
    sk->skeleton = "Skeletons/Pair";
    sk->Initialize();
    go->transform().SetLocalScale({1.3f, 1.3f, 1});
    s.world.RunFrames(1);
    const std::vector<Rgb> still = s.Picture();
    int drawn = 0;
    for (const Rgb& p : still) drawn += p.r != 255 || p.g != 255 || p.b != 255;
    ASSERT_GT(drawn, 500);
    for (float dx : {0.1f, 0.3f, 0.45f, 0.55f, 0.7f, 0.9f, 1.35f}) {
        SCOPED_TRACE(testing::Message() << dx << " px");
        go->transform().SetLocalPosition({dx / 100, 0});
        s.world.RunFrames(1);
        int shift = static_cast<int>(std::lround(dx));
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x + shift < 200; ++x) differ += !(s.At(x + shift, y) == still[y * 200 + x]);
        EXPECT_EQ(differ, 0);
    }
}

// On a canvas at half scale, odd sizes put slice lines on half pixels, where
// neighbouring slices must still round the same way.
TEST(DrawQuality, HalfScaleCanvasSlicesMeetOnHalfPixels) {
    DrawScene s;
    GameObject* canvas = s.Canvas();
    canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({400, 400});
    auto* img = DrawScene::UIRect(canvas, {0, 0}, {100, 60})->gameObject().AddComponent<Image>();
    img->sprite = "Sprites/SolidPanel";
    img->type = ImageType::Sliced;
    int gaps = 0, checked = 0;
    for (int w = 150; w <= 330; w += 1)
        for (float x : {-33.0f, -17.0f, 1.0f, 23.0f, 0.5f, 7.5f}) {
            img->Rect()->SetSizeDelta({static_cast<float>(w), 61});
            img->Rect()->SetAnchoredPosition({x, 3});
            s.world.RunFrames(1);
            // The panel spans (200 + x ± w/2)/2 px across; its middle row, a pixel in from either end.
            float left = (200 + x - w / 2.0f) / 2, right = (200 + x + w / 2.0f) / 2;
            for (int px = std::max(0, static_cast<int>(std::ceil(left)) + 1); px < std::min(200, static_cast<int>(std::floor(right)) - 1); ++px, ++checked)
                gaps += !Close(s.At(px, 100 - 2), {0, 0, 255}, 2);
        }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(gaps, 0);
}
