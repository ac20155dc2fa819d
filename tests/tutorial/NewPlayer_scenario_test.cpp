#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/GameData.h"
#include "core/LocalDataManager.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "host/GameHost.h"
#include "stage/StageController.h"
#include "support/HeadlessGame.h"
#include "support/SavedGame.h"
#include "support/RunCommand.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace Data = Quill::Whiskerdom::Data;
namespace Manager = Quill::Whiskerdom::Manager;
using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Manager::StageManager;
using Quill::Whiskerdom::Manager::TutorialManager;
using Quill::Whiskerdom::Utils::ProductType;
namespace fs = std::filesystem;

namespace {

// The shipped game, played by tapping whatever the tutorial frames.
struct NewPlayer {
    fs::path dir = TestSupport::FreshTempDir("new-player");
    std::unique_ptr<Host::GameHost> host;

    // An empty save text: a fresh game.
    explicit NewPlayer(const std::string& saveJson = "") {
        if (!saveJson.empty()) std::ofstream(dir / "data.json") << saveJson;
        host = TestSupport::HeadlessGame(dir);
    }
    ~NewPlayer() {
        host.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Engine::World& W() { return host->World(); }
    TutorialManager* Tutorial() { return W().GetSingleton<TutorialManager>(); }
    Quill::Whiskerdom::Data::GameData& Save() { return GameManager::Instance()->GameData(); }
    Quill::Whiskerdom::Controller::StageController* Stage() { return StageManager::Instance()->CurrentStage; }
    // What is on disk once the saves asked for so far are written.
    Data::GameData ReadSave() {
        return Data::GameData::FromJsonText(TestSupport::SavedText(dir));
    }
    // What the game warned about, for a failure's message.
    std::string Said() {
        std::string said;
        for (const auto& e : W().GetLog().Entries())
            if (e.level != Engine::LogLevel::Info) said += "\n  " + e.text;
        return said;
    }

    // Waits for the overlay of this step to settle, then taps the middle of its hole.
    ::testing::AssertionResult TapHighlighted(int step, float seconds = 60) {
        const bool shown = W().RunUntil(static_cast<int>(seconds * 70), [&] {
            TutorialManager* t = Tutorial();
            auto* ui = Manager::UIManager::Instance();
            const bool loading = ui && ui->LoadingUI() && ui->LoadingUI()->ActiveSelf();
            return t && t->IsShowTutorial && !t->avoidTouch->ActiveSelf() && t->currentStep && t->currentStep->id == step && !loading;
        });
        if (!shown) {
            const std::string said = Said();
            return ::testing::AssertionFailure() << "no overlay for step " << step << " (saved step " << Save().TutorialStep
                                                 << ", gold " << Save().CurrentStage.Gold << ", served " << Stage()->GetStats().customersServed << " of "
                                                 << Stage()->GetStats().customersSpawned << ")" << said;
        }
        W().RunFrames(25);  // a player's reaction; the tutorial's box opens 1.5 s after it appears
        auto c = Tutorial()->tutorialUIFocus->WorldCorners();
        const Engine::Vec2 at = (c[0] + c[2]) * 0.5f;
        W().GetInput().PressPointer(at);
        W().RunFrames(1);
        W().GetInput().ReleasePointer(at);
        W().RunFrames(2);
        if (Save().TutorialStep == step) return ::testing::AssertionFailure() << "the tap did not complete step " << step;
        return ::testing::AssertionSuccess();
    }
};

// A save the run left, kept at the first moment each (stage, step, whether
// the step's trigger could fire) was on disk.
struct Snapshot {
    int stage = 0;
    int step = 0;
    bool ready = false;
    std::string json;
};

// Whether a restart at the step meets its hint at once, or only after play
// still to come: the shop's end, ten product levels, the fourth shop.
bool TriggerReady(const Data::GameData& save) {
    const int resumed = TutorialManager::ResumeStep(save.TutorialStep);
    int levels = 0;
    for (const auto& product : save.CurrentStage.CurrentProducts) levels += product.ProductLevel;
    const auto stage = Manager::LocalDataManager::Instance()->LoadStageConfig(save.StageId);
    if (resumed == 1010) return stage && levels == stage->completeLevel;
    if (resumed == 1012) return levels >= 10;
    if (resumed == 1014) return save.StageId == 4;
    return resumed != 1021;
}

// What a player meets after quitting there and starting again: the overlay
// of the step the restart resumes at, or, where that waits on play, nothing
// yet and the step kept.
void CheckRestartAt(const Snapshot& snap) {
    SCOPED_TRACE(::testing::Message() << "restart at step " << snap.step << " on stage " << snap.stage << (snap.ready ? "" : ", waiting on play"));
    NewPlayer p(snap.json);
    const int resumed = TutorialManager::ResumeStep(snap.step);
    if (!snap.ready) {
        p.W().RunFrames(30 * 70);
        EXPECT_FALSE(p.Tutorial()->IsShowTutorial);
        EXPECT_EQ(p.Save().TutorialStep, resumed);
        return;
    }
    // A camera step leads on to the overlay after it by itself.
    const int shown = resumed == 1001 ? 1002 : resumed;
    ASSERT_TRUE(p.TapHighlighted(shown, 120));
}

}  // namespace

// The scripted new player: tutorial taps, then each shop played by hand to
// its end through the labels, the level-up button and the upgrade list, the
// Goods on stage 2, and on stage 4 the store, a chest and the worn prize.
// The saves it leaves on the way are where a player may quit: a restart at
// each one leads on.
TEST(NewPlayer, PlaysTheTutorialThroughFourShopsAndEveryRestartLeadsOn) {
    const Engine::PlayScript script =
        Engine::PlayScript::Load((fs::path(WK_TEST_FIXTURES_DIR) / "scripts" / "new_player.txt").string());
    std::vector<Snapshot> snapshots;
    {
    NewPlayer p;
    Data::GameData stageOne;
    Engine::PlayScript::Hooks hooks;
    hooks.afterStep = [&](const Engine::PlayScript::Step&) {
        // What a quit here would leave: every save asked for so far, on disk.
        std::string json = TestSupport::SavedText(p.dir);
        if (json.empty()) return;
        Data::GameData saved = Data::GameData::FromJsonText(json);
        const bool ready = TriggerReady(saved);
        const bool seen = std::any_of(snapshots.begin(), snapshots.end(), [&](const Snapshot& s) {
            return s.stage == saved.StageId && s.step == saved.TutorialStep && s.ready == ready;
        });
        if (!seen) snapshots.push_back({saved.StageId, saved.TutorialStep, ready, json});
        if (saved.StageId == 1) stageOne = std::move(saved);
    };
    std::string error;
    ASSERT_TRUE(script.Run(p.W(), hooks, error)) << error << p.Said();

    std::vector<int> steps;
    for (const auto& e : p.W().GetLog().Entries())
        if (int id = 0, next = 0; std::sscanf(e.text.c_str(), "Tutorial: step %d done, next %d", &id, &next) == 2) steps.push_back(id);
    std::vector<int> all(20);
    std::iota(all.begin(), all.end(), 1001);
    EXPECT_EQ(steps, all) << p.Said();

    // Stage 1 to its end: every product at the stage's best, the upgrades bought along the way.
    const auto stage1 = Manager::LocalDataManager::Instance()->LoadStageConfig(1);
    ASSERT_TRUE(stage1);
    EXPECT_EQ(stageOne.TutorialStep, 1011);
    ASSERT_EQ(stageOne.CurrentStage.CurrentProducts.size(), stage1->products.size());
    for (const auto& product : stageOne.CurrentStage.CurrentProducts)
        EXPECT_EQ(product.ProductLevel, stage1->maxProductLevel) << "product " << static_cast<int>(product.ProductType);
    std::vector<int32_t> upgrades;
    for (const auto& u : stage1->upgrades) upgrades.push_back(u.id);
    auto bought = stageOne.CurrentStage.CurrentUpgradeIds;
    std::sort(bought.begin(), bought.end());
    EXPECT_EQ(bought, upgrades);

    // Stage 4 at the tutorial's end: a good bought, the chest's prize worn,
    // every feature of the HUD open.
    const Data::GameData last = p.ReadSave();
    EXPECT_EQ(last.StageId, 4);
    EXPECT_EQ(last.TutorialStep, 1021);
    EXPECT_FALSE(last.Merchandises.empty());
    ASSERT_FALSE(last.CosmeticData.Cosmetics.empty());
    const auto& worn = last.CosmeticData;
    EXPECT_GT(worn.HatEquiped + worn.ClothEquiped + worn.UtensilEquiped, 0);
    auto* hud = Manager::UIManager::Instance();
    for (const Engine::Button* b : {hud->upgradeBtn, hud->merchandiseBtn, hud->cosmeticBtn})
        EXPECT_TRUE(Manager::UIManager::FeatureOpen(b)) << b->gameObject().Name();
    EXPECT_TRUE(hud->storeBtn->gameObject().ActiveSelf());
    EXPECT_FALSE(p.Tutorial()->IsShowTutorial);
    for (const auto& e : p.W().GetLog().Entries()) EXPECT_NE(e.level, Engine::LogLevel::Error) << e.text;
    }

    // Quitting at any step of the way and starting again.
    std::vector<int> restarted;
    for (const Snapshot& snap : snapshots) {
        CheckRestartAt(snap);
        restarted.push_back(snap.step);
    }
    for (int step = 1002; step <= 1021; ++step)
        EXPECT_NE(std::find(restarted.begin(), restarted.end(), step), restarted.end()) << "no save was left at step " << step;
    // Each hint that waits on play was met too, once play got there.
    for (int step : {1010, 1012, 1014})
        EXPECT_TRUE(std::any_of(snapshots.begin(), snapshots.end(), [&](const Snapshot& s) { return s.ready && TutorialManager::ResumeStep(s.step) == step; }))
            << "no restart met step " << step;
}

TEST(NewPlayer, QuittingOnTheLevelUpPopupResumesAtTheLabel) {
    NewPlayer p(R"({"StageId":1,"TutorialStep":1006,"LastTime":1767225600,"CurrentStage":{"Gold":10,"CurrentProducts":[)"
                R"({"ProductType":1,"ProductLevel":1,"ProductCost":1,"ProductTime":1,"ProductUpgradeCost":3,"upgradeCost":3}]}})");
    // Back at the start of the sequence: the label is framed again, and its tap leads on to the popup.
    ASSERT_TRUE(p.TapHighlighted(1005, 10));
    ASSERT_TRUE(p.TapHighlighted(1006, 5));
    EXPECT_EQ(p.Stage()->FindProductData(ProductType::HPPotion)->ProductLevel, 2);
    EXPECT_EQ(p.Save().TutorialStep, 1007);
}

TEST(NewPlayer, QuittingOnTheFirstOverlayMeetsItAgain) {
    NewPlayer p(R"({"StageId":1,"TutorialStep":1002,"LastTime":1767225600,"CurrentStage":{"Gold":2}})");
    ASSERT_TRUE(p.TapHighlighted(1002, 10));
    ASSERT_TRUE(p.TapHighlighted(1003, 5));
    EXPECT_NE(p.Stage()->FindProductData(ProductType::HPPotion), nullptr);
}

// A restart inside a sequence meets the sequence's first overlay as the shop
// opens, even where the HUD set for the stage hides what an earlier trigger
// framed (the upgrades button before the first shop is done).
TEST(NewPlayer, RestartingInsideASequenceIsLedFromItsStart) {
    const std::string products =
        R"({"ProductType":1,"ProductLevel":25,"ProductCost":30,"ProductTime":1,"ProductUpgradeCost":1e9,"upgradeCost":1e9},)"
        R"({"ProductType":2,"ProductLevel":25,"ProductCost":90,"ProductTime":1.5,"ProductUpgradeCost":1e9,"upgradeCost":1e9},)"
        R"({"ProductType":3,"ProductLevel":25,"ProductCost":300,"ProductTime":2,"ProductUpgradeCost":1e9,"upgradeCost":1e9})";
    struct Case {
        int saved;
        std::string stage;
        std::vector<int> steps;  // the overlays met, each tapped
    };
    const Case cases[] = {
        {1008, R"({"Gold":6,"CurrentProducts":[{"ProductType":1,"ProductLevel":2,"ProductCost":2,"ProductTime":1,"ProductUpgradeCost":1,"upgradeCost":1}]})",
         {1007, 1008, 1009}},
        {1011, R"({"Gold":0,"CurrentUpgradeIds":[101],"CurrentProducts":[)" + products + "]}", {1010, 1011}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        NewPlayer p(R"({"StageId":1,"TutorialStep":)" + std::to_string(c.saved) + R"(,"LastTime":1767225600,"CurrentStage":)" + c.stage + "}");
        for (int step : c.steps) ASSERT_TRUE(p.TapHighlighted(step, 10));
        EXPECT_EQ(p.Save().TutorialStep, c.steps.back() + 1);
    }
}
