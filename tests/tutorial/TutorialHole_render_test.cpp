#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ShopOnScreen.h"
#include "tutorial/TutorialManager.h"

using Quill::Whiskerdom::Manager::TutorialManager;
using TestSupport::ShopOnScreen;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Unpack(uint32_t rgba) { return {int(rgba >> 24 & 0xff), int(rgba >> 16 & 0xff), int(rgba >> 8 & 0xff)}; }

int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The overlay's dim as the layout has it, laid over a bare pixel.
Rgb Dimmed(Rgb bare) {
    constexpr float a = 0xa6 / 255.0f;
    auto over = [&](int under, int dim) { return int(std::lround(under * (1 - a) + dim * a)); };
    return {over(bare.r, 0x1c), over(bare.g, 0x12), over(bare.b, 0x0c)};
}

// A rectangle in picture pixels, y down.
struct Box {
    float x0, y0, x1, y1;
};

// Where a UI element is drawn: window pixels for the screen's overlays,
// through the camera for a canvas in the shop.
Box OnScreen(Engine::World& w, Engine::RectTransform& rt, float height) {
    Engine::Canvas* canvas = rt.gameObject().GetComponentInParent<Engine::Canvas>();
    Engine::Camera* cam = Engine::Camera::Main(w);
    auto corners = rt.WorldCorners();
    Engine::Vec2 a = corners[0], b = corners[2];
    if (canvas && !canvas->IsOverlay()) {
        a = cam->WorldToScreenPoint(a);
        b = cam->WorldToScreenPoint(b);
    }
    return {std::min(a.x, b.x), height - std::max(a.y, b.y), std::max(a.x, b.x), height - std::min(a.y, b.y)};
}

// The radius in px of an element's rounded corners, for a picture drawn a
// unit to its pixel (sliced, or at its own size).
float RadiusOnScreen(Engine::World& w, Engine::RectTransform& rt, const Box& drawn) {
    const Engine::Sprite* s = Engine::SpriteLibrary::Of(w).Get(w, rt.GetComponent<Engine::Image>()->sprite);
    return s->cornerRadius * (drawn.x1 - drawn.x0) / rt.GetRect().w;
}

// A fresh save played into the tutorial's overlays, drawn with and without
// the overlay (its paw and hint put away, as they are not the hole).
struct HoleShots {
    ShopOnScreen shop;
    TutorialManager* tutorial = nullptr;
    int height = 0;

    HoleShots(const std::filesystem::path& dir, int w, int h) : shop(dir, w, h), height(h) {
        tutorial = shop.W().GetSingleton<TutorialManager>();
    }

    // Until the hole has shrunk onto its target.
    bool Settle() {
        Engine::World& w = shop.W();
        const bool shown = w.RunUntil(70 * 30, [&] {
            return tutorial->IsShowTutorial && tutorial->tutorialUIFocus->gameObject().ActiveInHierarchy() &&
                   !Engine::Tweens::Of(w).IsTweening(tutorial->tutorialUIFocus);
        });
        shop.Run(0.3f);
        return shown;
    }

    // Pixels at these points as drawn now.
    template <size_t N>
    std::array<Rgb, N> Read(const std::array<Engine::Vec2, N>& at) {
        shop.backend->DrawNow(shop.W());
        std::array<Rgb, N> out{};
        for (size_t i = 0; i < N; ++i) out[i] = Unpack(shop.backend->PixelAt(int(at[i].x), int(at[i].y)));
        return out;
    }

    // The hole's rectangle between the panels is dimmed in its corners as
    // deep as the panels are (the frame put away: its ring runs through
    // them), and what the hole frames, its middle and the insides of its
    // corners (radius px round), is drawn untouched, frame and all. The top right is left out:
    // a label's arrow stands there, half out of the hole.
    void ExpectRounded(const Box& target, float radius, const std::string& what) {
        SCOPED_TRACE(what);
        // The gap the touch-blocking panels leave.
        auto edge = [&](Engine::RectTransform* panel) { return OnScreen(shop.W(), *panel, float(height)); };
        const Box gap{edge(tutorial->leftBlock).x1, edge(tutorial->topBlock).y1, edge(tutorial->rightBlock).x0, edge(tutorial->bottomBlock).y0};
        ASSERT_GT(gap.x1 - gap.x0, target.x1 - target.x0);
        const float in = 2;
        const std::array<Engine::Vec2, 4> corners{
            {{gap.x0 + in, gap.y0 + in}, {gap.x1 - in - 1, gap.y0 + in}, {gap.x0 + in, gap.y1 - in - 1}, {gap.x1 - in - 1, gap.y1 - in - 1}}};
        // Just inside the target's rounded outline, where it is nearest its corner.
        const float t = radius * (1 - std::sqrt(0.5f)) + 1.5f;
        const std::array<Engine::Vec2, 4> inside{{{(target.x0 + target.x1) / 2, (target.y0 + target.y1) / 2},
                                                  {target.x0 + t, target.y0 + t},
                                                  {target.x0 + t, target.y1 - t},
                                                  {target.x1 - t, target.y1 - t}}};
        Engine::GameObject& frame = tutorial->holeFrame->gameObject();
        tutorial->pointerPaw->SetActive(false);
        tutorial->hintBox->gameObject().SetActive(false);
        const auto framed = Read(inside);
        frame.SetActive(false);
        const auto dimmed = Read(corners);
        tutorial->blockUI->gameObject().SetActive(false);
        const auto bareInside = Read(inside);
        const auto bareCorners = Read(corners);
        tutorial->blockUI->gameObject().SetActive(true);
        frame.SetActive(true);
        tutorial->pointerPaw->SetActive(true);
        auto expect = [](Engine::Vec2 at, Rgb drawn, Rgb want, const char* part) {
            EXPECT_LE(Distance(drawn, want), 4) << part << " at (" << at.x << ", " << at.y << "): " << drawn.r << "," << drawn.g << ","
                                                << drawn.b << " drawn, " << want.r << "," << want.g << "," << want.b << " wanted";
        };
        for (size_t i = 0; i < corners.size(); ++i) expect(corners[i], dimmed[i], Dimmed(bareCorners[i]), "the hole's corner");
        for (size_t i = 0; i < inside.size(); ++i) expect(inside[i], framed[i], bareInside[i], "the target");
    }

    // These points are dimmed as deep as the panels are.
    template <size_t N>
    void ExpectDark(const std::array<Engine::Vec2, N>& at, const std::string& what) {
        SCOPED_TRACE(what);
        tutorial->pointerPaw->SetActive(false);
        tutorial->hintBox->gameObject().SetActive(false);
        const auto drawn = Read(at);
        tutorial->blockUI->gameObject().SetActive(false);
        const auto bare = Read(at);
        tutorial->blockUI->gameObject().SetActive(true);
        tutorial->pointerPaw->SetActive(true);
        for (size_t i = 0; i < N; ++i) EXPECT_LE(Distance(drawn[i], Dimmed(bare[i])), 4) << "at (" << at[i].x << ", " << at[i].y << ")";
    }
};

}  // namespace

// From a fresh save through its first three overlays: the label on the
// stand (a rounded board in the shop), the unlock button (a rounded button on
// a popup) and the box on the new workbench (no picture of its own).
TEST(TutorialHole, EachHoleDimsItsCornersAndLeavesItsTargetWholeAtAPhoneAndATallPhone) {
    for (auto [w, h] : std::array<std::pair<int, int>, 2>{{{540, 960}, {720, 1600}}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        HoleShots s(TestSupport::FreshTempDir("tutorial-hole-" + size), w, h);
        Engine::World& world = s.shop.W();

        ASSERT_TRUE(s.Settle()) << "no overlay on the first label";
        ASSERT_EQ(TutorialManager::SavedStep(), 1002);
        auto* label = world.Find("Label_HPPotion")->GetComponent<Engine::RectTransform>();
        const Box labelBox = OnScreen(world, *label, float(h));
        s.ExpectRounded(labelBox, RadiusOnScreen(world, *label, labelBox), "the label");
        s.shop.Tap("Label_HPPotion");

        ASSERT_TRUE(s.Settle()) << "no overlay on the unlock button";
        ASSERT_EQ(TutorialManager::SavedStep(), 1003);
        auto* unlock = TutorialManager::FindTarget(world, "NewProductUI", "UnlockBtn")->GetComponent<Engine::RectTransform>();
        const Box unlockBox = OnScreen(world, *unlock, float(h));
        s.ExpectRounded(unlockBox, RadiusOnScreen(world, *unlock, unlockBox), "the unlock button");
        if (w == 720) s.shop.Keep("tutorial_hole_unlock_" + size);
        s.shop.Tap("NewProductUI/UnlockBtn");

        ASSERT_TRUE(s.Settle()) << "no overlay on the box";
        ASSERT_EQ(TutorialManager::SavedStep(), 1004);
        // The box has no outline of its own: the hole is the step's size, its
        // corners the plain radius.
        const Box hole = OnScreen(world, *s.tutorial->tutorialUIFocus, float(h));
        s.ExpectRounded(hole, TutorialManager::kPlainRadius * (hole.x1 - hole.x0) / s.tutorial->tutorialUIFocus->GetRect().w, "the box");
        // The stand's label above the box is not what the step asks for (a
        // tap on it would end the step with the box shut): it stays dark,
        // not cut across by the hole.
        const Box above = OnScreen(world, *label, float(h));
        const float mid = (above.x0 + above.x1) / 2, tall = above.y1 - above.y0;
        s.ExpectDark(std::array<Engine::Vec2, 3>{{{mid, above.y0 + tall * 0.2f}, {mid, above.y0 + tall * 0.35f}, {above.x0 + 6, above.y0 + tall * 0.35f}}},
                     "the label over the box");
    }
}
