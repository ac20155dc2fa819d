#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/StageManager.h"
#include "engine/Clock.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"
#include "stage/StageController.h"
#include "support/RunCommand.h"

namespace {

using namespace std::chrono_literals;

// A new game drawn offscreen as a window draws it (new art may come late).
struct WindowedStart {
    Platform::SdlBackend* backend = nullptr;
    std::unique_ptr<Host::GameHost> host;
    WindowedStart(int width, int height) {
        Host::HostOptions o;
        o.dataDir = TestSupport::FreshTempDir("stage_entry").string();
        o.headless = false;
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        o.makeBackend = [this, width, height](Engine::World& w) {
            auto b = Platform::SdlBackend::CreateOffscreen(w, width, height);
            b->SetDeferNewArt(true);
            // However slow the machine, the picture waits for its art: what is
            // checked is that it is all there, not how fast it came.
            b->SetArtWait(60s);
            backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        host = std::make_unique<Host::GameHost>(std::move(o));
    }
    // The staff start and the loading screen goes in the same frame.
    bool ShopOpen() {
        auto* stages = host->World().GetSingleton<Quill::Whiskerdom::Manager::StageManager>();
        return stages && stages->CurrentStage && stages->CurrentStage->canSpawn;
    }
    bool ShopShown() { return ShopOpen() && backend->LastFrameUncovered(); }
};

// The loading screen's wait is spent making the art it hides, so the shop's
// first picture makes none itself, at the default window size and at twice its scale.
// What is made in the background when is up to the machine; what was asked
// for behind the loading screen is not, and is what shows it was used.
TEST(StageEntry, TheShopsFirstPictureMakesNoArtOfItsOwn) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        WindowedStart game(w, h);
        int coveredFrames = 0;
        size_t askedBehind = 0;  // rasters made or on their way as the loading screen goes
        int newAtOpening = -1;   // rasters the frame it goes in asked for first
        bool shown = false;
        for (int i = 0; i < 70 * 120 && !shown; ++i) {
            game.host->World().Frame(1.0f / 70);
            shown = game.ShopShown();
            if (!shown && !game.backend->LastFrameUncovered()) ++coveredFrames;
            if (!game.ShopOpen()) askedBehind = game.backend->CachedSprites() + game.backend->QueuedSprites();
            else if (newAtOpening < 0) newAtOpening = game.backend->NewArtLastFrame();
        }
        ASSERT_TRUE(shown) << "the shop never showed";
        EXPECT_GT(coveredFrames, 70) << "the loading screen was not up for its wait";
        // Only the cats who come in as it goes are new to the shop's first picture.
        EXPECT_GE(newAtOpening, 1) << "the staff came in before the loading screen went";
        EXPECT_LT(newAtOpening * 4, static_cast<int>(askedBehind)) << "the shop's art was not asked for behind the loading screen";
        EXPECT_EQ(game.backend->ArtMissedLastFrame(), 0);
        // And it is the shop that shows, not the loading screen's colour.
        const uint32_t centre = game.backend->PixelAt(w / 2, h / 2);
        EXPECT_NE(centre >> 8, 0xf6c886u) << std::hex << centre;
    }
}

}  // namespace
