/*
 * Builds a small content tree on disk, starts a core world on it and checks what LocalDataManager
 * serves. MakeContent writes some configs as JSON and others as NRBF bytes, so one load goes
 * through both formats. The content must be in place before the world is made, and
 * LoadGameConfigData runs before the config lookups. The reward test needs neither world nor
 * content, since it parses a string held in the record itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ConfigCodec.h"
#include "core/LocalDataManager.h"
#include "support/CoreFixture.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom;
using Manager::LocalDataManager;

namespace {

// The temporary stream is destroyed at the end of its statement, which closes the file, so the
// text can be read once the call returns. Opening truncates, which lets a later call replace a
// file.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Content with some files as JSON and others only in the binary form.
std::filesystem::path MakeContent() {
    auto dir = TestSupport::FreshTempDir("local_data_manager");
    // The component refers to its sprite data without an extension; the file written for it below
    // is Data/Sprites.json.
    Write(dir / "Managers/LocalDataManager.json",
          R"({ "name": "LocalDataManager", "components": [ { "type": "LocalDataManager", "spriteDataAssets": "Data/Sprites" } ] })");
    // Both entries share type 4, IncreaseTip, so a lookup by type has to choose between them.
    Write(dir / "Configs/merchandise_config.json", R"({ "dataList": [
        { "id": 1, "type": 4, "description": "first", "baseValue": 1, "upgradeValue": 0.1, "costType": 1, "costValue": 0 },
        { "id": 2, "type": 4, "description": "second", "baseValue": 2, "upgradeValue": 0.1, "costType": 1, "costValue": 0 } ] })");
    Write(dir / "Configs/cosmetic_config.json", R"({ "dataList": [], "incomes": [] })");
    Write(dir / "Configs/store_config.json", R"({ "suitcase": [], "booster": [], "rates": [] })");
    Config::WorldMapConfigDataList map;
    // Map 1 holds stages 1 and 2 and map 2 holds stage 3.
    map.dataList = {{1, {{1, 0, 0}, {2, 1, 1}}}, {2, {{3, 0, 0}}}};
    WriteBytes(dir / "Configs/worldmap_config.bytes", Config::RecordToNrbf(map));
    Config::TutorialConfigDataList tut;
    tut.dataList.push_back({5, 6, Config::TutorialType::UIInteraction, 1, true, "a|b", false});
    WriteBytes(dir / "Configs/tutorial_config.bytes", Config::RecordToNrbf(tut));
    Config::StageConfigData stage;
    stage.id = 3;
    stage.name = "Third";
    WriteBytes(dir / "Configs/Stages/3.bytes", Config::RecordToNrbf(stage));
    // Stage 3 is listed twice with different icons to show which entry wins. Epic, rarity 3, has
    // one sprite, so index 1 is already past its list.
    Write(dir / "Data/Sprites.json", R"({ "productSprites": [], "merchandiseSprites": [], "cosmeticSprites": [],
        "cosmeticTypeSprites": [], "cosmeticRaritySprites": [ { "rarity": 3, "cosmeticRaritySprites": ["R/e0"], "cosmeticRarityColor": "#ff000080" } ],
        "cosmeticQualitySprites": [], "upgradeSprites": [],
        "stageIcons": [ { "stageId": 3, "onSprite": "S/on3", "offSprite": "S/off3" }, { "stageId": 3, "onSprite": "x", "offSprite": "y" } ],
        "rewardIcons": [] })");
    return dir;
}

}  // namespace

TEST(LocalDataManager, LoadsJsonOrBinaryAndAnswersLookups) {
    // The world is kept in a local although nothing reads it: the returned pointer owns it, and
    // dropping that would destroy the world at once.
    auto world = TestSupport::MakeCoreWorld(1767225600, MakeContent().string());
    LocalDataManager* m = LocalDataManager::Instance();
    ASSERT_NE(m, nullptr);
    m->LoadGameConfigData();

    const auto* merch = m->GetMerchandiseByType(Utils::MerchandiseType::IncreaseTip);
    ASSERT_NE(merch, nullptr);
    EXPECT_EQ(merch->description, "first");
    // A type with no entry gives null, not an error.
    EXPECT_EQ(m->GetMerchandiseByType(Utils::MerchandiseType::IncreaseTipRate), nullptr);

    ASSERT_NE(m->GetWorldMapByStage(3), nullptr);
    EXPECT_EQ(m->GetWorldMapByStage(3)->mapId, 2);
    EXPECT_EQ(m->GetWorldMapByStage(2)->mapId, 1);
    EXPECT_EQ(m->GetWorldMapByStage(9), nullptr);

    ASSERT_NE(m->GetTutorialConfig(5), nullptr);
    EXPECT_EQ(m->GetTutorialConfig(5)->param, "a|b");
    EXPECT_TRUE(m->GetTutorialConfig(5)->setParent);

    auto stage = m->LoadStageConfig(3);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->name, "Third");
    // The first result is still held by stage, so a new object cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(m->LoadStageConfig(3).get(), stage.get()) << "stage files are read afresh";
    // No file was written for stage 4; a missing stage file throws instead of giving null.
    EXPECT_THROW(m->LoadStageConfig(4), Config::ConfigError);

    const auto& sprites = m->SpriteDataAssets();
    // True selects the off icon and false the on icon, both from the first entry for stage 3.
    EXPECT_EQ(sprites.GetStageIconById(3, true), "S/off3");
    EXPECT_EQ(sprites.GetStageIconById(3, false), "S/on3");
    EXPECT_EQ(sprites.GetCosmeticRaritySprite(Utils::CosmeticRarity::Epic, 0), "R/e0");
    EXPECT_EQ(sprites.GetCosmeticRaritySprite(Utils::CosmeticRarity::Epic, 1), "");
    // The text #ff000080 is read as red, green, blue, alpha: ff gives 255/255 = 1 and 80 gives
    // 128/255, about 0.502.
    Engine::Color c = sprites.GetCosmeticRarityColor(Utils::CosmeticRarity::Epic);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
}

TEST(LocalDataManager, BrokenFileNamesItself) {
    struct Case { const char* text; const char* mentions; };
    // One value of the wrong type, one number beyond the range of a double (about 1.8e308), and
    // one text that stops inside an array. The first must also give the path to the value.
    const Case cases[] = {
        {R"({ "suitcase": [ { "product_id": 3 } ], "booster": [], "rates": [] })", "store_config.json: suitcase[0].product_id: expected a string"},
        {R"({ "suitcase": [ { "product_id": "a", "type": 1e400 } ] })", "store_config.json: not valid JSON: number overflow"},
        {R"({ "suitcase": [ )", "store_config.json: not valid JSON: parse error at line 1"},
    };
    for (const Case& c : cases) {
        // MakeContent writes a valid store config first, so it has to run before the broken text
        // replaces it.
        auto dir = MakeContent();
        Write(dir / "Configs/store_config.json", c.text);
        auto world = TestSupport::MakeCoreWorld(1767225600, dir.string());
        try {
            LocalDataManager::Instance()->LoadGameConfigData();
            ADD_FAILURE() << "loaded " << c.text;
        } catch (const Config::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// The data string is split as id, rarity name and quality; the mixed spellings show that the case
// of the rarity name does not matter.
TEST(RewardData, GetCosmeticDataParsesIdRarityAndQuality) {
    struct Case {
        const char* data;
        int id;
        Utils::CosmeticRarity rarity;
        int quality;
    } cases[] = {
        {"12|epic|1", 12, Utils::CosmeticRarity::Epic, 1},
        {"3|MYSTIC|0", 3, Utils::CosmeticRarity::Mystic, 0},
        {"7|Legendary|2", 7, Utils::CosmeticRarity::Legendary, 2},
    };
    for (const auto& c : cases) {
        Config::RewardData r{Utils::RewardType::Cosmetic, 1, c.data};
        Data::CosmeticData d = r.GetCosmeticData();
        EXPECT_EQ(d.CosmeticId, c.id) << c.data;
        EXPECT_EQ(d.Rarity, c.rarity) << c.data;
        EXPECT_EQ(d.QualityLevel, c.quality) << c.data;
        // Level and Id are not in the string, so they are the same for all rows.
        EXPECT_EQ(d.Level, 1);
        EXPECT_EQ(d.Id, 0);
    }
}
