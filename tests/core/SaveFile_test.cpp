/*
 * Checks the text form of GameData and how SaveFile stores it. A save goes through a temporary
 * file, and the previous save becomes the backup. Load tries the main file, then the backup, then
 * starts a new game, and renames a damaged file instead of deleting it. The tests put files into
 * those places by hand to reach each path, then look at the data, the message for the player and
 * what is left on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/Log.h"

using namespace Quill::Whiskerdom;
using Data::GameData;
using Data::SaveFile;
namespace fs = std::filesystem;

namespace {

// Equals 2026-01-01 00:00:00 UTC, which is why files set aside in these tests carry
// 20260101-000000 in their names.
constexpr std::int64_t kNow = 1767225600;

struct SaveTest : ::testing::Test {
    fs::path dir;
    Engine::Log log;
    void SetUp() override {
        log.SetEcho(false);
        // The test's own name is part of the path, so tests of this fixture do not share a
        // directory. Clearing it first removes what an aborted run left behind.
        dir = fs::temp_directory_path() / ("wk_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A file that cannot be opened reads as empty text, so a match with non-empty text also proves
    // that the file exists.
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// Sets values that differ from the defaults, so a field lost in writing or reading shows up. The
// exact-text test depends on each of them: a change here needs the same change in the expected
// string there.
GameData KnownRecord() {
    GameData d = GameData::NewGame(kNow);
    d.Diamond = 12;
    d.StageId = 2;
    d.CurrentStage.Gold = 1234.5;
    d.CurrentStage.CurrentProducts.push_back({Utils::ProductType::MPPotion, "Mana Potion", 3, 12, 37, 1.2f, 36.75});
    d.CurrentStage.CurrentUpgradeIds = {4, 7};
    d.Merchandises.push_back({2, Utils::MerchandiseType::IncreaseTip});
    d.CosmeticData.Cosmetics.push_back({1, 12, Utils::CosmeticRarity::Epic, 1, 2, 40});
    d.CosmeticData.HatEquiped = 1;
    d.CosmeticIndex = 2;
    d.BuffRevenue.push_back({Utils::RewardType::x5Revenue, kNow + 600});
    d.MusicOn = false;
    return d;
}

}  // namespace

TEST_F(SaveTest, NewGameDefaults) {
    GameData d = GameData::NewGame(kNow);
    EXPECT_EQ(d.CurrentStage.Gold, 2.0);
    EXPECT_EQ(d.Diamond + d.IronKey + d.DiamondKey, 0);
    EXPECT_EQ(d.StageId, 1);
    EXPECT_EQ(d.TutorialStep, 1001);
    EXPECT_TRUE(d.SoundOn && d.MusicOn && d.VibrationOn);
    EXPECT_EQ(d.CosmeticIndex, 1);
    EXPECT_EQ(d.LastTime, kNow);
    EXPECT_EQ(d.NextTimeOpenWoodenChest, kNow);

    // With neither a main file nor a backup, Load gives the same record as NewGame for the same
    // time.
    auto loaded = SaveFile(dir).Load(kNow, log);
    EXPECT_FALSE(loaded.fromFile);
    EXPECT_EQ(loaded.data.ToJsonText(), d.ToJsonText());
    EXPECT_TRUE(fs::is_empty(dir));  // a new game writes nothing by itself
}

TEST_F(SaveTest, ExactTextOfAKnownRecord) {
    // Fixes the key order and the number format as well as the values. Whole numbers in
    // floating-point fields keep a decimal (12.0), and a float is written with its own shortest
    // digits: 1.2, not the 1.2000000476837158 it becomes as a double. The buff's end time is
    // 1767225600 + 600 = 1767226200.
    const std::string expected =
        R"({"Diamond":12,"IronKey":0,"DiamondKey":0,"Merchandises":[{"Level":2,"Type":4}],"StageId":2,)"
        R"("CurrentStage":{"Gold":1234.5,"CustomerCount":0,"OrderCount":0,"CurrentProducts":[{"ProductType":2,)"
        R"("ProductName":"Mana Potion","ProductLevel":3,"ProductCost":12.0,"ProductUpgradeCost":37.0,"ProductTime":1.2,)"
        R"("upgradeCost":36.75}],"CurrentUpgradeIds":[4,7]},"CosmeticData":{"Cosmetics":[{"Id":1,"CosmeticId":12,)"
        R"("Rarity":3,"QualityLevel":1,"Level":2,"TotalUpgradeCost":40}],"HatEquiped":1,"ClothEquiped":0,)"
        R"("UtensilEquiped":0,"BestHat":0,"BestCloth":0,"BestUtensil":0},"CosmeticIndex":2,"DiamondCosmeticBoxOpen":0,)"
        R"("BuffRevenue":[{"BuffType":10,"EndTime":1767226200}],"LastTime":1767225600,)"
        R"("NextTimeOpenWoodenChest":1767225600,"WoodenChestOpenCount":0,"LastWoodenChestOpen":0,"VibrationOn":true,"SoundOn":true,)"
        R"("MusicOn":false,"TutorialStep":1001})";
    SaveFile file(dir);
    ASSERT_TRUE(file.Save(KnownRecord(), log));
    const std::string first = Read(file.Path());
    EXPECT_EQ(first, expected);
    // The second save moves the first file to the backup slot, so both paths now hold the same
    // text.
    ASSERT_TRUE(file.Save(KnownRecord(), log));
    EXPECT_EQ(Read(file.Path()), first);
    EXPECT_EQ(Read(file.BackupPath()), first);  // the previous good file
}

TEST_F(SaveTest, NumbersReadBackExactly) {
    GameData d = KnownRecord();
    // The sum is 0.30000000000000004, which needs 17 significant digits to survive; rounded to 0.3
    // it would read back as a different double.
    d.CurrentStage.Gold = 0.1 + 0.2;
    d.CurrentStage.CurrentProducts[0].ProductTime = 1.0f / 3.0f;
    d.CurrentStage.CurrentProducts[0].upgradeCost = 123456789.123456789;
    // This is 2^53 + 1; a double would round it to 9007199254740992.
    d.LastTime = 9007199254740993;  // above 2^53: must not pass through a double
    GameData back = GameData::FromJsonText(d.ToJsonText());
    EXPECT_EQ(back.CurrentStage.Gold, d.CurrentStage.Gold);
    EXPECT_EQ(back.CurrentStage.CurrentProducts[0].ProductTime, d.CurrentStage.CurrentProducts[0].ProductTime);
    EXPECT_EQ(back.CurrentStage.CurrentProducts[0].upgradeCost, d.CurrentStage.CurrentProducts[0].upgradeCost);
    EXPECT_EQ(back.LastTime, d.LastTime);
    EXPECT_EQ(back.ToJsonText(), d.ToJsonText());
}

TEST_F(SaveTest, MissingKeysKeepDefaultsUnknownKeysIgnored) {
    // The stage object gives just OrderCount, so defaults have to hold inside nested objects too.
    // StageId comes after the unknown key to show that reading goes on past it.
    GameData d = GameData::FromJsonText(R"({"Diamond":3,"CurrentStage":{"OrderCount":9},"Future":{"x":1},"StageId":3})");
    EXPECT_EQ(d.Diamond, 3);
    EXPECT_EQ(d.StageId, 3);
    EXPECT_TRUE(d.BuffRevenue.empty());
    EXPECT_EQ(d.CurrentStage.OrderCount, 9);
    EXPECT_EQ(d.CurrentStage.Gold, 2.0);
    EXPECT_EQ(d.TutorialStep, 1001);
}

TEST_F(SaveTest, MalformedTextNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"Diamond":)", "not valid JSON"},
        {R"([1,2])", "not a JSON object"},
        {R"({"Diamond":"lots"})", "Diamond"},
        {R"({"Diamond":1.5})", "Diamond"},
        {R"({"Diamond":4294967296})", "Diamond"},
        {R"({"CurrentStage":{"CurrentProducts":[{"ProductLevel":true}]}})", "CurrentStage.CurrentProducts[0].ProductLevel"},
        {R"({"SoundOn":1})", "SoundOn"},
        {R"({"Diamond":1e400})", "number overflow"},
        {R"({"CurrentStage":{"Gold":-1e400}})", "number overflow"},
        {R"({"StageId":0})", "StageId"},
        {R"({"StageId":-5})", "StageId"},
    };
    for (const Case& c : cases) {
        try {
            GameData::FromJsonText(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Data::SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// What a hostile file puts in the message stays short and printable.
TEST_F(SaveTest, MessagesAboutHostileTextStayShortAndPrintable) {
    // A number and a broken token of 200,000 characters, a key with invalid UTF-8 and a control
    // character, and arrays nested 100,000 deep. Copying the input into the message would break
    // the length or character check below.
    const std::string cases[] = {
        "{\"Diamond\":" + std::string(200000, '7') + "}",
        "{\"Diamond\":" + std::string(200000, 'x') + "}",
        "{\"Dia\xff\xfe\x01mond\":1}",
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& text : cases) {
        try {
            GameData::FromJsonText(text);
            ADD_FAILURE() << "accepted " << text.substr(0, 40);
        } catch (const Data::SaveFormatError& e) {
            const std::string what = e.what();
            // The failure output is cut as well, so a message that is too long does not flood the
            // test log.
            EXPECT_LT(what.size(), 300u) << what.substr(0, 400);
            EXPECT_TRUE(std::all_of(what.begin(), what.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; })) << what;
        }
    }
}

TEST_F(SaveTest, DamagedSaveIsKeptAndTheLastGoodCopyLoaded) {
    SaveFile file(dir);
    GameData older = KnownRecord();
    older.Diamond = 5;
    ASSERT_TRUE(file.Save(older, log));
    ASSERT_TRUE(file.Save(KnownRecord(), log));  // backup now holds `older`
    // Cuts the file off in the middle of a key, as a partly written save would look.
    Write(file.Path(), "{\"Diamond\":12,\"IronKe");

    // A new SaveFile on the same directory shows that recovery depends on the files alone and not
    // on state from the earlier saves.
    SaveFile reopened(dir);
    auto r = reopened.Load(kNow, log);
    EXPECT_TRUE(r.fromFile);
    EXPECT_EQ(r.data.Diamond, 5);
    EXPECT_NE(r.playerMessage.find("last good copy was loaded"), std::string::npos) << r.playerMessage;
    const fs::path kept = dir / "data.damaged-20260101-000000.json";
    EXPECT_EQ(Read(kept), "{\"Diamond\":12,\"IronKe");
    EXPECT_NE(r.playerMessage.find(kept.filename().string()), std::string::npos);
    // The damaged file was renamed, not copied, so the main path is free and the next save cannot
    // push damaged text into the backup slot.
    EXPECT_FALSE(fs::exists(file.Path()));

    // Saving again never touches the kept file.
    ASSERT_TRUE(reopened.Save(r.data, log));
    EXPECT_EQ(Read(kept), "{\"Diamond\":12,\"IronKe");
}

TEST_F(SaveTest, DamagedSaveWithoutBackupStartsANewGame) {
    SaveFile file(dir);
    Write(file.Path(), "not json at all");
    // Takes the name this load would use. The new file must get the suffix -2 instead of replacing
    // the older one.
    Write(dir / "data.damaged-20260101-000000.json", "an older casualty");
    auto r = file.Load(kNow, log);
    EXPECT_FALSE(r.fromFile);
    EXPECT_EQ(r.data.StageId, 1);
    EXPECT_NE(r.playerMessage.find("new game was started"), std::string::npos);
    EXPECT_EQ(Read(dir / "data.damaged-20260101-000000.json"), "an older casualty");
    EXPECT_EQ(Read(dir / "data.damaged-20260101-000000-2.json"), "not json at all");
    ASSERT_FALSE(log.Entries().empty());
    // The first log entry has to give the cause, since the player's message is checked just for
    // the outcome.
    EXPECT_NE(log.Entries().front().text.find("not valid JSON"), std::string::npos) << log.Entries().front().text;
}

TEST_F(SaveTest, FailedWriteKeepsThePreviousFile) {
    SaveFile file(dir);
    ASSERT_TRUE(file.Save(KnownRecord(), log));
    const std::string before = Read(file.Path());
    // A directory at that name cannot be opened as a file for writing, so the save fails before it
    // reaches the main file.
    fs::create_directory(dir / "data.json.tmp");  // the temporary file cannot be made
    GameData changed = KnownRecord();
    changed.Diamond = 99;
    EXPECT_FALSE(file.Save(changed, log));
    EXPECT_EQ(Read(file.Path()), before);
    EXPECT_FALSE(log.Entries().empty());

    fs::remove(dir / "data.json.tmp");
    EXPECT_TRUE(file.Save(changed, log));  // the next save tries again
    EXPECT_EQ(GameData::FromJsonText(Read(file.Path())).Diamond, 99);
}

TEST_F(SaveTest, InterruptedSaveFallsBackToTheBackup) {
    SaveFile file(dir);
    ASSERT_TRUE(file.Save(KnownRecord(), log));
    // Recreates the state between two steps of a save: the old file has been moved to the backup
    // slot and the new one is not yet in place.
    fs::rename(file.Path(), file.BackupPath());
    auto r = file.Load(kNow, log);
    EXPECT_TRUE(r.fromFile);
    EXPECT_EQ(r.data.Diamond, 12);
    // Nothing was damaged or lost, so the player is not told, unlike in the damaged case.
    EXPECT_TRUE(r.playerMessage.empty());
}

TEST_F(SaveTest, BothCopiesDamagedAreKeptAsideAndNeitherIsOverwritten) {
    SaveFile file(dir);
    Write(file.Path(), "{\"Diamond\":");
    Write(file.BackupPath(), "{\"IronKey\":");
    auto r = file.Load(kNow, log);
    EXPECT_FALSE(r.fromFile);
    EXPECT_NE(r.playerMessage.find("its last copy could not be read"), std::string::npos) << r.playerMessage;
    // The main file is set aside first and takes the plain name; the backup, moved within the same
    // second, gets -2.
    EXPECT_EQ(Read(dir / "data.damaged-20260101-000000.json"), "{\"Diamond\":");
    EXPECT_EQ(Read(dir / "data.damaged-20260101-000000-2.json"), "{\"IronKey\":");
    // Two saves later the backup slot holds a good copy and both damaged files are still there.
    ASSERT_TRUE(file.Save(r.data, log));
    ASSERT_TRUE(file.Save(r.data, log));
    EXPECT_EQ(Read(dir / "data.damaged-20260101-000000-2.json"), "{\"IronKey\":");
    EXPECT_NO_THROW(GameData::FromJsonText(Read(file.BackupPath())));
}

TEST_F(SaveTest, WritingNeverFollowsALinkAtTheTemporaryName) {
    // This file lies outside the fixture's directory, so TearDown does not remove it. The process
    // id keeps parallel runs apart, and the test deletes the file itself at the end.
    const fs::path outside = fs::temp_directory_path() / ("wk_outside_" + std::to_string(::getpid()));
    Write(outside, "not yours");
    // Opening the temporary name in the ordinary way would follow the link and overwrite the
    // outside file. The write must still succeed, with the record under the main name and the
    // outside text unchanged.
    fs::create_symlink(outside, dir / SaveFile::kTempName);
    ASSERT_TRUE(SaveFile::WriteText(dir, KnownRecord().ToJsonText()).ok);
    EXPECT_EQ(Read(outside), "not yours");
    EXPECT_EQ(GameData::FromJsonText(Read(dir / SaveFile::kFileName)).Diamond, 12);
    fs::remove(outside);
}
