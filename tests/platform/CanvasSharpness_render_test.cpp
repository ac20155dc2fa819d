// Art on an interface canvas is as sharp as the same art in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"
#include "support/RunCommand.h"
#include "ui/UIManager.h"

using namespace Engine;

namespace {

constexpr int kW = 720, kH = 1600;

// Pixel rows top down, columns left to right: x0 ≤ x < x1, y0 ≤ y < y1.
struct Region {
    int x0 = 0, y0 = 0, x1 = kW, y1 = kH;
};

// How sharp a picture's outlines are: the mean of its largest luminance steps
// between neighbouring pixels, which lie across the cat's dark outline. A
// blurred outline spreads that step over several pixels.
double Sharpness(const Platform::SdlBackend& b, Region r, size_t* edgePixels = nullptr) {
    auto lum = [&](int x, int y) {
        uint32_t p = b.PixelAt(x, y);
        return (299 * int(p >> 24) + 587 * int((p >> 16) & 0xff) + 114 * int((p >> 8) & 0xff)) / 1000;
    };
    std::vector<int> steps;
    for (int y = r.y0; y + 1 < r.y1; ++y)
        for (int x = r.x0; x + 1 < r.x1; ++x) {
            int here = lum(x, y);
            int step = std::max(std::abs(here - lum(x + 1, y)), std::abs(here - lum(x, y + 1)));
            if (step > 8) steps.push_back(step);
        }
    if (edgePixels) *edgePixels = steps.size();
    std::sort(steps.rbegin(), steps.rend());
    const size_t n = std::min<size_t>(1000, steps.size());
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += steps[i];
    return n ? sum / n : 0;
}

void Keep(const Platform::SdlBackend& b, const std::string& name) {
    if (const char* keep = std::getenv("WK_KEEP_PICTURES")) {
        std::string error;
        EXPECT_TRUE(b.SavePng(std::string(keep) + "/" + name + ".png", error)) << error;
    }
}

// A world of the shipped art drawn offscreen at phone size.
struct Picture {
    World world;
    Platform::SdlBackend* backend = nullptr;
    // Live: every frame drawn, new art spread over frames as a window does;
    // else only the picture asked for, as a screenshot is.
    Picture(float orthographicSize, Color background, bool live) : world(Options()) {
        auto b = Platform::SdlBackend::CreateOffscreen(world, kW, kH);
        backend = b.get();
        backend->HoldDrawing(!live);
        backend->SetDeferNewArt(live);
        world.SetBackend(std::move(b));
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        camera->backgroundColor = background;
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.contentDir = WHISKERDOM_SOURCE_CONTENT_DIR;
        o.echoLog = false;
        return o;
    }
    void Draw(const std::string& name) {
        backend->HoldDrawing(false);
        backend->DrawNow(world);
        Keep(*backend, name);
    }
};

// The cat in the world at `px` screen pixels per skeleton unit, which is the
// camera's own scale: drawn from rasters at exactly that scale, the sharpest
// it can be. Its region on screen.
Region WorldCat(float px, Color background, float seconds, double& sharpness, size_t& edges) {
    Picture p(kH / 2.0f / px, background, false);
    auto* cat = p.world.CreateObject("Cat")->AddComponent<SkeletonAnimation>();
    cat->skeleton = "Skeletons/Cat";
    cat->skin = "Main_cat";
    cat->animation = "Idle";
    cat->Initialize();
    p.world.RunFrames(static_cast<int>(seconds * 70));
    p.Draw("world_cat");
    // The skeleton's origin is at its feet, in the middle of the screen.
    const Region r{int(kW / 2 - 1.2f * px), int(kH / 2 - 1.9f * px), int(kW / 2 + 1.2f * px), int(kH / 2 + 0.1f * px)};
    sharpness = Sharpness(*p.backend, r, &edges);
    return r;
}

void ExpectAsSharp(double canvas, size_t canvasEdges, double world, size_t worldEdges) {
    // The same cat at the same size: as much outline in each.
    EXPECT_NEAR(double(canvasEdges) / double(worldEdges), 1.0, 0.3) << canvasEdges << " against " << worldEdges;
    EXPECT_GT(world, 100);
    EXPECT_GT(canvas, 0.9 * world) << "canvas " << canvas << ", world " << world;
}

}  // namespace

// The loading screen as the screenshots take it (one picture at 720×1600,
// the shop's interface under it, the shop's camera at its own scale): its cat
// is as sharp as the same cat drawn in the world at the same size. Rasters
// made at the world's scale and stretched to the canvas's spread the outline
// over two or three pixels.
TEST(CanvasSharpness, LoadingScreenCatIsAsSharpAsTheWorldsCat) {
    const std::filesystem::path dir = TestSupport::FreshTempDir("crisp");
    Platform::SdlBackend* backend = nullptr;
    Host::HostOptions o;
    o.dataDir = dir.string();
    o.headless = false;
    o.clock = std::make_unique<ManualClock>(1767225600);
    o.echoLog = false;
    o.makeBackend = [&](World& w) {
        auto b = Platform::SdlBackend::CreateOffscreen(w, kW, kH);
        backend = b.get();
        backend->HoldDrawing(true);
        return std::unique_ptr<Backend>(std::move(b));
    };
    auto host = std::make_unique<Host::GameHost>(std::move(o));
    World& w = host->World();
    using Quill::Whiskerdom::Manager::UIManager;
    w.RunUntil(70 * 10, [&] {
        auto* m = w.GetSingleton<UIManager>();
        return m && m->LoadingUI() && m->LoadingUI()->ActiveInHierarchy();
    });
    auto* ui = w.GetSingleton<UIManager>();
    ASSERT_TRUE(ui && ui->loadingSkeleton && ui->loadingSkeleton->gameObject().ActiveInHierarchy());
    w.RunFrames(14);  // past the hand-over from the splash, which picks the look again
    // One of the looks the screen picks among, so the world's cat can match it.
    SkeletonGraphic* cat = ui->loadingSkeleton;
    ASSERT_TRUE(cat->SetSkin("Main_cat"));
    cat->GetSkeleton()->SetSlotsToSetupPose();
    cat->SetAnimation("Idle", true);
    const float seconds = 0.45f;  // mid-breath, the head a little turned
    w.RunFrames(static_cast<int>(seconds * 70));
    ASSERT_TRUE(ui->LoadingUI()->ActiveInHierarchy());
    backend->DrawNow(w);
    Keep(*backend, "loading_cat");

    const float px = cat->unitSize * cat->GetCanvas()->ScaleFactor();
    double worldSharpness = 0;
    size_t worldEdges = 0;
    const Region worldRegion = WorldCat(px, {0xf6 / 255.0f, 0xc8 / 255.0f, 0x86 / 255.0f, 1}, seconds, worldSharpness, worldEdges);
    // The same region around the canvas cat's feet (its rectangle's pivot; y up on the canvas).
    const Vec2 feet = cat->Rect()->LocalToWorld({0, 0});
    const int fx = int(std::lround(feet.x)), fy = kH - int(std::lround(feet.y));
    const Region r{fx - (kW / 2 - worldRegion.x0), fy - (kH / 2 - worldRegion.y0), fx + (worldRegion.x1 - kW / 2), fy + (worldRegion.y1 - kH / 2)};
    size_t edges = 0;
    const double sharpness = Sharpness(*backend, r, &edges);
    ExpectAsSharp(sharpness, edges, worldSharpness, worldEdges);
    host.reset();
    std::filesystem::remove_all(dir);
}
