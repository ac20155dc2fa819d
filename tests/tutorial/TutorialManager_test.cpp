/*
 * Drives the tutorial overlay over a small shop and checks what it shows, which touches it lets
 * through and what it writes to the save. Tests hand a few steps to TutorialWorld, which builds
 * the shop, camera, HUD and shipped overlay layout, then call TriggerTutorial and run frames until
 * the hole has closed onto its target. Taps go through the world's input, so panels, buttons and
 * boxes compete for them as in play, and HideBlockUI(true) completes a step. Most checks compare
 * window-pixel edges or the saved step, so they depend on how many frames ran before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "characters/AddBoxController.h"
#include "core/LocalDataManager.h"
#include "core/ObjectPoolManager.h"
#include "engine/Camera.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/ShopFixture.h"
#include "tutorial/TutorialManager.h"

using Quill::Whiskerdom::Config::TutorialConfig;
using Quill::Whiskerdom::Config::TutorialConfigDataList;
using Quill::Whiskerdom::Config::TutorialType;
using Quill::Whiskerdom::Manager::LocalDataManager;
using Quill::Whiskerdom::Manager::TutorialManager;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;

namespace {

// Builds one tutorial step. The param is split at the bars: root and target name, then width and
// height in world units for an ObjectInteraction step. An empty root, as in "|Crate", names an
// object of the scene. The default stage 1 matches the save TutorialWorld starts from, so a step
// made for another stage does not show.
TutorialConfig Step(int id, int next, TutorialType type, std::string param, int stage = 1, bool setParent = true) {
    TutorialConfig c;
    c.id = id;
    c.nextId = next;
    c.type = type;
    c.stageId = stage;
    c.setParent = setParent;
    c.param = std::move(param);
    return c;
}

// A stage-1 shop with the shipped overlay, a HUD canvas with two buttons, a
// crate in the scene and a camera.
struct TutorialWorld {
    // Declared first so that it is built first: the constructor body needs its world and the
    // managers in it. The pointers below point into that world and own nothing.
    ShopWorld shop;
    TutorialManager* tutorial = nullptr;
    Engine::Button* sell = nullptr;
    Engine::Button* other = nullptr;
    Engine::GameObject* crate = nullptr;
    Engine::GameObject* camera = nullptr;
    // Counted by listeners that capture this, so a TutorialWorld has to stay where it was built; a
    // copy or a move would leave them counting in the old one.
    int sold = 0, others = 0;

    // The order matters: the step list is swapped before the manager exists, the scene and HUD are
    // there before a step can look for them, and the saved step is written last.
    explicit TutorialWorld(int step, std::vector<TutorialConfig> steps)
        : shop(SaveWith(1, 0, TestSupport::Product(1, 1, 10, 2)) , "tutorial") {
        auto list = std::make_unique<TutorialConfigDataList>();
        list->dataList = std::move(steps);
        // Replaces the steps for this world, so a test meets just the ids and targets it listed.
        LocalDataManager::Instance()->tutorialConfig = std::move(list);
        Engine::World& w = *shop.world;

        camera = w.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        camera->transform().SetPosition({0, 0, -10});
        crate = w.CreateObject("Crate");
        // Off the centre on both axes, so a mix-up of x and y shows, and so does a camera that
        // follows x when it should move only in y.
        crate->transform().SetPosition({2, -3, 0});

        Engine::GameObject* hud = w.CreateObject("Hud");
        hud->AddComponent<Engine::RectTransform>();
        // Below the covering screens that a later test opens at 20 and 1500.
        hud->AddComponent<Engine::Canvas>()->sortingOrder = 10;
        hud->AddComponent<Engine::CanvasScaler>();
        // The two buttons' centres lie 500 units apart across and 1100 up, so a hole over one
        // leaves the other under a dark panel.
        sell = MakeButton(hud, "SellBtn", {-200, -500}, {240, 120});
        other = MakeButton(hud, "OtherBtn", {300, 600}, {240, 120});
        sell->onClick.AddListener([this] { ++sold; });
        other->onClick.AddListener([this] { ++others; });

        std::ifstream in(std::string(WK_TEST_FIXTURES_DIR) + "/../../content/Managers/TutorialManager.json");
        Engine::Template::InstantiateJson(w, nlohmann::json::parse(in), "Managers/TutorialManager");
        // Read after the layout is instantiated, as that is what makes the manager.
        tutorial = TutorialManager::Instance();
        // After the manager was made, so the restart rule leaves it alone.
        shop.Save().TutorialStep = step;
    }

    // Adds a button as a child of parent, without listeners. The name matters: a step finds its
    // target by it under the root, so "Hud|SellBtn" needs a child called SellBtn.
    static Engine::Button* MakeButton(Engine::GameObject* parent, const char* name, Engine::Vec2 at, Engine::Vec2 size) {
        Engine::GameObject* g = parent->world().CreateObject(name, parent);
        auto* rt = g->AddComponent<Engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        g->AddComponent<Engine::Image>();
        return g->AddComponent<Engine::Button>();
    }
    // Counts 70 frames to a second. The product is cut to a whole number and one frame added, so
    // even a tiny time runs a frame: 0.05 s gives 3.5, cut to 3, and runs 4.
    void Frames(float seconds) { shop.world->RunFrames(static_cast<int>(seconds * 70) + 1); }
    // Press and release each get a frame of their own, so the click has been handled when this
    // returns and a count can be read at once.
    void Tap(Engine::Vec2 at) {
        shop.world->GetInput().PressPointer(at);
        shop.world->RunFrames(1);
        shop.world->GetInput().ReleasePointer(at);
        shop.world->RunFrames(1);
    }
    // The midpoint of two opposite corners, which holds whichever of them comes first. It is a
    // window position for a screen overlay canvas only; a canvas in the world gives world units,
    // which have to go through the camera before a tap.
    static Engine::Vec2 Centre(Engine::Component& c) {
        auto k = c.GetComponent<Engine::RectTransform>()->WorldCorners();
        return (k[0] + k[2]) * 0.5f;
    }
    // Window-pixel edges of a block: left, bottom, right, top.
    static std::array<float, 4> Edges(Engine::RectTransform* r) {
        // Takes corner 0 as bottom left and corner 2 as top right. A mirrored element may swap
        // them, so the paw's test sorts its corners itself.
        auto k = r->WorldCorners();
        return {k[0].x, k[0].y, k[2].x, k[2].y};
    }
};

}  // namespace

// 1016 lies inside the sequence that starts at 1014. ShopWorld is used directly because
// TutorialWorld writes the step after the manager is made, which is too late for the restart rule.
TEST(Tutorial, RestartInsideASequenceResumesAtItsStartInMemoryOnly) {
    // The manager applies it when it is made; the file keeps 1016 until the next save.
    ShopWorld shop(R"({"StageId":1,"TutorialStep":1016,"CurrentStage":{"Gold":0}})", "tutorial-resume");
    std::ifstream in(std::string(WK_TEST_FIXTURES_DIR) + "/../../content/Managers/TutorialManager.json");
    Engine::Template::InstantiateJson(*shop.world, nlohmann::json::parse(in), "Managers/TutorialManager");
    EXPECT_EQ(shop.Save().TutorialStep, 1014);
    // Parsed from the file's text, not taken from Save(), which would give the value in memory,
    // already 1014.
    auto saved = Quill::Whiskerdom::Data::GameData::FromJsonText(TestSupport::SavedText(shop.dir));
    EXPECT_EQ(saved.TutorialStep, 1016);
}

TEST(Tutorial, UIStepFramesTheElementAndOnlyItTakesTouches) {
    TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn")});
    t.Frames(0.1f);
    t.tutorial->TriggerTutorial(0.75f);
    ASSERT_TRUE(t.tutorial->IsShowTutorial);
    ASSERT_TRUE(t.tutorial->currentStep.has_value());
    // Until the hole is placed every touch is blocked.
    EXPECT_TRUE(t.tutorial->avoidTouch->ActiveInHierarchy());
    // Even the target itself gets no touch while the hole is still to come.
    t.Tap(TutorialWorld::Centre(*t.sell));
    EXPECT_EQ(t.sold, 0);

    // Covers the 0.75 s delay asked for, the time the hole takes to close in, and 0.15 s to spare.
    t.Frames(0.85f + TutorialManager::kHoleSeconds + 0.05f);
    EXPECT_FALSE(t.tutorial->avoidTouch->ActiveInHierarchy());
    // The gap is the element plus 1.5 offsets on each side (the hole is s + o, the panels o beyond).
    auto btn = TutorialWorld::Edges(t.sell->GetComponent<Engine::RectTransform>());
    // The hole is one offset larger than the element in total, so half an offset on each side; the
    // panels start a whole offset further out: 0.5 + 1 = 1.5.
    const float margin = 1.5f * TutorialManager::kOffset;
    EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->topBlock)[1], btn[3] + margin, 0.5f);
    EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->bottomBlock)[3], btn[1] - margin, 0.5f);
    EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->leftBlock)[2], btn[0] - margin, 0.5f);
    EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->rightBlock)[0], btn[2] + margin, 0.5f);
    // The side panels are only as tall as the gap, and the top and bottom panels take the corners,
    // so the four meet without overlapping.
    EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->leftBlock)[1], btn[1] - margin, 0.5f);
    EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->leftBlock)[3], btn[3] + margin, 0.5f);
    // The hole is under the overlay; its hint shows below it, on the screen.
    EXPECT_EQ(t.tutorial->tutorialUIFocus->gameObject().Parent(), &t.tutorial->blockUI->gameObject());
    EXPECT_TRUE(t.tutorial->hintBox->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(t.tutorial->hintText->GetText().empty());
    EXPECT_LT(TutorialWorld::Edges(t.tutorial->hintBox)[3], btn[1]);
    EXPECT_GT(TutorialWorld::Edges(t.tutorial->hintBox)[1], 0);

    t.Tap(TutorialWorld::Centre(*t.other));
    EXPECT_EQ(t.others, 0);
    t.Tap(TutorialWorld::Centre(*t.sell));
    EXPECT_EQ(t.sold, 1);
}

TEST(Tutorial, CompletingSavesTheNextStepAndASecondTriggerNeverReplacesTheOverlay) {
    TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn"),
                           Step(1008, 1009, TutorialType::UIInteraction, "Hud|OtherBtn")});
    // The step completes through HideBlockUI(true), which the target's own click calls here.
    t.sell->onClick.AddListener([&] { t.tutorial->HideBlockUI(true); });
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.7f);
    t.tutorial->TriggerTutorial(0);  // still 1007 and shown: nothing changes
    t.Frames(0.1f);
    EXPECT_EQ(t.tutorial->currentStep->id, 1007);
    t.Tap(TutorialWorld::Centre(*t.sell));
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    EXPECT_FALSE(t.tutorial->topBlock->gameObject().ActiveSelf());
    EXPECT_EQ(t.shop.Save().TutorialStep, 1008);
    // Completing a step also writes the file, unlike the restart rule, which changes the step in
    // memory only.
    auto saved = Quill::Whiskerdom::Data::GameData::FromJsonText(TestSupport::SavedText(t.shop.dir));
    EXPECT_EQ(saved.TutorialStep, 1008);
    // With no overlay shown, a completing action does nothing.
    t.tutorial->HideBlockUI(true);
    EXPECT_EQ(t.shop.Save().TutorialStep, 1008);

    // While 1008 is shown, a trigger re-reads the step but keeps the overlay.
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.7f);
    // Forces the save back a step under a shown overlay, so that the step re-read and the overlay
    // kept can be told apart: currentStep turns to 1007 while the hole stays on 1008's button.
    t.shop.Save().TutorialStep = 1007;
    t.tutorial->TriggerTutorial(0);
    EXPECT_EQ(t.tutorial->currentStep->id, 1007);
    EXPECT_TRUE(t.tutorial->IsShowTutorial);
    EXPECT_NEAR(TutorialWorld::Centre(*t.tutorial->tutorialUIFocus).x, TutorialWorld::Centre(*t.other).x, 0.5f);
}

TEST(Tutorial, SceneObjectStepCutsTheHoleAtItsScreenPoint) {
    // The hole asked for is 1.5 by 1.2 world units, which at 100 canvas units each gives the 150
    // by 120 checked below. No offset is added to it, as it is for a UI element.
    TutorialWorld t(1004, {Step(1004, 1005, TutorialType::ObjectInteraction, "|Crate|1.5|1.2")});
    t.Frames(0.1f);
    t.tutorial->TriggerTutorial(0);
    t.Frames(TutorialManager::kHoleSeconds + 0.1f);
    auto* cam = t.camera->GetComponent<Engine::Camera>();
    Engine::Vec2 at = cam->WorldToScreenPoint({2, -3});
    EXPECT_NEAR(TutorialWorld::Centre(*t.tutorial->tutorialUIFocus).x, at.x, 0.5f);
    EXPECT_NEAR(TutorialWorld::Centre(*t.tutorial->tutorialUIFocus).y, at.y, 0.5f);
    // 100 canvas units a world unit at the reference screen.
    EXPECT_NEAR(t.tutorial->tutorialUIFocus->Size().x, 150, 0.5f);
    EXPECT_NEAR(t.tutorial->tutorialUIFocus->Size().y, 120, 0.5f);
    // The scene focus hangs under the manager's own object, not under the crate, even with
    // setParent left true.
    EXPECT_EQ(t.tutorial->tutorialSceneFocus->Parent(), &t.tutorial->gameObject());
}

TEST(Tutorial, CameraStepMovesWithoutOverlayThenChainsToTheNextStep) {
    TutorialWorld t(1001, {Step(1001, 1002, TutorialType::CameraFocus, "|Crate"),
                           Step(1002, 1003, TutorialType::ObjectInteraction, "|Crate|1|1")});
    t.tutorial->TriggerTutorial(0);
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    t.tutorial->TriggerTutorial(0);  // a second trigger while moving starts no second move
    // The move is still running after these 18 frames and over after the 22 that follow, so the
    // save must not advance before the camera arrives.
    t.Frames(0.25f);
    EXPECT_EQ(t.shop.Save().TutorialStep, 1001);
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    t.Frames(0.3f);
    EXPECT_FLOAT_EQ(t.camera->transform().Position().y, -3);
    // The crate is at x 2, yet the camera keeps its own x and takes only the crate's y.
    EXPECT_FLOAT_EQ(t.camera->transform().Position().x, 0);
    // Nothing triggered 1002 here: the end of the move saves it and shows its overlay by itself.
    EXPECT_EQ(t.shop.Save().TutorialStep, 1002);
    EXPECT_TRUE(t.tutorial->IsShowTutorial);
    EXPECT_EQ(t.tutorial->currentStep->id, 1002);
}

TEST(Tutorial, StepsThatCannotRunShowNothing) {
    // log is a piece of text that some entry of the world's log must contain, or null where the
    // test asks for no message.
    struct Case { const char* name; int saved; TutorialConfig step; const char* log; };
    const Case cases[] = {
        {"no step for the saved id", 1050, Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn"), nullptr},
        {"another stage", 1007, Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn", 2), nullptr},
        {"missing target", 1007, Step(1007, 1008, TutorialType::UIInteraction, "Hud|BuyBtn"), "finds no \"BuyBtn\""},
        {"bad size", 1004, Step(1004, 1005, TutorialType::ObjectInteraction, "|Crate|wide|1"), "must be numbers"},
        {"short param", 1004, Step(1004, 1005, TutorialType::ObjectInteraction, "|Crate"), "needs 4 fields"},
        {"scene object as UI", 1007, Step(1007, 1008, TutorialType::UIInteraction, "|Crate"), "not a UI element"},
    };
    for (const Case& c : cases) {
        TutorialWorld t(c.saved, {c.step});
        t.tutorial->TriggerTutorial(0);
        t.Frames(0.8f);
        EXPECT_FALSE(t.tutorial->IsShowTutorial) << c.name;
        // A touch block left up with no overlay would shut the player out of the whole game.
        EXPECT_FALSE(t.tutorial->avoidTouch->ActiveInHierarchy()) << c.name;
        if (c.log) {
            bool said = false;
            for (const auto& e : t.shop.world->GetLog().Entries()) said |= e.text.find(c.log) != std::string::npos;
            EXPECT_TRUE(said) << c.name;
        }
        // With nothing shown there is nothing to complete, so a step that could not run must not
        // be skipped by the action that would have ended it.
        t.tutorial->HideBlockUI(true);
        EXPECT_EQ(t.shop.Save().TutorialStep, c.saved) << c.name;
    }
}

TEST(Tutorial, AnOverlayWhoseTargetGoesAwayIsTakenDownWithoutCompleting) {
    TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn")});
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.7f);
    // Makes sure the panels were up, or the checks after the button is hidden would pass without
    // proving anything.
    ASSERT_TRUE(t.tutorial->topBlock->gameObject().ActiveSelf());
    t.sell->gameObject().SetActive(false);
    t.Frames(0.05f);
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    EXPECT_FALSE(t.tutorial->topBlock->gameObject().ActiveSelf());
    // The step is kept, so the next trigger can show it again.
    EXPECT_EQ(t.shop.Save().TutorialStep, 1007);
    // Hidden before the hole is placed: the same.
    t.sell->gameObject().SetActive(true);
    t.tutorial->TriggerTutorial(0.5f);
    // Hidden after the trigger found it but before the 0.5 s delay ran out. A target already
    // hidden when the trigger comes is a different case: a UI step shows it again.
    t.sell->gameObject().SetActive(false);
    t.Frames(0.7f);
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    EXPECT_FALSE(t.tutorial->avoidTouch->ActiveInHierarchy());
}

TEST(Tutorial, AStageThatGoesTakesItsOverlayAlongAndTheTriggerThatCameWithTheChangeIsKept) {
    TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn")});
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.7f);
    // The shop under it replaced: the target is destroyed with it.
    t.shop.world->Destroy(&t.sell->gameObject());
    // t.sell dangles from here on, so the rest of the test works with a button of its own.
    t.Frames(0.05f);
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    EXPECT_FALSE(t.tutorial->avoidTouch->ActiveInHierarchy());
    EXPECT_EQ(t.shop.Save().TutorialStep, 1007);

    // The HUD set for a stage hides the target, and the stage's own trigger
    // follows at once, before the overlay noticed: it is shown again.
    Engine::Button* sell = TutorialWorld::MakeButton(t.other->gameObject().Parent(), "SellBtn", {-200, -500}, {240, 120});
    // The new button has the same name under the same root, so the unchanged step 1007 finds it.
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.7f);
    ASSERT_TRUE(t.tutorial->IsShowTutorial);
    // No frame runs between hiding the button and the trigger, so the overlay has had no chance to
    // notice and take itself down.
    sell->gameObject().SetActive(false);
    t.tutorial->TriggerTutorial(0);  // a UI step's target found hidden under its root is shown
    t.Frames(0.7f);
    EXPECT_TRUE(t.tutorial->IsShowTutorial);
    EXPECT_TRUE(sell->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(t.tutorial->avoidTouch->ActiveInHierarchy());
    EXPECT_NEAR(TutorialWorld::Centre(*t.tutorial->tutorialUIFocus).x, TutorialWorld::Centre(*sell).x, 0.5f);
}

TEST(Tutorial, AScreenOpenedOverTheTargetTakesTheOverlayDownSoThePlayerCanCloseIt) {
    struct Case {
        const char* name;
        int order;      // the covering screen's canvas
        float seconds;  // how long it stays
        // Whether the overlay must be gone afterwards. That takes a screen that lies between the
        // HUD and the overlay and stays long enough: 0.2 s is put up with, 1 s is not.
        bool removed;
    };
    const Case cases[] = {
        {"a screen under the overlay", 20, 1.0f, true},
        {"one sliding past", 20, 0.2f, false},
        {"the loading screen, above the overlay", 1500, 1.0f, false},
    };
    for (const Case& c : cases) {
        TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn")});
        t.tutorial->TriggerTutorial(0);
        t.Frames(0.7f);
        Engine::GameObject* screen = t.shop.world->CreateObject("Popup");
        screen->AddComponent<Engine::RectTransform>();
        screen->AddComponent<Engine::Canvas>()->sortingOrder = c.order;
        screen->AddComponent<Engine::CanvasScaler>();
        int closed = 0;
        // As large as the whole reference screen, so it covers the target and every other spot a
        // tap may land on.
        Engine::Button* dim = TutorialWorld::MakeButton(screen, "Dim", {0, 0}, {1080, 1920});
        dim->onClick.AddListener([&] { ++closed; });
        t.Frames(c.seconds);
        // The screen is gone again before the check, so an overlay that was taken down must also
        // stay down.
        screen->SetActive(false);
        t.Frames(0.1f);
        EXPECT_EQ(!t.tutorial->IsShowTutorial, c.removed) << c.name;
        EXPECT_EQ(t.shop.Save().TutorialStep, 1007) << c.name;
        if (!c.removed) continue;
        // Nothing of the overlay is left to hold the player back.
        screen->SetActive(true);
        // This spot was under a dark panel while the overlay was up. The tap must now reach the
        // popup's button, which lies above OtherBtn because its canvas sorts at 20 against 10.
        t.Tap(TutorialWorld::Centre(*t.other));
        EXPECT_EQ(closed, 1) << c.name;
        EXPECT_FALSE(t.tutorial->topBlock->gameObject().ActiveSelf()) << c.name;
    }
}

TEST(Tutorial, ThePawStaysOnTheScreenBesideATargetAtItsEdge) {
    struct Case {
        const char* name;
        Engine::Vec2 at;  // the target, from the screen's centre
        // The side of the hole the paw must be on: x 1 is right of it, y 1 below it. At x 460 the
        // 240 wide target reaches to 580, past the 540 that is half of a 1080 wide screen, so the
        // paw has to go left: -1.
        Engine::Vec2 mirror;
    };
    const Case cases[] = {
        {"the middle: the layout's side", {0, 0}, {1, 1}},
        {"the right edge (next stage)", {460, 880}, {-1, 1}},
        {"the bottom (feature bar)", {-320, -890}, {1, -1}},
        {"the bottom right corner", {460, -890}, {-1, -1}},
    };
    for (const Case& c : cases) {
        TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn")});
        t.sell->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(c.at);
        t.tutorial->TriggerTutorial(0);
        t.Frames(0.8f);
        const Engine::Vec2 screen = t.shop.world->GetInput().ScreenSize();
        auto* paw = t.tutorial->pointerPaw->GetComponent<Engine::RectTransform>();
        auto k = paw->WorldCorners();
        // Sorted, because a mirrored paw can have its corners the other way round.
        const float x0 = std::min(k[0].x, k[2].x), x1 = std::max(k[0].x, k[2].x);
        const float y0 = std::min(k[0].y, k[2].y), y1 = std::max(k[0].y, k[2].y);
        EXPECT_GE(x0, 0) << c.name;
        EXPECT_LE(x1, screen.x) << c.name;
        EXPECT_GE(y0, 0) << c.name;
        EXPECT_LE(y1, screen.y) << c.name;
        // It still touches the hole: its tip is on the target's side of the paw.
        const Engine::Vec2 hole = TutorialWorld::Centre(*t.tutorial->tutorialUIFocus);
        EXPECT_EQ((x0 + x1) / 2 > hole.x ? 1.0f : -1.0f, c.mirror.x) << c.name;
        // Window y grows upward, so a smaller y is below the hole and counts as 1.
        EXPECT_EQ((y0 + y1) / 2 < hole.y ? 1.0f : -1.0f, c.mirror.y) << c.name;
        // The hint keeps clear of the paw.
        auto h = TutorialWorld::Edges(t.tutorial->hintBox);
        // Two rectangles are clear of each other when one lies wholly above, below, right or left
        // of the other, tested here in that order.
        EXPECT_TRUE(h[1] >= y1 || h[3] <= y0 || h[0] >= x1 || h[2] <= x0) << c.name;
    }
}

TEST(Tutorial, TheTutorialBoxOpensOnItsClockAndOnlyThroughTheHole) {
    TutorialWorld t(1004, {Step(1004, 1005, TutorialType::ObjectInteraction, "|AddSlotBox|1|1")});
    auto* pools = Quill::Whiskerdom::Manager::ObjectPoolManager::Instance();
    using Quill::Whiskerdom::Controller::AddBoxController;
    int opened = 0, otherOpened = 0;
    // A box from an earlier purchase, left under what will be a dark panel.
    Engine::GameObject* other = pools->GetObjectFromPool("AddBox");
    other->transform().SetPosition({-3, 4, 0});
    other->GetComponent<AddBoxController>()->SetData([&](Engine::Vec3) { ++otherOpened; });
    Engine::GameObject* box = pools->GetObjectFromPool("AddBox");
    // Name and position come before SetData, which triggers the step at once: the step looks for
    // AddSlotBox by name and cuts its hole where the box stands.
    box->SetName("AddSlotBox");
    box->transform().SetPosition({1, -2, 0});
    auto* controller = box->GetComponent<AddBoxController>();
    controller->SetData([&](Engine::Vec3) { ++opened; });  // at step 1004: triggers the step itself
    // A label of the shop drawn over the box does not keep the tap from it.
    Engine::GameObject* label = t.shop.world->CreateObject("Label");
    label->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 200});
    label->AddComponent<Engine::Canvas>()->renderMode = Engine::CanvasRenderMode::WorldSpace;
    label->AddComponent<Engine::Image>();
    // Brings 200 canvas units down to 2 world units, so the label covers the box's middle and the
    // tap half a unit above it.
    label->transform().SetLocalScale({0.01f, 0.01f, 1});
    label->transform().SetPosition(box->transform().Position());
    EXPECT_TRUE(t.tutorial->IsShowTutorial);
    EXPECT_FALSE(controller->CanOpen());

    auto* cam = t.camera->GetComponent<Engine::Camera>();
    auto tapWorld = [&](Engine::Vec2 p) { t.Tap(cam->WorldToScreenPoint(p)); };
    t.Frames(1.3f);  // the hole is in place, the box not yet ready
    // With the touch block gone, a tap that opens nothing is held off by the box's own clock and
    // not by the overlay.
    ASSERT_FALSE(t.tutorial->avoidTouch->ActiveSelf());
    EXPECT_FALSE(controller->CanOpen());
    tapWorld({1, -1.5f});
    EXPECT_EQ(opened, 0);
    // About 1.3 s had passed at the first tap; this brings it to about 1.6 s, past the 1.5 s the
    // box waits.
    t.Frames(0.25f);
    EXPECT_TRUE(controller->CanOpen());
    tapWorld(other->transform().Position().xy());
    EXPECT_EQ(otherOpened, 0);  // under the dark panel
    tapWorld(box->transform().Position().xy());
    EXPECT_EQ(opened, 1);
    // Opening the box completes the step: its controller takes the overlay down and saves 1005.
    EXPECT_FALSE(t.tutorial->IsShowTutorial);
    EXPECT_EQ(t.shop.Save().TutorialStep, 1005);
    // The same tap as before now opens the other box, so it was the panel that kept the touch from
    // it.
    tapWorld(other->transform().Position().xy());
    EXPECT_EQ(otherOpened, 1);  // the overlay is gone
}

TEST(Tutorial, ASettledHoleFollowsItsTargetWhenTheWindowOrTheTargetMoves) {
    TutorialWorld t(1007, {Step(1007, 1008, TutorialType::UIInteraction, "Hud|SellBtn")});
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.8f);
    auto* btn = t.sell->GetComponent<Engine::RectTransform>();
    // Reads the button's edges afresh at each call, so the expected place moves along with the
    // button and the window.
    auto check = [&](const char* what) {
        auto b = TutorialWorld::Edges(btn);
        auto hole = TutorialWorld::Centre(*t.tutorial->tutorialUIFocus);
        EXPECT_NEAR(hole.x, (b[0] + b[2]) / 2, 1) << what;
        EXPECT_NEAR(hole.y, (b[1] + b[3]) / 2, 1) << what;
        EXPECT_NEAR(TutorialWorld::Edges(t.tutorial->topBlock)[1] - b[3], TutorialWorld::Edges(t.tutorial->leftBlock)[3] - b[3], 1) << what;
    };
    check("settled");
    btn->SetAnchoredPosition({150, 300});  // a list scrolled under the hole
    t.Frames(0.05f);
    check("moved");
    // Adds up to 12 units right and 8 down. A hole that ignored moves too small for one frame
    // would be left far beyond the 1 pixel allowed.
    for (int i = 0; i < 40; ++i) {  // a slow drift, less than a unit a frame
        btn->SetAnchoredPosition(btn->AnchoredPosition() + Engine::Vec2{0.3f, -0.2f});
        t.shop.world->RunFrames(1);
    }
    check("drifted");
    // At this size canvas units no longer fall on whole pixels, which puts the rounding of the
    // panels' edges to the test.
    t.shop.world->GetInput().SetScreenSize({723, 1601});  // a taller window, odd sizes
    t.Frames(0.05f);
    check("resized");
    // The panels meet on whole pixels, so no seam is drawn where they touch.
    const auto top = TutorialWorld::Edges(t.tutorial->topBlock), bottom = TutorialWorld::Edges(t.tutorial->bottomBlock);
    const auto left = TutorialWorld::Edges(t.tutorial->leftBlock), right = TutorialWorld::Edges(t.tutorial->rightBlock);
    for (float edge : {top[1], bottom[3], left[1], left[2], left[3], right[0], right[1], right[3]})
        EXPECT_NEAR(edge, std::round(edge), 0.01f);
    EXPECT_NEAR(left[3], top[1], 0.01f);
    EXPECT_NEAR(right[1], bottom[3], 0.01f);
    // The gap must still let a touch through to the button after the moves and the resize, not
    // just look right.
    t.Tap(TutorialWorld::Centre(*t.sell));
    EXPECT_EQ(t.sold, 1);
}

// Other steps wait for a trigger once the one before is done, as 1008 does after 1007. Here
// HideBlockUI alone must bring up 1018, with no call to TriggerTutorial between them.
TEST(Tutorial, CompletingIntoStep1018TriggersItAtOnce) {
    TutorialWorld t(1017, {Step(1017, 1018, TutorialType::UIInteraction, "Hud|SellBtn"),
                           Step(1018, 1019, TutorialType::UIInteraction, "Hud|OtherBtn")});
    t.tutorial->TriggerTutorial(0);
    t.Frames(0.8f);
    t.tutorial->HideBlockUI(true);
    EXPECT_EQ(t.shop.Save().TutorialStep, 1018);
    EXPECT_TRUE(t.tutorial->IsShowTutorial);
    ASSERT_TRUE(t.tutorial->currentStep.has_value());
    EXPECT_EQ(t.tutorial->currentStep->id, 1018);
}
