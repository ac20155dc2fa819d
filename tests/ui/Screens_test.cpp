/*
 * Checks separate pieces of screen logic without starting the full game: camera limits and view
 * height, star rows, tutorial resume steps and feature buttons. Tests that need objects build a
 * small world of their own, while the rest call static functions with tables of inputs and
 * expected results. No state passes between the tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIKit.h"
#include "tutorial/TutorialManager.h"
#include "ui/CameraManager.h"
#include "ui/LevelUpProductUI.h"
#include "ui/UIManager.h"

using namespace Engine;
using Quill::Whiskerdom::Manager::CameraManager;
using Quill::Whiskerdom::Manager::TutorialManager;
using Quill::Whiskerdom::Manager::UIManager;
using Quill::Whiskerdom::UI::LevelUpProductUI;

TEST(CameraManager, ClampsToTheStageEdgesBottomFirst) {
    World w(UIKit::Quiet());
    GameObject* g = w.CreateObject("Main Camera");
    auto* cam = g->AddComponent<CameraManager>();
    // With a half height of 9.6 and edges at 12 and -12, the camera's centre may move between -12
    // + 9.6 = -2.4 and 12 - 9.6 = 2.4.
    cam->camHalfHeight = 9.6f;
    cam->SetEdgePoint({0, 12, 0}, {0, -12, 0});
    cam->SetCameraPos({0, -50, -10});
    EXPECT_FLOAT_EQ(g->transform().Position().y, -2.4f);
    cam->SetCameraPos({0, 50, -10});
    EXPECT_FLOAT_EQ(g->transform().Position().y, 2.4f);
    cam->SetCameraPos({0, 1, -10});
    EXPECT_FLOAT_EQ(g->transform().Position().y, 1.0f);
    // A stage shorter than the view rests on its bottom limit.
    cam->SetEdgePoint({0, 5, 0}, {0, -5, 0});
    // The limits cross here: the top one is 5 - 9.6 = -4.6 and the bottom one -5 + 9.6 = 4.6. The
    // bottom wins, whatever height is asked for.
    for (float asked : {0.0f, 4.6f, 5.0f, 50.0f, -50.0f}) {
        cam->SetCameraPos({0, asked, -10});
        EXPECT_FLOAT_EQ(g->transform().Position().y, 4.6f) << asked;
    }
}

// Tall phones keep the shops' width and see more height; wider screens come
// closer instead of looking past the ground.
TEST(CameraManager, TheViewKeepsTheShopsWidthOnEveryPortraitScreen) {
    // Taller screens keep a half width of 5.4: at 1080x2160 that gives 5.4 * 2 = 10.8. The wider
    // ones stop at a half width of 6: at 1536x2048, 6 / 0.75 = 8.
    const std::pair<Vec2, float> cases[] = {{{1080, 1920}, 9.6f}, {{720, 1280}, 9.6f}, {{1080, 2160}, 10.8f}, {{1080, 2400}, 12.0f},
                                            {{1200, 1920}, 9.6f}, {{1536, 2048}, 8.0f}, {{600, 800}, 8.0f}};
    for (auto [screen, half] : cases) EXPECT_NEAR(CameraManager::HalfHeightFor(9.6f, screen), half, 1e-4f) << screen.x << "x" << screen.y;
}

TEST(LevelUpProductUI, StarRowsForFiveAndSixStars) {
    // Draws the row as text: '*' is an earned star, 'o' an empty slot and '.' a hidden one.
    auto shown = [](int maxLevel, int earned) {
        std::string s;
        for (auto [slot, star] : LevelUpProductUI::StarRow(maxLevel, earned, 6)) s += slot ? (star ? '*' : 'o') : '.';
        return s;
    };
    EXPECT_EQ(shown(25, 0), "oo....");
    EXPECT_EQ(shown(25, 1), "*o....");
    EXPECT_EQ(shown(100, 4), "****o.");
    EXPECT_EQ(shown(150, 4), "****o.");
    EXPECT_EQ(shown(150, 5), ".....o");  // only the sixth slot, empty
    EXPECT_EQ(shown(150, 6), ".....*");
}

TEST(TutorialManager, ResumeTableSendsASequenceBackToItsStart) {
    // Some steps go back, as 1015 and 1016 do to 1014, while 1004, 1009 and 1017 move on to the
    // next step. A step that starts a sequence maps to itself.
    const std::pair<int, int> cases[] = {{1001, 1001}, {1003, 1002}, {1004, 1005}, {1006, 1005}, {1005, 1005}, {1008, 1007}, {1009, 1010},
                                         {1011, 1010}, {1013, 1012}, {1015, 1014}, {1016, 1014}, {1017, 1018}, {1019, 1018},
                                         {1020, 1018}, {1021, 1021}};
    for (auto [saved, resumed] : cases) EXPECT_EQ(TutorialManager::ResumeStep(saved), resumed) << saved;
}

TEST(UIManager, FeatureOpenMeansInteractableWithItsContentShown) {
    World w(UIKit::Quiet());
    Canvas* canvas = UIKit::MakeCanvas(w);
    auto* btn = UIKit::MakeImage(&canvas->gameObject(), "Feature", {}, {100, 100})->gameObject().AddComponent<Button>();
    UIKit::MakeRect(&btn->gameObject(), "Content", {0, 0}, {1, 1}, {}, {});
    UIManager::SetFeature(btn, false);
    EXPECT_FALSE(UIManager::FeatureOpen(btn));
    EXPECT_TRUE(btn->gameObject().ActiveSelf()) << "the frame stays visible";
    // Child 0 is the Content rect made above; only it is hidden, not the button's own object.
    EXPECT_FALSE(btn->gameObject().Child(0)->ActiveSelf());
    UIManager::SetFeature(btn, true);
    EXPECT_TRUE(UIManager::FeatureOpen(btn));
}
