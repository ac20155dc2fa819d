/*
 * Drives the merchandise shop screen of a running game and checks what its rows show, what
 * purchases cost and how the screen closes. A Shop starts the game on a written save. The tests
 * then either hand the screen their own rows through SetData, or open it from the HUD and press
 * buttons at screen positions. Read copies a row's widgets into a plain RowView, a snapshot that
 * has to be taken again after a change. Purchases are followed from the save's diamonds and owned
 * list to the buff value and the stage that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PlayScript.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "progression/MerchandiseManager.h"
#include "stage/StageController.h"
#include "support/ShippedGame.h"
#include "ui/MerchandiseUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using Manager::GameManager;
using Manager::UIManager;
using Utils::GameUtilities;
using Utils::MerchandiseType;
namespace fs = std::filesystem;

namespace {

// The shipped game on a save of our choosing (stage 3, tutorial done), run
// until its shop is open.
struct Shop : TestSupport::SavedShop {
    // The save lists no merchandise, so the shop starts with nothing owned. Tests that need
    // diamonds write them into Save() afterwards, once the prices are known from the config.
    explicit Shop(int diamonds)
        : SavedShop("merch", "{\"StageId\":3,\"TutorialStep\":1014,\"Diamond\":" + std::to_string(diamonds) +
                                 ",\"LastTime\":1767225600}") {}
    UI::MerchandiseUI& Screen() { return *Ui().merchandiseUI; }
    // Rows are the container's children in config order, so one index serves both the row and its
    // config entry.
    Engine::GameObject* Row(size_t i) { return Screen().container->Child(i); }
    const std::vector<Config::MerchandiseConfigData>& Config() {
        return Manager::LocalDataManager::Instance()->MerchandiseConfig()->dataList;
    }
    // Where a finger would press the button of row i: its middle, when what is
    // drawn there is that button (the list's mask hides rows scrolled away).
    bool ButtonPoint(size_t i, Engine::Vec2& at) {
        // Returns false when the button has no screen bounds or something else is in front of its
        // middle; the caller then scrolls on. `at` is only meaningful when the result is true.
        auto* button = GameUtilities::GetComponentByName<Engine::Button>(Row(i), "Button");
        Engine::Vec2 lo, hi;
        auto& events = Engine::EventSystem::Of(W());
        if (!events.ScreenBounds(*button->GetComponent<Engine::RectTransform>(), lo, hi)) return false;
        at = (lo + hi) * 0.5f;
        auto hits = events.RaycastAll(at);
        // The front hit may be a label or icon inside the button, so the walk goes up through the
        // parents until it meets the button. No hit at all starts from null and falls through to
        // false.
        for (Engine::GameObject* o = hits.empty() ? nullptr : hits.front().gameObject; o; o = o->Parent())
            if (o == &button->gameObject()) return true;
        return false;
    }
    // Turns the mouse wheel over the list until row i's button can be pressed, then presses it.
    void TapRowButton(size_t i) {
        const Engine::Vec2 over = W().GetInput().ScreenSize() * 0.5f;
        Engine::Vec2 at;
        for (int turn = 0; !ButtonPoint(i, at); ++turn) {
            // Bounds the search, so an unreachable row fails instead of looping for ever. ASSERT
            // leaves only this helper, before the tap; the calling test carries on.
            ASSERT_LT(turn, 40) << "row " << i << " never scrolls into view";
            // The pointer is put over the list before the wheel turns, and three frames let the
            // list move before the button is looked for again.
            W().GetInput().MovePointer(over);
            W().GetInput().AddScroll(-1);
            W().RunFrames(3);
        }
        TapAt(at);
    }
};

// Builds a config row without the shipped data. Values are fractions shown as percentages: base
// 0.1 and upgrade 0.05 read 10% at level 1 and 15% at level 2. The {0} in the description is where
// the row puts that number.
Config::MerchandiseConfigData Merch(int type, float base, float up, int cost) {
    Config::MerchandiseConfigData c;
    c.type = static_cast<MerchandiseType>(type);
    c.description = "Worth {0}%";
    c.baseValue = base;
    c.upgradeValue = up;
    c.costValue = cost;
    return c;
}

// The field order matters: the expected rows in the level cases are filled in by position.
struct RowView {
    bool owned, enabled, diamondMark;
    std::string cost, level, description, next;  // next: empty when it is hidden
};

RowView Read(Engine::GameObject* row) {
    auto text = [&](const char* name) { return GameUtilities::GetComponentByName<Engine::Text>(row, name); };
    RowView r;
    r.owned = GameUtilities::GetGameObjectByName(row, "UnlockObj")->ActiveSelf();
    // A row shows exactly one of its two halves, owned or locked; both or neither fails here for
    // whichever test is reading.
    EXPECT_NE(r.owned, GameUtilities::GetGameObjectByName(row, "LockObj")->ActiveSelf());
    r.enabled = GameUtilities::GetComponentByName<Engine::Button>(row, "Button")->Interactable();
    r.diamondMark = GameUtilities::GetGameObjectByName(row, "Diamond")->ActiveSelf();
    r.cost = text("CostText")->GetText();
    r.level = text("LevelText")->GetText();
    r.description = text("DescriptionText")->GetText();
    // A hidden NextText may still hold an old string, so its text counts only while its object is
    // active.
    r.next = text("NextText")->gameObject().ActiveSelf() ? text("NextText")->GetText() : "";
    return r;
}

}  // namespace

// Feeds made-up rows to the screen, so the expected texts do not depend on the shipped prices.
// Buying is open on one unowned row at a time, the first in the list; owned rows can be upgraded
// regardless.
TEST(MerchandiseScreen, RowsShowPricesLevelsAndValuesAndOnlyTheFirstNotOwnedCanBeBought) {
    Shop shop(0);
    UI::MerchandiseUI& screen = shop.Screen();
    // The second row costs 0 to cover the free case: it reads "Free" without a diamond mark, yet
    // stays disabled while the first row is not owned.
    const std::vector<Config::MerchandiseConfigData> config = {Merch(0, 0.05f, 0.01f, 40), Merch(4, 1.2f, 0.1f, 0),
                                                               Merch(5, 0.1f, 0.05f, 30), Merch(6, 0.1f, 0.05f, 30)};
    // Nothing owned: a later free row still waits its turn.
    screen.SetData(config, {}, {});
    ASSERT_EQ(screen.items.size(), 4u);
    RowView first = Read(shop.Row(0)), free = Read(shop.Row(1));
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.cost, "40");
    EXPECT_TRUE(first.diamondMark);
    EXPECT_FALSE(free.owned);
    EXPECT_FALSE(free.enabled);
    EXPECT_EQ(free.cost, "Free");
    EXPECT_FALSE(free.diamondMark);
    EXPECT_FALSE(Read(shop.Row(3)).enabled);
    // The row says why its price is grey: it waits on the one above.
    auto lockLine = [&](int i) { return GameUtilities::GetComponentByName<Engine::Text>(shop.Row(i), "LockText")->GetText(); };
    EXPECT_EQ(lockLine(0), "Not yet stocked");
    EXPECT_EQ(lockLine(1), "After the one above");

    struct Case {
        int level;
        RowView row;
    };
    // Values are floats shown in their general form: 0.1f + 0.05f * 19 is 105, not 104.99999.
    const Case cases[] = {
        {1, {true, true, true, "20", "Level 1", "Worth <size=30><color=white>10</color></size>%", "10% > 15%"}},
        {3, {true, true, true, "60", "Level 3", "Worth <size=30><color=white>20</color></size>%", "20% > 25%"}},
        {19, {true, true, true, "380", "Level 19", "Worth <size=30><color=white>100</color></size>%", "100% > 105%"}},
        {20, {true, false, false, "MAX", "Level 20", "Worth <size=30><color=white>105</color></size>%", ""}},
    };
    const auto& sprites = Manager::LocalDataManager::Instance()->SpriteDataAssets();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Owned ahead of the row before it: the one not owned is next in line.
        screen.SetData(config, {{c.level, MerchandiseType::IncreaseOfflineTime}, {2, MerchandiseType::IncreaseTipRate}}, {});
        const RowView r = Read(shop.Row(2));
        EXPECT_EQ(r.owned, c.row.owned);
        EXPECT_EQ(r.enabled, c.row.enabled);
        EXPECT_EQ(r.diamondMark, c.row.diamondMark);
        EXPECT_EQ(r.cost, c.row.cost);
        EXPECT_EQ(r.level, c.row.level);
        EXPECT_EQ(r.description, c.row.description);
        EXPECT_EQ(r.next, c.row.next);
        EXPECT_TRUE(Read(shop.Row(1)).enabled);
        EXPECT_FALSE(Read(shop.Row(3)).enabled);
        auto* icon = GameUtilities::GetComponentByName<Engine::Image>(shop.Row(2), "Icon");
        // Picture 0 is the owned one and picture 1 the one not owned yet.
        EXPECT_EQ(icon->sprite, sprites.GetMerchandiseSprite(MerchandiseType::IncreaseOfflineTime, 0));
    }
    // A shorter list hides the rows it does not use.
    screen.SetData({config[0], config[1]}, {}, {});
    // The spare rows are switched off, not removed, so the child count stays at 4.
    EXPECT_EQ(screen.container->ChildCount(), 4u);
    EXPECT_TRUE(shop.Row(1)->ActiveSelf());
    EXPECT_FALSE(shop.Row(2)->ActiveSelf());
    EXPECT_FALSE(shop.Row(3)->ActiveSelf());
}

// Uses the shipped config and real taps, so it covers the whole path from the HUD button to the
// save and the stage.
TEST(MerchandiseScreen, EverythingBoughtInOrderFromTheHudButtonPaysItsPricesAndTheStageFeelsIt) {
    Shop shop(0);
    const std::vector<Config::MerchandiseConfigData>& config = shop.Config();
    ASSERT_GE(config.size(), 3u);
    // A free last row could be bought with nothing left, and the refusal checked at the end would
    // never happen.
    ASSERT_GT(config.back().costValue, 0);
    // Diamonds for all but the last one: it is left short.
    const int all = std::accumulate(config.begin(), config.end(), 0, [](int s, const auto& m) { return s + m.costValue; });
    const int affordable = all - config.back().costValue;
    shop.Save().Diamond = affordable;
    UI::MerchandiseUI& screen = shop.Screen();

    // Every configured buff has its pictures, owned and not.
    const auto& sprites = Manager::LocalDataManager::Instance()->SpriteDataAssets();
    for (const auto& m : config)
        for (int index : {0, 1}) {
            const std::string& path = sprites.GetMerchandiseSprite(m.type, index);
            EXPECT_NE(Engine::SpriteLibrary::Of(shop.W()).TryGet(shop.W(), path), nullptr) << static_cast<int>(m.type) << " " << index;
        }

    shop.Tap("MainUI/MerchandiseBtn");
    ASSERT_TRUE(screen.gameObject().ActiveInHierarchy());
    ASSERT_EQ(screen.items.size(), config.size());
    // This pointer is kept through all the purchases; the same icon is checked again at the end,
    // when it must have changed from picture 1 to picture 0.
    auto* icon = GameUtilities::GetComponentByName<Engine::Image>(shop.Row(0), "Icon");
    EXPECT_EQ(icon->sprite, sprites.GetMerchandiseSprite(config[0].type, 1));
    EXPECT_EQ(icon->GetComponent<Engine::RectTransform>()->SizeDelta(), Engine::SpriteLibrary::Of(shop.W()).Get(shop.W(), icon->sprite)->pixelSize)
        << "the icon takes its picture's size";

    int diamonds = affordable;
    for (size_t i = 0; i < config.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // The last row has no row after it to look at.
        if (i + 1 < config.size()) {
            EXPECT_FALSE(Read(shop.Row(i + 1)).enabled) << "the one after waits its turn";
        }
        shop.TapRowButton(i);
        // Neither a purchase nor a refused one may close the screen, since the next tap needs it
        // open.
        ASSERT_TRUE(screen.gameObject().ActiveSelf());
        const auto& owned = shop.Save().Merchandises;
        if (i + 1 == config.size()) {
            // Short of diamonds: nothing bought, nothing spent.
            EXPECT_EQ(owned.size(), i);
            EXPECT_FALSE(Read(shop.Row(i)).owned);
            break;
        }
        // A running total kept apart from the save, so a wrong charge is caught at the row that
        // made it.
        diamonds -= config[i].costValue;
        ASSERT_EQ(owned.size(), i + 1);
        EXPECT_EQ(owned.back().Type, config[i].type);
        EXPECT_EQ(owned.back().Level, 1);
        EXPECT_EQ(shop.Save().Diamond, diamonds);
        EXPECT_EQ(Read(shop.Row(i)).level, "Level 1");
        // Level 1 gives the base value alone; the upgrade value counts from level 2.
        EXPECT_FLOAT_EQ(Manager::MerchandiseManager::Instance()->GetMerchandiseAtt(config[i].type), config[i].baseValue);
    }
    EXPECT_EQ(icon->sprite, sprites.GetMerchandiseSprite(config[0].type, 0));
    EXPECT_EQ(shop.Save().Diamond, 0);
    // What the stage reads: its customers walk at the bought speed.
    Controller::StageController* stage = Manager::StageManager::Instance()->CurrentStage;
    // The search stops before the last entry because that one was never bought. The same end() - 1
    // is then the "not found" result tested below.
    const auto speed = std::find_if(config.begin(), config.end() - 1, [](const auto& m) { return m.type == MerchandiseType::IncreaseCustomerSpeed; });
    ASSERT_NE(speed, config.end() - 1) << "customer speed is among the ones bought";
    EXPECT_FLOAT_EQ(stage->customerSpeed, speed->baseValue);
}

TEST(MerchandiseScreen, LevelsUpToTwentyForItsPricesThenStopsAndEachCloserShutsIt) {
    Shop shop(0);
    const Config::MerchandiseConfigData first = shop.Config().at(0);
    // The sum of 1 to 19 is 190, so the 19 upgrades cost 20 * 190 = 3800 diamonds. The purchase
    // itself is paid separately, at the config's cost.
    const int price = 20 * (19 * 20 / 2);  // levels 1 to 19, 20 diamonds a level
    // The extra 15 must be left at the end; any wrong charge along the way changes it.
    shop.Save().Diamond = first.costValue + price + 15;
    UI::MerchandiseUI& screen = shop.Screen();
    shop.Tap("MainUI/MerchandiseBtn");
    shop.TapRowButton(0);  // bought at level 1
    for (int level = 2; level <= 20; ++level) shop.TapRowButton(0);
    // Taken only after the first purchase, because before that the save has no entry to refer to.
    Data::MerchandiseData& owned = shop.Save().Merchandises.at(0);
    EXPECT_EQ(owned.Level, 20);
    EXPECT_EQ(shop.Save().Diamond, 15);
    EXPECT_FLOAT_EQ(Manager::MerchandiseManager::Instance()->GetMerchandiseAtt(first.type), first.baseValue + first.upgradeValue * 19);
    const RowView top = Read(shop.Row(0));
    EXPECT_EQ(top.cost, "MAX");
    EXPECT_FALSE(top.enabled);
    // Rich or not, the top level stays the top.
    shop.Save().Diamond = 100000;
    shop.TapRowButton(0);
    // Calls the handler directly, past the disabled button, so the level limit must hold in the
    // manager as well as on the screen.
    Manager::MerchandiseManager::Instance()->MerchandiseEventHandle(first.type);
    EXPECT_EQ(owned.Level, 20);
    EXPECT_EQ(shop.Save().Diamond, 100000);

    // The close button, the dimmed background beside the panel, and Esc.
    const Engine::Vec2 screenSize = shop.W().GetInput().ScreenSize();
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"close button", [&] { shop.Tap("MerchandiseUI/CloseBtn"); }},
        {"background", [&] { shop.TapAt({screenSize.x * 0.5f, screenSize.y * 0.04f}); }},
        {"Esc", [&] {
             shop.W().GetInput().PressKey(Engine::Input::kEscape);
             // The key press takes effect when a frame runs.
             shop.W().RunFrames(1);
         }},
    };
    for (const auto& [what, close] : closers) {
        shop.Ui().OpenMerchandise();
        shop.W().RunFrames(2);
        // Makes sure the screen is open first, so that finding it shut afterwards is the closer's
        // doing.
        ASSERT_TRUE(screen.gameObject().ActiveSelf()) << what;
        close();
        EXPECT_FALSE(screen.gameObject().ActiveSelf()) << what;
    }
}
