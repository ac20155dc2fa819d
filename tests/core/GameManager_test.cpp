/*
 * Drives game start-up, saving, currencies and stage changes through GameManager and StageManager,
 * with a hand-moved clock and a temporary data folder. Tests that need an earlier save write
 * data.json before their first GameManager::Instance() call, because that call brings the manager
 * up and loads the save. After that they change the live record through GameData() and look at
 * three places: the record, the stage object under StageManager and the file on disk. Start-up
 * that stops leaves one message for the player and no StageManager at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DataFolder.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/SaveFile.h"
#include "core/StageManager.h"
#include "support/SavedGame.h"
#include "support/CoreFixture.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom;
using Manager::GameManager;
using Manager::StageManager;
namespace fs = std::filesystem;

namespace {

// A whole multiple of 86400 (20454 days), so the clock starts exactly at midnight UTC. The chest
// test at the end depends on this: one second less already belongs to the day before.
constexpr std::int64_t kNow = 1767225600;

// Gives each test its own folder and world. SetUp only points the world at the folder and creates
// no manager, so a test can still place a save before start-up reads it.
struct GameManagerTest : ::testing::Test {
    fs::path dir = TestSupport::FreshTempDir("gm");
    std::unique_ptr<Engine::World> world = TestSupport::MakeCoreWorld(kNow);

    void SetUp() override { Data::DataFolder::Set(*world, dir.string()); }
    // The world first: its save thread may still be writing into the folder.
    void TearDown() override {
        world.reset();
        fs::remove_all(dir);
    }
    // The cast is unchecked, so it holds only while the fixture's world is built on a ManualClock.
    Engine::ManualClock& Clock() { return static_cast<Engine::ManualClock&>(world->GetClock()); }
    std::string SaveText() { return TestSupport::SavedText(dir); }
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the next line of a test runs. Binary mode keeps line ends from being translated.
    void WriteSave(const Data::GameData& d) { std::ofstream(dir / "data.json", std::ios::binary) << d.ToJsonText(); }
};

}  // namespace

TEST_F(GameManagerTest, NewGameStartsStageOneWithoutWriting) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->StartupStopped());
    EXPECT_EQ(gm->GameData().StageId, 1);
    EXPECT_EQ(gm->GameData().LastTime, kNow);
    EXPECT_EQ(world->GetTime().TargetFrameRate(), 70);

    StageManager* stages = world->GetSingleton<StageManager>();
    ASSERT_NE(stages, nullptr);
    Engine::GameObject* stage = stages->CurrentStageObject();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Name(), "Stage1");
    EXPECT_EQ(stage->Parent(), &stages->gameObject());
    EXPECT_TRUE(stage->ActiveInHierarchy());
    EXPECT_FALSE(fs::exists(dir / "data.json"));
}

TEST_F(GameManagerTest, ClockBehindTheSaveStopsStartUpAndWritesNothing) {
    // One second ahead is the smallest gap that stops start-up; the next test covers the equal
    // time, which is accepted.
    Data::GameData saved = Data::GameData::NewGame(kNow + 1);
    saved.StageId = 2;
    WriteSave(saved);
    // Taken from the file rather than from the record, so the last check compares exactly what was
    // on disk.
    const std::string before = SaveText();

    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->StartupStopped());
    ASSERT_EQ(gm->PlayerMessages().size(), 1u);
    EXPECT_EQ(gm->PlayerMessages()[0], GameManager::kClockBehindMessage);
    EXPECT_EQ(world->GetSingleton<StageManager>(), nullptr);  // no stage, not even its manager

    // Tries several ways a stopped game might still reach the disk: a currency change, a pause, a
    // direct save, which has to report false, and ten frames for any delayed work.
    gm->AddPlayerCurrency(Utils::CurrencyType::Diamond, 5);
    world->SetApplicationPaused(true);
    EXPECT_FALSE(gm->SaveGameData());
    world->RunFrames(10);
    EXPECT_EQ(SaveText(), before);
}

TEST_F(GameManagerTest, SaveTimedExactlyNowStartsNormally) {
    Data::GameData saved = Data::GameData::NewGame(kNow);
    saved.StageId = 3;
    WriteSave(saved);
    GameManager* gm = GameManager::Instance();
    EXPECT_FALSE(gm->StartupStopped());
    EXPECT_EQ(world->GetSingleton<StageManager>()->CurrentStageObject()->Name(), "Stage3");
}

TEST_F(GameManagerTest, CurrenciesTruncateAndStampTheTime) {
    GameManager* gm = GameManager::Instance();
    gm->GameData().Diamond = 10;
    Clock().Advance(30);
    // The amount is truncated toward zero before it is added: -2.9 counts as -2 and 10 becomes 8.
    // Rounding down to -3, or truncating the sum 7.1, would both leave 7.
    gm->AddPlayerCurrency(Utils::CurrencyType::Diamond, -2.9);
    EXPECT_EQ(gm->GameData().Diamond, 8);
    gm->AddPlayerCurrency(Utils::CurrencyType::Gold, 0.25);
    // Gold keeps its fraction, unlike Diamond and IronKey: the 2 of a new game plus 0.25 is 2.25.
    EXPECT_DOUBLE_EQ(gm->GameData().CurrentStage.Gold, 2.25);
    gm->AddPlayerCurrency(Utils::CurrencyType::IronKey, 1.99);
    EXPECT_EQ(gm->GameData().IronKey, 1);
    gm->AddPlayerCurrency(Utils::CurrencyType::AdsReward, 50);  // counted nowhere
    EXPECT_EQ(gm->GameData().Diamond, 8);
    EXPECT_EQ(gm->GameData().LastTime, kNow + 30);
    EXPECT_FALSE(fs::exists(dir / "data.json"));  // a currency change alone does not save
}

TEST_F(GameManagerTest, OfflineEarningsAreDueFromStageTwoAfter180Seconds) {
    GameManager* gm = GameManager::Instance();
    world->SetApplicationPaused(true);
    // The clock has not moved yet, so the 180 seconds below are counted from kNow.
    EXPECT_EQ(gm->GameData().LastTime, kNow);
    Clock().Advance(180);
    EXPECT_FALSE(gm->OfflineEarningDue());  // stage 1 never
    // The same 180 seconds now count, so the stage alone decides between this answer and the one
    // above.
    gm->GameData().StageId = 2;
    EXPECT_TRUE(gm->OfflineEarningDue());
    // Steps back to 179 seconds, which shows that the limit of 180 is inclusive.
    Clock().Advance(-1);
    EXPECT_FALSE(gm->OfflineEarningDue());
}

TEST_F(GameManagerTest, NextStageStopsAtFourWithAFreshRecord) {
    GameManager* gm = GameManager::Instance();
    StageManager* stages = StageManager::Instance();
    // Configuration by hand: the fixture has stage files but no start-up files.
    world->CreateObject("Config")->AddComponent<Manager::LocalDataManager>();
    gm->GameData().StageId = 3;
    gm->GameData().CurrentStage.Gold = 5000;
    gm->GameData().CurrentStage.CurrentUpgradeIds = {1, 2};
    // A weak handle turns null once its object is destroyed, so the old stage can be checked later
    // without touching a dead pointer.
    Engine::Weak<Engine::GameObject> old(stages->CurrentStageObject());

    stages->NextStage();
    EXPECT_EQ(gm->GameData().StageId, 4);
    EXPECT_EQ(gm->GameData().Diamond, 50);  // stage 3's expand reward
    EXPECT_EQ(gm->GameData().CurrentStage.Gold, 2.0);
    EXPECT_TRUE(gm->GameData().CurrentStage.CurrentUpgradeIds.empty());
    // Read back from the file: moving to a stage saves by itself, while a currency change does
    // not.
    EXPECT_EQ(Data::GameData::FromJsonText(SaveText()).StageId, 4);
    Engine::GameObject* next = stages->CurrentStageObject();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name(), "Stage4");
    EXPECT_FALSE(next->ActiveSelf());  // waits one physics step for the old one to go
    ASSERT_TRUE(world->RunUntil(10, [&] { return next->ActiveSelf(); }));
    // Once the new stage is active the old one must be destroyed, leaving a single child, so two
    // stages are not active together.
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(stages->gameObject().ChildCount(), 1u);

    // A move from stage 4 keeps StageId at 4 but still resets the record, pays the reward (50 + 70
    // = 120) and builds a new stage object.
    gm->GameData().CurrentStage.Gold = 77;
    stages->NextStage();
    EXPECT_EQ(gm->GameData().StageId, 4);
    EXPECT_EQ(gm->GameData().Diamond, 120);  // stage 4's, granted again on every move
    EXPECT_EQ(gm->GameData().CurrentStage.Gold, 2.0);
    world->RunFrames(3);
    EXPECT_EQ(stages->CurrentStageObject()->Name(), "Stage4");
    EXPECT_NE(stages->CurrentStageObject(), next);
}

TEST_F(GameManagerTest, MissingStageTemplateShowsNoStageButKeepsTheSave) {
    GameManager* gm = GameManager::Instance();
    StageManager* stages = StageManager::Instance();
    // The fixture has no template for stage 7. The failed load must leave no stage object and an
    // error naming the template path, while the record can still be saved.
    gm->GameData().StageId = 7;
    stages->LoadStage();
    EXPECT_EQ(stages->CurrentStageObject(), nullptr);
    EXPECT_NE(stages->LastLoadError().find("Stages/Stage7"), std::string::npos);
    EXPECT_TRUE(gm->SaveGameData());
}

TEST(GameManagerContent, BrokenConfigurationStopsStartUpInWords) {
    fs::path content = TestSupport::FreshTempDir("broken_content");
    fs::copy(TestSupport::CoreFixtures(), content, fs::copy_options::recursive);
    // Replaces the copied template with a component that has no fields set, so the manager is
    // created but finds no configuration. The message has to name a missing one.
    std::ofstream(content / "Managers/LocalDataManager.json")
        << R"({ "name": "LocalDataManager", "components": [ { "type": "LocalDataManager" } ] })";
    auto world = TestSupport::MakeCoreWorld(kNow, content.string());
    // The data folder lies inside the content copy, so one remove_all clears both, after the world
    // is gone.
    Data::DataFolder::Set(*world, (content / "data").string());
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->StartupStopped());
    ASSERT_EQ(gm->PlayerMessages().size(), 1u);
    EXPECT_NE(gm->PlayerMessages()[0].find("Configs/merchandise_config"), std::string::npos) << gm->PlayerMessages()[0];
    EXPECT_EQ(world->GetSingleton<StageManager>(), nullptr);
    world.reset();
    fs::remove_all(content);
}

// At load, a free chest count of an earlier local day starts again
// at 0; one of today is kept. (Local time is UTC here.)
TEST_F(GameManagerTest, AtLoadTheFreeChestCountOfAnEarlierDayStartsAgain) {
    struct Case {
        const char* what;
        std::int64_t last;  // relative to kNow, which is 00:00:00
        std::int32_t after;
    };
    const Case cases[] = {
        {"opened a second before midnight", -1, 0},
        {"opened yesterday morning", -16 * 3600, 0},
        {"opened this very second", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case makes the load run again. The data folder is set per world, so
        // it has to be set again too.
        world = TestSupport::MakeCoreWorld(kNow);
        Data::DataFolder::Set(*world, dir.string());
        // Saved an hour before the clock, so start-up is not stopped and only the chest time
        // differs between cases. At -1 the chest was opened at 23:59:59 the day before, so the
        // count of 2 goes to 0; at 0 it is already today and the 2 stays.
        Data::GameData d = Data::GameData::NewGame(kNow - 3600);
        d.WoodenChestOpenCount = 2;
        d.LastWoodenChestOpen = kNow + c.last;
        d.NextTimeOpenWoodenChest = kNow + c.last + 1080;
        WriteSave(d);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_FALSE(gm->StartupStopped());
        EXPECT_EQ(gm->GameData().WoodenChestOpenCount, c.after);
    }
}
