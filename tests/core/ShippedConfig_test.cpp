#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/ConfigCheck.h"
#include "core/ConfigCodec.h"
#include "support/ConfigFiles.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom::Config;

namespace {

const std::string kContent = WHISKERDOM_SOURCE_CONTENT_DIR;


}  // namespace

// Encode then decode every shipped file: the JSON comes back unchanged.
TEST(ShippedConfig, EveryFileSurvivesTheBinaryRoundTrip) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kContent + "/Configs")) {
        if (e.path().extension() != ".json") continue;
        const char* root = TestSupport::ConfigRootFor(e.path());
        ASSERT_NE(root, nullptr) << e.path();
        std::ifstream in(e.path());
        nlohmann::json authored = nlohmann::json::parse(in);
        const ConfigClass* cls = FindConfigClass(root);
        std::vector<uint8_t> bytes = cls->encode(authored, e.path().string());
        EXPECT_EQ(nlohmann::json(DecodeConfig(bytes, "x")), authored) << e.path();
        ++files;
    }
    EXPECT_GE(files, 12);
}

TEST(ShippedConfig, CheckFindsNoFault) {
    auto faults = CheckContent(kContent);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

TEST(ShippedConfig, CheckNamesFileAndField) {
    auto dir = TestSupport::FreshTempDir("config_check");
    std::filesystem::copy(kContent + "/Configs", dir / "Configs", std::filesystem::copy_options::recursive);
    std::ifstream in(dir / "Configs/Stages/2.json");
    nlohmann::json s = nlohmann::json::parse(in);
    in.close();
    s["completeLevel"] = 7;
    s["orderCountRate"] = {50, 40, 100};
    s["upgrades"][2]["productTarget"] = 31;
    std::ofstream(dir / "Configs/Stages/2.json") << s.dump();
    std::ifstream cin(dir / "Configs/cosmetic_config.json");
    nlohmann::json c = nlohmann::json::parse(cin);
    cin.close();
    for (auto& income : c["incomes"])
        if (income["rarity"] == 4) income["qualities"].erase(income["qualities"].size() - 1);
    std::ofstream(dir / "Configs/cosmetic_config.json") << c.dump();
    auto faults = CheckContent(dir.string());
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_NE(all.find("Stages/2.json: completeLevel: 7 but 4 products at level 25 make 100"), std::string::npos) << all;
    EXPECT_NE(all.find("Stages/2.json: orderCountRate[1]: cumulative percentages must not go down"), std::string::npos) << all;
    EXPECT_NE(all.find("Stages/2.json: upgrades[2].productTarget: the upgrade needs one of the stage's products"), std::string::npos) << all;
    EXPECT_NE(all.find("cosmetic_config.json: incomes[4].qualities: Legendary needs 4 quality rows, found 3"), std::string::npos) << all;
    EXPECT_EQ(faults.size(), 4u) << all;
    std::filesystem::remove_all(dir);
}

// The tutorial's records must carry the chain the game leads the player
// through: every step present, each leading forward to a step or the end,
// on a stage that shows what it points at, with the fields its type reads.
TEST(ShippedConfig, CheckGuardsTheTutorialChain) {
    auto dir = TestSupport::FreshTempDir("config_check_tutorial");
    std::filesystem::copy(kContent + "/Configs", dir / "Configs", std::filesystem::copy_options::recursive);
    std::ifstream in(dir / "Configs/tutorial_config.json");
    nlohmann::json t = nlohmann::json::parse(in);
    in.close();
    auto& steps = t["dataList"];
    auto at = [&](int id) -> nlohmann::json& {
        for (auto& s : steps)
            if (s["id"] == id) return s;
        throw std::runtime_error("no step");
    };
    at(1014)["stageId"] = 3;          // the store does not show there yet
    at(1005)["param"] = "|Label_HPPotion";  // a scene hole without its size
    at(1008)["nextId"] = 1007;        // backwards
    at(1016)["nextId"] = 1030;        // nowhere
    steps.erase(std::remove_if(steps.begin(), steps.end(), [](const nlohmann::json& s) { return s["id"] == 1019; }), steps.end());
    std::ofstream(dir / "Configs/tutorial_config.json") << t.dump();
    auto faults = CheckContent(dir.string());
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    for (const char* expected : {"tutorial_config.json: dataList: no step 1019: the game leads the player through it",
                                 "stageId: step 1014 points at what stage 3 does not show yet (from stage 4)",
                                 "param: \"|Label_HPPotion\" has 2 fields separated by '|', its type needs 4",
                                 "nextId: step 1008 must lead forward", "nextId: step 1016 leads to 1030, which is no step",
                                 "nextId: step 1018 leads to 1019, which is no step"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    EXPECT_EQ(faults.size(), 6u) << all;
    std::filesystem::remove_all(dir);
}
