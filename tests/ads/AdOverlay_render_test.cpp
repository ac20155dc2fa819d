#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/AdOnShop.h"
#include "platform/sdl/SdlBackend.h"

namespace {

struct Rgb {
    int r, g, b;
};

}  // namespace

// Drawn for real at 540×960: the dim darkens the shop, the card and its close
// control sit on top. WK_KEEP_PICTURES=DIR keeps the picture for a look.
TEST(AdOverlayLook, DrawsOverTheShopAtPhoneSize) {
    Platform::SdlBackend* backend = nullptr;
    TestSupport::AdOnShop ad([&](Engine::World& w) {
        auto b = Platform::SdlBackend::CreateOffscreen(w, 540, 960);
        backend = b.get();
        return std::unique_ptr<Engine::Backend>(std::move(b));
    });
    ASSERT_NE(backend, nullptr);
    ASSERT_NE(ad.Overlay(), nullptr);
    ad.Seconds(2);
    auto at = [&](int x, int y) {
        const uint32_t p = backend->PixelAt(x, y);
        return Rgb{int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};
    };
    if (const char* keep = std::getenv("WK_KEEP_PICTURES")) {
        std::string error;
        EXPECT_TRUE(backend->SavePng(std::string(keep) + "/advert.png", error)) << error;
    }
    // Outside the card: the shop under a dark veil.
    for (auto [x, y] : {std::pair{8, 8}, {530, 950}, {8, 950}}) {
        const Rgb p = at(x, y);
        EXPECT_LT(p.r + p.g + p.b, 3 * 90) << x << "," << y;
    }
    // The card's cream below its caption, and the red close control at its top right.
    const Rgb card = at(270, 480 + 300);
    EXPECT_GT(card.r, 230);
    EXPECT_GT(card.g, 220);
    const Rgb close = at(270 + 180, 480 - 252 - 15);
    EXPECT_GT(close.r, 180);
    EXPECT_LT(close.g, 110);
}
