// Frames drawn over the last one only where they changed come out as a whole redraw would draw them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "platform/sdl/Compositor.h"
#include "platform/sdl/RetainedFrame.h"
#include "platform/sdl/SdlBackend.h"
#include "support/ShopOnScreen.h"

namespace {

// Pixels of the last frame that differ from its draws drawn whole, from the background up.
int StalePixels(const Platform::SdlBackend& backend) {
    const Engine::Vec2 size = backend.OutputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<uint32_t> whole(static_cast<size_t>(w) * h, 0);
    Platform::Compositor out;
    out.SetTarget(whole.data(), w, h, w);
    Platform::RetainedFrame::DrawWhole(out, backend.Frames().Last());
    int stale = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = whole[static_cast<size_t>(y) * w + x];
            stale += backend.PixelAt(x, y) != ((argb << 8) | (argb >> 24));
        }
    return stale;
}

// Frames drawn in part, and those with stale pixels.
struct Tally {
    int partial = 0, stale = 0, frames = 0;
    void Frame(const Platform::SdlBackend& b) {
        ++frames;
        partial += !b.Frames().DrewWhole();
        stale += StalePixels(b) != 0;
    }
};

}  // namespace

// Stage 5 back after an hour away: the offline earnings open over the shop
// while its first customers walk in and the cat in the popup moves; then the
// popup is collected and the shop plays on.
TEST(RetainedFrame, BusyShopWithAPopupMatchesAWholeRedrawEveryFrame) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wk_retained_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data.json") << R"({"StageId":5,"TutorialStep":1021,"LastTime":)" << TestSupport::ShippedGame::kNow - 3600
                                     << R"(,"CurrentStage":{"Gold":50}})";
    {
        TestSupport::ShopOnScreen shop(dir, 540, 960);
        shop.backend->HoldDrawing(false);
        Tally tally;
        for (int i = 0; i < 140; ++i) {
            shop.W().RunFrames(1);
            tally.Frame(*shop.backend);
        }
        ASSERT_TRUE(shop.Ui().OfflineUIOpen()) << "the popup is open";
        shop.Tap("ExitBtn");
        for (int i = 0; i < 280; ++i) {
            shop.W().RunFrames(1);
            tally.Frame(*shop.backend);
        }
        EXPECT_EQ(tally.stale, 0) << "of " << tally.frames << " frames";
        // Most frames redraw only what moved; otherwise this proves nothing.
        EXPECT_GT(tally.partial, tally.frames / 2);
    }
    std::filesystem::remove_all(dir);
}

// A window that changes size draws its next frame whole, at the new size.
TEST(RetainedFrame, AResizedWindowDrawsWholeAtItsNewSize) {
    Engine::WorldOptions o;
    o.contentDir = WK_TEST_FIXTURES_DIR "/render";
    o.echoLog = false;
    Engine::World world(std::move(o));
    auto b = Platform::SdlBackend::CreateWindow(world, {});
    Platform::SdlBackend* backend = b.get();
    world.SetBackend(std::move(b));
    Engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>()->orthographicSize = 5;
    auto* square = world.CreateObject("Square")->AddComponent<Engine::SpriteRenderer>();
    square->sprite = "Sprites/Square";
    auto* panel = world.CreateObject("Panel")->AddComponent<Engine::SpriteRenderer>();
    panel->sprite = "Sprites/SolidPanel";
    panel->size = {4, 2};

    Tally tally;
    for (int i = 0; i < 20; ++i) {
        square->transform().SetLocalPosition({i * 0.1f, 0});
        world.Frame(1.0f / 70);
        tally.Frame(*backend);
    }
    SDL_SetWindowSize(backend->NativeWindow(), 300, 500);
    world.Frame(1.0f / 70);
    EXPECT_TRUE(backend->Frames().DrewWhole());
    EXPECT_EQ(backend->OutputSize(), (Engine::Vec2{300, 500}));
    tally.Frame(*backend);
    square->transform().SetLocalPosition({-1, 1});
    world.Frame(1.0f / 70);
    tally.Frame(*backend);
    EXPECT_EQ(tally.stale, 0) << "of " << tally.frames << " frames";
    EXPECT_GT(tally.partial, 10);
}
