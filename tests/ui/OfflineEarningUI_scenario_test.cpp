#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdOverlay.h"
#include "ads/AdsManager.h"
#include "ads/SimulatedAdNetwork.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/Input.h"
#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/MerchandiseManager.h"
#include "support/RunCommand.h"
#include "support/ShippedGame.h"
#include "ui/OfflineEarningUI.h"

using namespace Quill::Whiskerdom;
using Manager::GameManager;
using TestSupport::Folder;
using TestSupport::ShippedGame;
using Utils::GameUtilities;
using Utils::MerchandiseType;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kNow = ShippedGame::kNow;
// Cure potion and glove: the shop earns 95 + 210 gold a minute.
constexpr double kPerMinute = 305;

// A save past the tutorial whose last time lies `away` seconds before kNow.
fs::path AwaySave(const std::string& name, int stage, std::int64_t away) {
    fs::path dir = TestSupport::FreshTempDir(name);
    const std::string products =
        stage == 2 ? R"({"ProductType":4,"ProductLevel":3,"ProductCost":95,"ProductTime":1.1,"ProductUpgradeCost":40,"upgradeCost":40},)"
                     R"({"ProductType":5,"ProductLevel":1,"ProductCost":210,"ProductTime":1.65,"ProductUpgradeCost":46,"upgradeCost":46})"
                   : "";
    std::ofstream(dir / "data.json") << R"({"StageId":)" << stage << R"(,"TutorialStep":1021,"LastTime":)" << kNow - away
                                     << R"(,"CurrentStage":{"Gold":50,"CurrentProducts":[)" << products << "]}}";
    return dir;
}

UI::OfflineEarningUI& Screen(ShippedGame& game) { return *game.Ui().offlineUI; }
bool Open(ShippedGame& game) { return game.Ui().OfflineUIOpen(); }
double Gold(ShippedGame& game) { return game.Save().CurrentStage.Gold; }
double Sales(ShippedGame& game) { return game.Stage()->GetStats().goldFromSales; }

void Background(ShippedGame& game, std::int64_t seconds) {
    game.W().SetApplicationPaused(true);
    game.Clock().Advance(seconds);
    game.W().SetApplicationPaused(false);
    game.W().RunFrames(2);
}

}  // namespace

// From stage 2 on, three minutes away open the screen, whether the game was
// closed or in the background; a clock set back while away opens nothing.
TEST(OfflineEarning, OpensFromStageTwoAfterThreeMinutesAway) {
    struct Case {
        int stage;
        std::int64_t away;
        bool background;
        bool opens;
    };
    const Case cases[] = {
        {1, 3600, false, false}, {2, 179, false, false}, {2, 180, false, true},
        {2, 179, true, false},   {2, 180, true, true},   {2, -3600, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", " << c.away << " s away" << (c.background ? " in the background" : ""));
        Folder f{AwaySave("offline-due", c.stage, c.background ? 0 : c.away)};
        ShippedGame game(f.dir);
        ASSERT_NE(game.Stage(), nullptr);
        if (c.background) {
            EXPECT_FALSE(Open(game));
            Background(game, c.away);
        }
        ASSERT_EQ(Open(game), c.opens);
        if (c.opens) {
            EXPECT_EQ(Screen(game).timeText->GetText(), GameUtilities::LeftTimeToString(static_cast<int32_t>(c.away)));
        }
    }
}

// The time counted stops at the limit, which the time merchandise raises;
// the gold merchandise raises the amount. Each case pays what it showed.
// Doubling is always offered and needs no advert.
TEST(OfflineEarning, CountsTheTimeAwayUpToItsLimit) {
    struct Case {
        const char* what;
        std::int64_t away;
        float timeFactor, goldFactor;
        bool products;
        int32_t counted;
        const char* limit;
        double amount;
    };
    const Case cases[] = {
        {"two hours", 7200, 1, 1, true, 7200, "03h00m00s", kPerMinute * 120},
        {"five hours", 5 * 3600, 1, 1, true, 10800, "03h00m00s", kPerMinute * 180},
        {"a clock set twenty years ahead", 20LL * 365 * 86400, 1, 1, true, 10800, "03h00m00s", kPerMinute * 180},
        {"five hours, time x1.5", 5 * 3600, 1.5f, 1, true, 16200, "04h30m00s", kPerMinute * 270},
        {"one hour, gold x1.2", 3600, 1, 1.2f, true, 3600, "03h00m00s", kPerMinute * 60 * 1.2},
        {"nothing on sale", 3600, 1, 1, false, 3600, "03h00m00s", 0},
    };
    Folder f{AwaySave("offline-cap", 2, 0)};
    ShippedGame game(f.dir);
    ASSERT_FALSE(Open(game));
    GameManager* gm = GameManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Manager::MerchandiseManager::Instance()->attributes = {{MerchandiseType::IncreaseOfflineTime, c.timeFactor},
                                                               {MerchandiseType::IncreaseGoldOffline, c.goldFactor}};
        if (!c.products) game.Save().CurrentStage.CurrentProducts.clear();
        game.Save().LastTime = game.Clock().UnixNow() - c.away;
        gm->ShowOfflineEarning();
        ASSERT_TRUE(Open(game));
        UI::OfflineEarningUI& ui = Screen(game);
        EXPECT_EQ(ui.CountedSeconds(), c.counted);
        EXPECT_EQ(ui.timeText->GetText(), GameUtilities::LeftTimeToString(c.counted));
        EXPECT_EQ(ui.limitTextTime->GetText(), c.limit);
        EXPECT_FLOAT_EQ(ui.progressTime->fillAmount, static_cast<float>(c.counted) / static_cast<float>(ui.LimitSeconds()));
        EXPECT_EQ(ui.offlineTimeIncreaseText->GetText(), c.timeFactor == 1 ? "x1" : "x1.5");
        EXPECT_EQ(ui.offlineGoldIncreaseText->GetText(), c.goldFactor == 1 ? "x1" : "x1.2");
        EXPECT_DOUBLE_EQ(ui.offlineRevenue, c.amount);
        EXPECT_EQ(ui.revenueText->GetText(), GameUtilities::ConvertGold(c.amount));
        EXPECT_TRUE(ui.x2RevenueBtn->Interactable());
        const double before = Gold(game);
        ui.GetOfflineRevenue(false);
        EXPECT_DOUBLE_EQ(Gold(game), before + c.amount);
    }
}

// Collecting pays once, saves the gold and the time, and the same absence
// never comes back: not by a second tap, the back key, the background or a
// restart.
TEST(OfflineEarning, CollectingPaysOnceAndIsSaved) {
    Folder f{AwaySave("offline-once", 2, 7200)};
    auto game = std::make_unique<ShippedGame>(f.dir);
    ASSERT_TRUE(Open(*game));
    const double before = Gold(*game) - Sales(*game);
    game->Tap("OfflineEarningUI/ExitBtn");
    EXPECT_FALSE(Open(*game));
    const double paid = before + kPerMinute * 120;  // gold beside what sales brought
    EXPECT_DOUBLE_EQ(Gold(*game) - Sales(*game), paid);
    EXPECT_DOUBLE_EQ(game->OnDisk()["CurrentStage"]["Gold"].get<double>(), Gold(*game));
    EXPECT_EQ(game->OnDisk()["LastTime"].get<std::int64_t>(), kNow);

    Screen(*game).GetOfflineRevenue(true);
    game->W().GetInput().PressKey(Engine::Input::kEscape);
    game->W().RunFrames(2);
    Background(*game, 60);
    EXPECT_FALSE(Open(*game));
    EXPECT_DOUBLE_EQ(Gold(*game) - Sales(*game), paid);

    game.reset();
    ShippedGame again(f.dir, false, kNow + 60);
    EXPECT_FALSE(Open(again));
}

// The doubled offer pays twice the amount at once, with
// no advert (none is loaded here, and none is played).
TEST(OfflineEarning, DoublingPaysTwiceWithoutAnAdvert) {
    Folder f{AwaySave("offline-x2", 2, 7200)};
    ShippedGame game(f.dir);
    ASSERT_TRUE(Open(game));
    EXPECT_TRUE(Screen(game).x2RevenueBtn->Interactable());
    EXPECT_EQ(GameUtilities::GetGameObjectByName(&Screen(game).x2RevenueBtn->gameObject(), "AdIcon"), nullptr) << "no advert promised";
    const double before = Gold(game) - Sales(game);
    auto& network = Ads::SimulatedAdNetwork::Of(game.W());

    game.Tap("OfflineEarningUI/X2RevenueBtn");
    EXPECT_EQ(network.CurrentOverlay(), nullptr) << "no advert is shown";
    EXPECT_FALSE(Open(game));
    const double paid = before + 2 * kPerMinute * 120;
    EXPECT_DOUBLE_EQ(Gold(game) - Sales(game), paid);
    EXPECT_DOUBLE_EQ(game.OnDisk()["CurrentStage"]["Gold"].get<double>() - Sales(game), paid);
    Screen(game).GetOfflineRevenue(true);  // closed: a late second press finds nothing
    EXPECT_DOUBLE_EQ(Gold(game) - Sales(game), paid);
}

// Away again before collecting: the new absence adds to the one shown, up
// to the same limit.
TEST(OfflineEarning, AnotherAbsenceBeforeCollectingAddsUp) {
    Folder f{AwaySave("offline-again", 2, 3600)};
    ShippedGame game(f.dir);
    ASSERT_TRUE(Open(game));
    Background(game, 1800);
    EXPECT_EQ(Screen(game).CountedSeconds(), 5400);
    Background(game, 7200);
    EXPECT_EQ(Screen(game).CountedSeconds(), 10800);
    EXPECT_DOUBLE_EQ(Screen(game).offlineRevenue, kPerMinute * 180);
}
