#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "support/ShippedGame.h"

namespace TestSupport {

// Made before the game, which sets it while it starts.
struct OffscreenBackendSlot {
    Platform::SdlBackend* backend = nullptr;
};

// The shipped game drawn offscreen at one window size on a save folder, run
// until its shop is open. Render tests only: it needs the SDL backend.
struct ShopOnScreen : OffscreenBackendSlot, ShippedGame {

    ShopOnScreen(const std::filesystem::path& folder, int width, int height, bool developer = false, std::int64_t now = kNow)
        : ShippedGame(folder, [this, width, height, developer](Host::HostOptions& o) {
              o.developer = developer;
              o.headless = false;
              o.makeBackend = [this, width, height](Engine::World& w) {
                  auto b = Platform::SdlBackend::CreateOffscreen(w, width, height);
                  backend = b.get();
                  backend->HoldDrawing(true);  // only the pictures kept are drawn
                  return std::unique_ptr<Engine::Backend>(std::move(b));
              };
          }, now) {}

    // Kept in the build folder for a look: pictures/NAME.png beside the game's binary.
    void Keep(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(WK_BINARY_PATH).parent_path() / "pictures";
        std::filesystem::create_directories(folder);
        backend->DrawNow(W());
        std::string error;
        EXPECT_TRUE(backend->SavePng((folder / (name + ".png")).string(), error)) << error;
    }
};

}  // namespace TestSupport
