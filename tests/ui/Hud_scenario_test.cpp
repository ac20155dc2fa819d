#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/StageManager.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "stage/StageController.h"
#include "support/ShippedGame.h"
#include "core/LocalDataManager.h"
#include "ui/BussinessUI.h"
#include "ui/CameraManager.h"
#include "ui/CommonUI.h"
#include "ui/ExpandUI.h"
#include "ui/LevelUpProductUI.h"
#include "ui/NewProductUI.h"
#include "ui/ProductUIManager.h"
#include "ui/StageUpgradeUI.h"
#include "ui/StoreUI.h"
#include "ui/WorldMapUI.h"
#include "ui/UIButton.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using Manager::GameManager;
using Manager::UIManager;
namespace fs = std::filesystem;

namespace {

// The shipped game on a save of our choosing, run until its shop is open.
struct Shop : TestSupport::SavedShop {
    explicit Shop(const std::string& saveJson) : SavedShop("hud", saveJson) {}
    Engine::Vec2 PointOf(const std::string& name) {
        Engine::Vec2 at;
        std::string why;
        EXPECT_TRUE(Engine::PlayScript::TapPoint(W(), name, at, why)) << why;
        return at;
    }
};

std::string SaveOn(int stage, int step, const std::string& stageRecord = "{}") {
    return "{\"StageId\":" + std::to_string(stage) + ",\"TutorialStep\":" + std::to_string(step) +
           ",\"LastTime\":1767225600,\"CurrentStage\":" + stageRecord + "}";
}

std::string ThreeProducts(int a, int b, int c, double gold) {
    auto p = [](int type, int level, double cost) {
        return "{\"ProductType\":" + std::to_string(type) + ",\"ProductLevel\":" + std::to_string(level) + ",\"ProductCost\":" +
               std::to_string(cost) + ",\"ProductUpgradeCost\":900,\"ProductTime\":1,\"upgradeCost\":900}";
    };
    return "{\"Gold\":" + std::to_string(gold) + ",\"CurrentUpgradeIds\":[101],\"CurrentProducts\":[" + p(1, a, 60) + "," + p(2, b, 95) +
           "," + p(3, c, 80) + "]}";
}

bool Shown(const Engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }
bool Shown(const Engine::GameObject* g) { return g && g->ActiveInHierarchy(); }

}  // namespace

// What the HUD offers at each stage start, by the saved tutorial step (steps
// chosen outside the resume table, which would move them).
TEST(HudGating, FeaturesFollowTheStageAndTheTutorialStep) {
    struct Case {
        int stage, step;
        bool diamonds, bar, upgrade, merchandise, cosmetics, store, settings, offers = false;
    };
    const Case cases[] = {
        {1, 1005, false, false, false, false, false, false, false},
        {1, 1010, false, true, true, false, false, false, false},
        {2, 1013, true, true, true, false, false, false, true},
        {2, 1014, true, true, true, true, false, false, true},
        {3, 1014, true, true, true, true, false, false, true},
        {4, 1014, true, true, true, true, false, true, true},
        {4, 1018, true, true, true, true, true, true, true},
        // Past the tutorial's stages everything is on, the map too (the
        // booster clock waits for a booster).
        {5, 1021, true, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        Shop shop(SaveOn(c.stage, c.step));
        UIManager& ui = shop.Ui();
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", step " + std::to_string(c.step));
        ASSERT_NE(shop.Stage(), nullptr);
        EXPECT_EQ(Shown(ui.commonUI->diamondObj), c.diamonds);
        EXPECT_TRUE(Shown(ui.commonUI->goldText));
        EXPECT_TRUE(Shown(ui.progressImg));
        EXPECT_TRUE(Shown(ui.nextStageBtn));
        EXPECT_EQ(Shown(ui.bottomBar), c.bar);
        EXPECT_EQ(UIManager::FeatureOpen(ui.upgradeBtn), c.upgrade);
        EXPECT_EQ(UIManager::FeatureOpen(ui.merchandiseBtn), c.merchandise);
        EXPECT_EQ(UIManager::FeatureOpen(ui.cosmeticBtn), c.cosmetics);
        EXPECT_EQ(Shown(ui.storeBtn), c.store);
        EXPECT_EQ(Shown(ui.settingBtn), c.settings);
        EXPECT_FALSE(Shown(ui.instantGoldBtn));  // no offer was made yet
        EXPECT_EQ(Shown(ui.marketingBtn), c.offers);
        EXPECT_FALSE(Shown(ui.buffTimeBtn));
    }
}

// The tutorial widens the HUD step by step; at 1007 the upgrades open only
// once the first upgrade's 5 gold is there.
TEST(HudGating, TheTutorialOpensWhatItHasReached) {
    Shop shop(SaveOn(1, 1005));
    UIManager& ui = shop.Ui();
    struct Case {
        int step;
        double gold;
        bool upgrade, merchandise, cosmetics, store;
    };
    const Case cases[] = {
        {1007, 4, false, false, false, false}, {1007, 5, true, false, false, false}, {1008, 0, true, false, false, false},
        {1011, 0, true, false, false, false},  {1012, 0, true, true, false, false},  {1017, 0, true, true, false, false},
        {1018, 0, true, true, true, false},    {1021, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + ", gold " + std::to_string(c.gold));
        shop.Save().TutorialStep = 1005;
        ui.ActiveUIs(1);  // everything closed again
        shop.Save().TutorialStep = c.step;
        shop.Save().CurrentStage.Gold = c.gold;
        ui.ActiveUIForTutorial();
        EXPECT_EQ(Shown(ui.bottomBar), c.upgrade);
        EXPECT_EQ(UIManager::FeatureOpen(ui.upgradeBtn), c.upgrade);
        EXPECT_EQ(UIManager::FeatureOpen(ui.merchandiseBtn), c.merchandise);
        EXPECT_EQ(UIManager::FeatureOpen(ui.cosmeticBtn), c.cosmetics);
        EXPECT_EQ(Shown(ui.storeBtn), c.store);
    }
}

// Only a progress of exactly 1 points at the next stage; more than 1 fills the bar and nothing else.
TEST(HudProgress, TheNextStageArrowOnlyAtExactlyOne) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(5, 3, 2, 10)));
    UIManager& ui = shop.Ui();
    const std::tuple<float, float, bool> cases[] = {{0.5f, 0.5f, false}, {0.999f, 0.999f, false}, {1.0f, 1.0f, true}, {1.2f, 1.0f, false}};
    for (auto [value, fill, arrow] : cases) {
        ui.UpdateProgress(value);
        EXPECT_FLOAT_EQ(ui.progressImg->fillAmount, fill) << value;
        EXPECT_EQ(ui.nextStageArrow->ActiveSelf(), arrow) << value;
    }
}

TEST(HudInstantGold, GrantsNothingBeforeAnOfferThenFiveTimesTheDearestPrice) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(5, 3, 2, 10)));
    UIManager& ui = shop.Ui();
    ui.GetInstantGold();
    EXPECT_DOUBLE_EQ(shop.Save().CurrentStage.Gold, 10);
    ui.ActiveAllUI();
    EXPECT_FALSE(Shown(ui.instantGoldBtn)) << "a button that offers +0";
    ui.ShowInstantGold();
    EXPECT_TRUE(Shown(ui.instantGoldBtn));
    EXPECT_DOUBLE_EQ(ui.instantGold, 95 * 5);
    EXPECT_EQ(ui.instantGoldText->GetText(), "+" + Utils::GameUtilities::ConvertGold(475));
    shop.Tap("InstantGoldBtn");
    EXPECT_DOUBLE_EQ(shop.Save().CurrentStage.Gold, 10 + 475);
    EXPECT_FALSE(Shown(ui.instantGoldBtn));
    // Collected, the offer is gone: the next stage start does not show it again.
    ui.ActiveAllUI();
    EXPECT_FALSE(Shown(ui.instantGoldBtn));
    ui.GetInstantGold();
    EXPECT_DOUBLE_EQ(shop.Save().CurrentStage.Gold, 10 + 475);
}

// A label at x = 0 counts as left of the middle.
TEST(ProductPopups, OpenTowardsTheMiddleAndALabelAtZeroCountsAsLeft) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(5, 3, 2, 10)));
    auto* popups = Manager::ProductUIManager::Instance();
    const Data::ProductData product = shop.Save().CurrentStage.CurrentProducts.front();
    const Config::StageProductConfigData* locked = &shop.Stage()->stageConfig->products.front();
    struct Case {
        float x;
        float levelX, levelFlip, newX, newFlip;
    };
    for (const Case& c : {Case{0, 65, 1, 50, -1}, Case{0.01f, -65, -1, -50, 1}, Case{-2, 65, 1, 50, -1}}) {
        SCOPED_TRACE("label at x = " + std::to_string(c.x));
        popups->ShowUpgradeProductUI({c.x, 1}, product);
        auto* level = popups->LevelProductUI();
        EXPECT_FLOAT_EQ(level->transform().LocalPosition().x, c.levelX);
        EXPECT_FLOAT_EQ(level->BackGround()->transform().LocalScale().x, c.levelFlip);
        popups->ShowNewProductUI({c.x, 1}, *locked);
        auto* fresh = popups->NewProductUI();
        EXPECT_FALSE(level->gameObject().ActiveSelf()) << "one popup at a time";
        EXPECT_FLOAT_EQ(fresh->transform().LocalPosition().x, c.newX);
        EXPECT_FLOAT_EQ(fresh->BackGround()->transform().LocalScale().x, c.newFlip);
    }
}

// Only a total level of exactly completeLevel opens the way on.
TEST(ExpandScreen, ButtonOnlyAtExactlyTheCompleteLevelAndTheRequirementText) {
    struct Case {
        int a, b, c;
        bool open;
    };
    for (const Case& c : {Case{25, 25, 24, false}, Case{25, 25, 25, true}, Case{24, 25, 25, false}}) {
        Shop shop(SaveOn(1, 1010, ThreeProducts(c.a, c.b, c.c, 10)));
        shop.Ui().OpenExpandUI();
        shop.W().RunFrames(2);
        const UI::ExpandUI* expand = shop.Ui().expandUI;
        ASSERT_TRUE(Shown(expand));
        EXPECT_EQ(expand->expandBtn->Interactable(), c.open) << c.a + c.b + c.c;
        EXPECT_EQ(expand->requireText->GetText(), "Reach <color=white>Level 25</color> on all worktops");
        EXPECT_EQ(expand->nextNameText->GetText(), "Market Street");
    }
}

// Moving on from the last shop the road reaches starts that shop afresh, and
// the screen says so instead of naming the shop after it.
TEST(ExpandScreen, OnTheLastShopItOffersThisShopAfresh) {
    Shop shop(SaveOn(4, 1021));
    shop.Ui().OpenExpandUI();
    shop.W().RunFrames(2);
    const UI::ExpandUI* expand = shop.Ui().expandUI;
    ASSERT_TRUE(Shown(expand));
    EXPECT_EQ(expand->nextNameText->GetText(), "Castle Gate, afresh");
    EXPECT_EQ(expand->titleText->GetText(), "Start Afresh");
    EXPECT_EQ(expand->expandText->GetText(), "Start again");
    EXPECT_EQ(expand->requireText->GetText(), "Level <color=white>50</color> on all worktops, then this shop starts over from 2 gold");
    EXPECT_EQ(expand->nextImg->sprite, expand->currentImg->sprite);
}

// With gold for exactly one level the held button buys one and greys out.
TEST(LevelUpHold, StopsWhenTheGoldRunsShort) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(5, 3, 2, 0)));
    Data::ProductData& potion = shop.Save().CurrentStage.CurrentProducts.front();
    shop.Tap("Label_HPPotion");
    auto* level = Manager::ProductUIManager::Instance()->LevelProductUI();
    ASSERT_TRUE(Shown(level));
    GameManager::Instance()->AddPlayerCurrency(Utils::CurrencyType::Gold, potion.ProductUpgradeCost);
    shop.W().RunFrames(1);
    ASSERT_TRUE(level->UpgradeBtn()->interactable());
    const int before = potion.ProductLevel;
    const Engine::Vec2 at = shop.PointOf("LevelUpProductUI/UpgradeBtn");
    shop.W().GetInput().PressPointer(at);
    shop.W().RunFrames(70);
    shop.W().GetInput().ReleasePointer(at);
    shop.W().RunFrames(2);
    EXPECT_EQ(potion.ProductLevel, before + 1);
    EXPECT_FALSE(level->UpgradeBtn()->interactable());
}

// A drag that starts on the interface leaves the shop where it is.
TEST(CameraDrag, IgnoredOverTheInterfaceFollowsTheFingerElsewhere) {
    Shop shop(SaveOn(2, 1014));
    Engine::Camera* cam = Engine::Camera::Main(shop.W());
    ASSERT_NE(cam, nullptr);
    auto drag = [&](Engine::Vec2 from, float dy) {
        Engine::Input& in = shop.W().GetInput();
        in.PressPointer(from);
        for (int i = 1; i <= 10; ++i) {
            in.MovePointer({from.x, from.y + dy * static_cast<float>(i) / 10});
            shop.W().RunFrames(1);
        }
        in.ReleasePointer({from.x, from.y + dy});
        shop.W().RunFrames(1);
    };
    const float top = cam->transform().Position().y;
    drag(shop.PointOf("MainUI/UpgradeBtn"), 300);
    EXPECT_FLOAT_EQ(cam->transform().Position().y, top);
    const Engine::Vec2 screen = shop.W().GetInput().ScreenSize();
    drag({screen.x / 2, screen.y / 2}, 300);
    EXPECT_LT(cam->transform().Position().y, top) << "dragging the floor up shows what is further down";
    EXPECT_FLOAT_EQ(cam->transform().Position().x, 0);

    // A drag let go over the interface is over: the next press on the shop
    // starts a new one where it lands instead of jumping the view.
    Engine::Input& in = shop.W().GetInput();
    const Engine::Vec2 floor{screen.x / 2, screen.y / 2};
    const Engine::Vec2 button = shop.PointOf("MainUI/UpgradeBtn");
    in.PressPointer(floor);
    shop.W().RunFrames(1);
    in.MovePointer({floor.x, floor.y + 100});
    shop.W().RunFrames(1);
    in.MovePointer(button);
    shop.W().RunFrames(1);
    in.ReleasePointer(button);
    shop.W().RunFrames(1);
    const float before = cam->transform().Position().y;
    in.PressPointer(floor);
    shop.W().RunFrames(2);
    EXPECT_FLOAT_EQ(cam->transform().Position().y, before);
    in.ReleasePointer(floor);
    shop.W().RunFrames(1);
}

// The title bar, the close control and the list stay inside the panel's
// rounded frame, and a product popup left open closes with the screen's opening.
TEST(FullScreens, TitleBarsAndListsSitInsideTheirPanelsAndOpenAlone) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(5, 3, 2, 10)));
    UIManager& ui = shop.Ui();
    auto* popups = Manager::ProductUIManager::Instance();
    const float frame = 30;  // the panel art's outline and inner rim, in canvas units
    auto inside = [&](Engine::GameObject* panel, const char* part, float margin) {
        SCOPED_TRACE(part);
        Engine::GameObject* g = panel->Find(part);
        ASSERT_NE(g, nullptr);
        const auto p = panel->GetComponent<Engine::RectTransform>()->WorldCorners();
        const auto c = g->GetComponent<Engine::RectTransform>()->WorldCorners();
        const float s = panel->transform().LossyScale().x;  // canvas units to window pixels
        EXPECT_GE(c[0].x, p[0].x + margin * s);
        EXPECT_GE(c[0].y, p[0].y + margin * s);
        EXPECT_LE(c[2].x, p[2].x - margin * s);
        EXPECT_LE(c[2].y, p[2].y - margin * s);
    };
    auto below = [](Engine::GameObject* panel, const char* upper, const char* lower) {
        const float bottom = panel->Find(upper)->GetComponent<Engine::RectTransform>()->WorldCorners()[0].y;
        const float top = panel->Find(lower)->GetComponent<Engine::RectTransform>()->WorldCorners()[2].y;
        EXPECT_LT(top, bottom) << lower << " reaches up under " << upper;
    };

    popups->ShowUpgradeProductUI({-1, 1}, shop.Save().CurrentStage.CurrentProducts.front());
    shop.Tap("MainUI/UpgradeBtn");
    EXPECT_FALSE(popups->AnyOpen());
    Engine::GameObject* upgrades = ui.stageUpgradeUI->gameObject().Find("Panel");
    for (const char* part : {"Header", "CloseBtn", "ScrollView", "Scrollbar"}) inside(upgrades, part, frame);
    below(upgrades, "Header", "ScrollView");
    below(upgrades, "CloseBtn", "ScrollView");
    ui.stageUpgradeUI->Hide();

    popups->ShowNewProductUI({1, 1}, shop.Stage()->stageConfig->products.back());
    ui.OpenExpandUI();
    EXPECT_FALSE(popups->AnyOpen());
    Engine::GameObject* expand = ui.expandUI->gameObject().Find("Panel");
    for (const char* part : {"Header", "CloseBtn", "ExpandBtn", "WorldMapBtn"}) inside(expand, part, frame);
    below(expand, "Header", "CurrentImg");
    below(expand, "Header", "NextImg");
}

// The first tutorial step starts behind a held start-up message; the player
// reads the message first, then the tutorial is there to follow.
TEST(LoadingScreen, AStartUpMessageStaysAboveTheFirstTutorialStepUntilTapped) {
    Shop shop("{\"StageId\":1, garbage");
    shop.W().RunFrames(70 * 8);
    UIManager& ui = shop.Ui();
    ASSERT_TRUE(ui.LoadingUI()->ActiveSelf());
    EXPECT_NE(ui.loadingMessage->GetText().find("could not be read"), std::string::npos) << ui.loadingMessage->GetText();
    EXPECT_TRUE(ui.loadingMessage->gameObject().ActiveInHierarchy());
    auto* tutorial = Manager::TutorialManager::Instance();
    ASSERT_TRUE(tutorial->IsShowTutorial) << "the tutorial has begun behind the message";
    Engine::Vec2 at;
    std::string why;
    for (const char* name : {"Label_HPPotion", "Focus"}) {
        EXPECT_FALSE(Engine::PlayScript::TapPoint(shop.W(), name, at, why)) << name;
        EXPECT_NE(why.find("covered by LoadingUI"), std::string::npos) << why;
    }
    shop.Tap("LoadingUI");
    EXPECT_FALSE(ui.LoadingUI()->ActiveSelf());
    EXPECT_TRUE(tutorial->IsShowTutorial);
    EXPECT_TRUE(Engine::PlayScript::TapPoint(shop.W(), "Label_HPPotion", at, why)) << why;
}

// Buying the stage's last level closes the popup it was bought in: the way on is the next-stage button.
TEST(ProductPopups, CloseWhenTheStageIsComplete) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(5, 3, 2, 10)));
    auto* popups = Manager::ProductUIManager::Instance();
    popups->ShowUpgradeProductUI({-1, 1}, shop.Save().CurrentStage.CurrentProducts.front());
    shop.Ui().UpdateProgress(0.9f);
    EXPECT_TRUE(popups->AnyOpen());
    shop.Ui().UpdateProgress(1.0f);
    EXPECT_FALSE(popups->AnyOpen());
    EXPECT_TRUE(shop.Ui().nextStageArrow->ActiveSelf());
    // Once complete, a popup opened to look at a product stays open.
    popups->ShowUpgradeProductUI({-1, 1}, shop.Save().CurrentStage.CurrentProducts.front());
    shop.Ui().UpdateProgress(1.0f);
    EXPECT_TRUE(popups->AnyOpen());
}

// A clock behind the save stops start-up: the message stays, and nothing says the shop is opening.
TEST(LoadingScreen, AStoppedStartUpShowsItsMessageWithoutTheOpeningLine) {
    Shop shop(R"({"StageId":1,"TutorialStep":1010,"LastTime":4102444800})");
    UIManager& ui = shop.Ui();
    ASSERT_TRUE(ui.LoadingUI()->ActiveSelf());
    EXPECT_NE(ui.loadingMessage->GetText().find("clock"), std::string::npos) << ui.loadingMessage->GetText();
    EXPECT_TRUE(ui.loadingMessage->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(ui.loadingText->gameObject().ActiveSelf());
    shop.W().RunFrames(70);
    EXPECT_FALSE(ui.loadingText->gameObject().ActiveSelf());
}

// Buying the stage's last upgrade leaves an empty list that says why, with no
// scrollbar and no upgrade hint on the HUD.
TEST(StageUpgradeList, AfterTheLastUpgradeItSaysSoAndTheHintGoesOut) {
    std::string record = ThreeProducts(5, 3, 2, 500);
    record.replace(record.find("[101]"), 5, "[101,102,103,104,105,106,107,108,109,110,111]");
    Shop shop(SaveOn(1, 1010, record));
    UIManager& ui = shop.Ui();
    ASSERT_EQ(shop.Stage()->stageConfig->upgrades.size(), 1u);
    EXPECT_TRUE(Shown(ui.upgradeArrow));
    shop.Tap("MainUI/UpgradeBtn");
    EXPECT_FALSE(Shown(ui.stageUpgradeUI->emptyNote));
    shop.Tap("StageUpgradeUI/UnlockBtn");
    shop.W().RunFrames(30);
    ASSERT_TRUE(Shown(ui.stageUpgradeUI));
    EXPECT_TRUE(shop.Stage()->stageConfig->upgrades.empty());
    EXPECT_TRUE(ui.stageUpgradeUI->items.empty());
    for (size_t i = 0; i < ui.stageUpgradeUI->container->ChildCount(); ++i)
        EXPECT_FALSE(Shown(ui.stageUpgradeUI->container->Child(i)));
    EXPECT_TRUE(Shown(ui.stageUpgradeUI->emptyNote));
    EXPECT_FALSE(ui.stageUpgradeUI->_Scrollbar->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Shown(ui.upgradeArrow));
}

// The world map's stage popup: a stage this build lacks opens nothing; a
// stage with fewer products after one with more reuses the first cells and
// hides the rest; the close control shuts it.
TEST(StageInformation, ReusesItsCellsAndIgnoresAnUnknownStage) {
    Shop shop(SaveOn(2, 1014));
    UIManager& ui = shop.Ui();
    UI::BussinessUI* info = ui.bussinessUI;
    ASSERT_NE(info, nullptr);
    ui.ShowBussinessUI(99);
    EXPECT_FALSE(Shown(info));
    // A cell template that cannot be made costs the cells, not the game.
    info->itemPref = "UI/NoSuchCell";
    ui.ShowBussinessUI(1);
    EXPECT_TRUE(Shown(info));
    EXPECT_EQ(info->itemContainer->ChildCount(), 0u);
    EXPECT_NE(shop.W().GetLog().Entries().back().text.find("NoSuchCell"), std::string::npos);
    info->itemPref = "UI/BussinessItem";

    auto* config = Manager::LocalDataManager::Instance();
    const auto& sprites = config->SpriteDataAssets();
    auto check = [&](int stageId) -> std::vector<Engine::GameObject*> {
        SCOPED_TRACE("stage " + std::to_string(stageId));
        const auto stage = config->LoadStageConfig(stageId);
        ui.ShowBussinessUI(stageId);
        shop.W().RunFrames(1);
        EXPECT_TRUE(Shown(info));
        EXPECT_EQ(info->txtStageName->GetText(), stage->name);
        EXPECT_EQ(info->imgStageIcon->sprite, sprites.GetStageIconById(stageId, false));
        std::vector<Engine::GameObject*> shown;
        for (size_t i = 0; i < info->itemContainer->ChildCount(); ++i) {
            Engine::GameObject* cell = info->itemContainer->Child(i);
            if (!cell->ActiveSelf()) continue;
            shown.push_back(cell);
            if (i < stage->products.size()) {
                EXPECT_EQ(cell->Child(0)->GetComponent<Engine::Image>()->sprite, sprites.GetProductSprite(stage->products[i].product)) << i;
            }
        }
        EXPECT_EQ(shown.size(), stage->products.size());
        return shown;
    };
    const auto many = check(7);
    ASSERT_EQ(many.size(), 8u);
    const auto few = check(1);
    ASSERT_EQ(few.size(), 3u);
    EXPECT_EQ(info->itemContainer->ChildCount(), 8u) << "cells are kept for later";
    for (size_t i = 0; i < few.size(); ++i) EXPECT_EQ(few[i], many[i]) << "cell " << i << " reused";
    // An unknown stage leaves the popup as it was.
    ui.ShowBussinessUI(0);
    EXPECT_EQ(info->txtStageName->GetText(), config->LoadStageConfig(1)->name);

    shop.Tap("BussinessUI/CloseBtn");
    EXPECT_FALSE(Shown(info));
    ui.ShowBussinessUI(3);
    // The dim around the panel closes it too.
    const Engine::Vec2 edge{shop.W().GetInput().ScreenSize().x / 2, 12};
    shop.W().GetInput().PressPointer(edge);
    shop.W().RunFrames(1);
    shop.W().GetInput().ReleasePointer(edge);
    shop.W().RunFrames(2);
    EXPECT_FALSE(Shown(info));
}

// The new player's first session on a tall phone and on a tablet: every
// tutorial frame and every tap of the script lands on what it names, through
// to the second shop.
TEST(OtherScreens, TheFirstSessionPlaysThroughOnATallPhoneAndATablet) {
    const Engine::PlayScript script = Engine::PlayScript::Load((fs::path(WK_TEST_FIXTURES_DIR) / "scripts" / "new_player.txt").string());
    for (Engine::Vec2 screen : {Engine::Vec2{1080, 2400}, Engine::Vec2{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        const fs::path dir = TestSupport::FreshTempDir("hud-screens");
        {
            Host::GameHost host(TestSupport::HeadlessOptions(dir));
            host.World().GetInput().SetScreenSize(screen);
            // The session ends once the second shop's first workbench is open.
            Engine::World& w = host.World();
            auto onStageTwo = [&w] {
                const auto* gm = w.GetSingleton<GameManager>();
                const auto* stages = w.GetSingleton<Manager::StageManager>();
                const auto* stage = stages ? stages->CurrentStage : nullptr;
                return gm && gm->GameData().StageId == 2 && stage && !stage->productSlots.empty() && stage->productSlots.front()->isOpen;
            };
            std::string error;
            EXPECT_FALSE(script.Run(host.World(), {}, error, onStageTwo));
            EXPECT_NE(error.find("the game stopped"), std::string::npos) << error;
            EXPECT_TRUE(onStageTwo());
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// The full bar's hint arrow bobs beside the next-stage button while the
// tutorial frames that button, and stays there.
TEST(HudProgress, TheNextStageArrowKeepsBesideItsButtonUnderTheTutorial) {
    std::string record = ThreeProducts(25, 25, 24, 2000);
    Shop shop(SaveOn(1, 1010, record));
    shop.Tap("Label_Scroll");
    shop.Tap("LevelUpProductUI/UpgradeBtn");
    UIManager& ui = shop.Ui();
    ASSERT_TRUE(ui.nextStageArrow->ActiveInHierarchy());
    const auto button = ui.nextStageBtn->GetComponent<Engine::RectTransform>()->WorldCorners();
    for (int i = 0; i < 4; ++i) {
        shop.W().RunFrames(25);
        const auto arrow = ui.nextStageArrow->GetComponent<Engine::RectTransform>()->WorldCorners();
        EXPECT_LE(arrow[2].x, button[0].x + 1) << "frame " << (i + 1) * 25;
        const float mid = (arrow[0].y + arrow[2].y) / 2;
        EXPECT_GT(mid, button[0].y) << "frame " << (i + 1) * 25;
        EXPECT_LT(mid, button[2].y) << "frame " << (i + 1) * 25;
    }
}

// A star's diamonds are on disk as soon as they reach the counter, and the
// popup's gem stays hidden while its diamond flies, back a moment after.
TEST(LevelUpStar, TheDiamondsAreSavedOnArrivalAndTheGemWaitsForTheFlight) {
    Shop shop(SaveOn(1, 1010, ThreeProducts(9, 3, 2, 0)));
    Data::ProductData& potion = shop.Save().CurrentStage.CurrentProducts.front();
    shop.Tap("Label_HPPotion");
    auto* popups = Manager::ProductUIManager::Instance();
    ASSERT_TRUE(Shown(popups->LevelProductUI()));
    GameManager::Instance()->AddPlayerCurrency(Utils::CurrencyType::Gold, potion.ProductUpgradeCost);
    shop.W().RunFrames(1);
    const int diamonds = shop.Save().Diamond;
    Engine::GameObject* gem = popups->iconGem();
    ASSERT_TRUE(Shown(gem));
    shop.Tap("LevelUpProductUI/UpgradeBtn");
    ASSERT_EQ(potion.ProductLevel, 10);
    EXPECT_FALSE(gem->ActiveSelf()) << "the popup refreshed with its diamond still in the air";
    EXPECT_EQ(shop.OnDisk()["Diamond"].get<int>(), diamonds);
    shop.Run(0.5f);
    EXPECT_EQ(shop.Save().Diamond, diamonds + 2);
    EXPECT_EQ(shop.OnDisk()["Diamond"].get<int>(), diamonds + 2) << "granted but not saved: a quit now would lose them";
    EXPECT_FALSE(gem->ActiveSelf());
    shop.Run(0.15f);
    EXPECT_TRUE(gem->ActiveSelf());
}

// The two side buttons of the later shops lead somewhere: the map to the
// world map, the clock (shown only while a booster runs, with its time left)
// to the store where boosters are bought.
TEST(HudSideButtons, TheMapOpensTheWorldMapAndTheClockShowsARunningBooster) {
    {
        Shop shop(SaveOn(5, 1021));
        UIManager& ui = shop.Ui();
        EXPECT_FALSE(Shown(ui.buffTimeBtn)) << "a clock with nothing running";
        ASSERT_TRUE(Shown(ui.marketingBtn));
        shop.Tap("MainUI/MarketingBtn");
        shop.W().RunFrames(5);
        EXPECT_TRUE(Shown(ui.worldMapUI));
    }
    const std::string booster = R"({"StageId":5,"TutorialStep":1021,"LastTime":1767225600,"CurrentStage":{},"BuffRevenue":[{"BuffType":9,"EndTime":)" +
                                std::to_string(TestSupport::ShippedGame::kNow + 600) + "}]}";
    Shop shop(booster);
    UIManager& ui = shop.Ui();
    ASSERT_TRUE(Shown(ui.buffTimeBtn));
    EXPECT_EQ(ui.buffTimeText->GetText(), "00h10m00s");
    shop.Tap("MainUI/BuffTimeBtn");
    shop.W().RunFrames(5);
    EXPECT_TRUE(Shown(ui.storeUI));
    ui.storeUI->Hide();
    // Stage 4's HUD keeps both hidden whatever runs.
    ui.ActiveUIs(4);
    shop.Run(1);
    EXPECT_FALSE(Shown(ui.buffTimeBtn));
    ui.ActiveUIs(5);
    shop.Clock().Advance(601);
    shop.Run(1);
    EXPECT_FALSE(Shown(ui.buffTimeBtn)) << "the booster ran out";
    EXPECT_TRUE(Shown(ui.marketingBtn));
}
