/*
 * Runs the balance command on four seeds, lets headless Chromium take a screenshot of the page it
 * wrote, and counts the pixels in two colours to see that the charts were really drawn.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

// The page a designer opens: headless Chromium (as ./run installs it) draws
// its charts, the aimed bands in green and the seeds' dots in the run's blue.
TEST(BalancePage, ChromiumDrawsTheCharts) {
    const fs::path dir = TestSupport::FreshTempDir("balance-page");
    auto run = TestSupport::RunWhiskerdom("balance --seeds 1..4 --minutes 21 --out " + (dir / "run").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const fs::path shot = dir / "page.png";
    // The timeout command ends a hanging browser after 90 seconds, so the test fails instead of
    // blocking. The profile lives in the test's own folder and goes away with it.
    std::vector<std::string> chromium = {"timeout", "90", "chromium", "--headless", "--disable-gpu", "--no-first-run",
                                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                         "--user-data-dir=" + (dir / "profile").string(), "--hide-scrollbars", "--window-size=1100,1600",
                                         "--screenshot=" + shot.string()};
    if (::geteuid() == 0) chromium.push_back("--no-sandbox");  // Chromium refuses its sandbox to root
    chromium.push_back("file://" + (dir / "run" / "index.html").string());
    auto r = TestSupport::RunProgram(chromium);
    ASSERT_EQ(r.exitCode, 0) << "headless chromium (Debian's chromium; ./run installs it) failed:\n" << r.output;

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load may return another pixel layout. RGBA32 puts the bytes in the order R, G, B, A on
    // any machine, which the loop below counts on.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1100);
    EXPECT_EQ(png->h, 1600);
    int blue = 0, aimGreen = 0;
    for (int y = 0; y < png->h; ++y)
        for (int x = 0; x < png->w; ++x) {
            // Rows are pitch bytes apart, which may be more than four times the width.
            const Uint8* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
            const int R = p[0], G = p[1], B = p[2];
            if (std::abs(R - 0x1f) < 24 && std::abs(G - 0x6f) < 24 && std::abs(B - 0xb2) < 24) ++blue;
            // White fails here although its green is high, because green must also exceed red and
            // blue.
            if (G > R + 10 && G > B + 8 && G > 200) ++aimGreen;  // the band's pale green over white
        }
    SDL_FreeSurface(png);
    EXPECT_GT(blue, 800) << "the seeds' dots and medians";
    EXPECT_GT(aimGreen, 20000) << "the aimed bands";
    fs::remove_all(dir);
}
