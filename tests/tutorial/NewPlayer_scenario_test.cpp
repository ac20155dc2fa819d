#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/ui/RectTransform.h"
#include "host/GameHost.h"
#include "stage/StageController.h"
#include "support/RunCommand.h"
#include "tutorial/TutorialManager.h"

using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Manager::StageManager;
using Quill::Whiskerdom::Manager::TutorialManager;
using Quill::Whiskerdom::Utils::CurrencyType;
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
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.headless = true;
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        host = std::make_unique<Host::GameHost>(std::move(o));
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

    // Waits for the overlay of this step to settle, then taps the middle of its hole.
    ::testing::AssertionResult TapHighlighted(int step, float seconds = 60) {
        const bool shown = W().RunUntil(static_cast<int>(seconds * 70), [&] {
            TutorialManager* t = Tutorial();
            return t && t->IsShowTutorial && !t->avoidTouch->ActiveSelf() && t->currentStep && t->currentStep->id == step;
        });
        if (!shown)
        {
            std::string said;
            for (const auto& e : W().GetLog().Entries())
                if (e.level != Engine::LogLevel::Info) said += "\n  " + e.text;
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

}  // namespace

TEST(NewPlayer, FollowsTheTutorialThroughStageOneToStageTwo) {
    NewPlayer p;
    Engine::World& w = p.W();
    ASSERT_TRUE(w.RunUntil(70 * 5, [&] { return p.Tutorial() != nullptr && p.Stage() != nullptr; }));
    EXPECT_EQ(p.Save().TutorialStep, 1001);

    // As the shop opens the camera moves to the empty stand (no overlay), then frames it,
    // before a customer has ordered anything.
    ASSERT_TRUE(w.RunUntil(70 * 60, [&] { return p.Save().TutorialStep == 1002; }));
    EXPECT_TRUE(p.Stage()->orderList.empty());
    for (int step : {1002, 1003, 1004}) ASSERT_TRUE(p.TapHighlighted(step));
    // Selling until the first level-up is affordable.
    for (int step : {1005, 1006}) ASSERT_TRUE(p.TapHighlighted(step, 600));
    const auto* potion = p.Stage()->FindProductData(ProductType::HPPotion);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->ProductLevel, 2);
    EXPECT_TRUE(p.Stage()->productSlots.front()->isOpen);

    // Selling until a shop upgrade is affordable, then buying it.
    for (int step : {1007, 1008, 1009}) ASSERT_TRUE(p.TapHighlighted(step, 900));
    EXPECT_EQ(p.Save().CurrentStage.CurrentUpgradeIds, std::vector<int32_t>{101});
    EXPECT_FALSE(p.Tutorial()->IsShowTutorial);

    // The long middle of the stage, bought outright: every product to its best.
    auto* stage = p.Stage();
    GameManager::Instance()->AddPlayerCurrency(CurrencyType::Gold, 1e9);
    for (ProductType type : {ProductType::MPPotion, ProductType::Scroll}) stage->UnlockProduct(*stage->FindProductConfig(type));
    for (ProductType type : {ProductType::HPPotion, ProductType::MPPotion, ProductType::Scroll})
        while (stage->FindProductData(type)->ProductLevel < stage->stageConfig->maxProductLevel) {
            EXPECT_EQ(p.Save().TutorialStep, 1010);
            stage->UpgradeProduct(*stage->FindProductData(type));
        }
    EXPECT_EQ(stage->TotalProductLevel(), stage->stageConfig->completeLevel);
    auto saved = Quill::Whiskerdom::Data::GameData::FromJsonText(
        std::string(std::istreambuf_iterator<char>(std::ifstream(p.dir / "data.json").rdbuf()), {}));
    EXPECT_EQ(saved.CurrentStage.CurrentProducts.size(), 3u);
    EXPECT_EQ(saved.TutorialStep, 1010);

    const int32_t diamonds = p.Save().Diamond;
    ASSERT_TRUE(p.TapHighlighted(1010, 5));
    ASSERT_TRUE(p.TapHighlighted(1011, 5));
    ASSERT_TRUE(w.RunUntil(70 * 5, [&] { return p.Stage() && p.Stage()->StageId() == 2; }));
    w.RunFrames(70 * 4);
    EXPECT_EQ(p.Save().StageId, 2);
    EXPECT_EQ(p.Save().TutorialStep, 1012);
    EXPECT_GT(p.Save().Diamond, diamonds);  // the expand reward
    EXPECT_FALSE(p.Tutorial()->IsShowTutorial);  // the chain rests at 1012
    saved = Quill::Whiskerdom::Data::GameData::FromJsonText(
        std::string(std::istreambuf_iterator<char>(std::ifstream(p.dir / "data.json").rdbuf()), {}));
    EXPECT_EQ(saved.StageId, 2);
    EXPECT_EQ(saved.TutorialStep, 1012);
    EXPECT_TRUE(saved.CurrentStage.CurrentProducts.empty());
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
