/*
 * Holds the shipped configuration to its binary codec and to the content check. The first tests
 * read the shipped files as they are: each must survive encoding and decoding, and the check must
 * find no fault. The others copy the content to a temporary folder, break chosen fields there and
 * run the check on the copy. They look for each expected message and also compare the number of
 * faults, so a missed fault and a false alarm both fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "core/ConfigCheck.h"
#include "core/ConfigCodec.h"
#include "support/ConfigFiles.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom::Config;

namespace {

// The shipped content itself. Tests that change a file must do so in a copy, since the other tests
// expect this folder to be without faults.
const std::string kContent = WHISKERDOM_SOURCE_CONTENT_DIR;


}  // namespace

// Encode then decode every shipped file: the JSON comes back unchanged.
TEST(ShippedConfig, EveryFileSurvivesTheBinaryRoundTrip) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kContent + "/Configs")) {
        if (e.path().extension() != ".json") continue;
        // The root class is chosen by path, so a new JSON file that ConfigRootFor does not know
        // stops the test here with its name.
        const char* root = TestSupport::ConfigRootFor(e.path());
        ASSERT_NE(root, nullptr) << e.path();
        std::ifstream in(e.path());
        nlohmann::json authored = nlohmann::json::parse(in);
        const ConfigClass* cls = FindConfigClass(root);
        std::vector<uint8_t> bytes = cls->encode(authored, e.path().string());
        // Values are compared, not text, so the white space and the key order of the authored file
        // do not count.
        EXPECT_EQ(nlohmann::json(DecodeConfig(bytes, "x")), authored) << e.path();
        ++files;
    }
    // Guards against passing on an empty folder, where the loop would compare nothing.
    EXPECT_GE(files, 12);
}

TEST(ShippedConfig, CheckFindsNoFault) {
    auto faults = CheckContent(kContent);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

// Four independent edits in two files must give four faults, each naming the file and the path of
// the field down to its index.
TEST(ShippedConfig, CheckNamesFileAndField) {
    auto dir = TestSupport::FreshTempDir("config_check");
    std::filesystem::copy(kContent + "/Configs", dir / "Configs", std::filesystem::copy_options::recursive);
    std::ifstream in(dir / "Configs/Stages/2.json");
    nlohmann::json s = nlohmann::json::parse(in);
    // Closed before the same path is opened for writing below.
    in.close();
    // Stage 2 has 4 products that go up to level 25, so the right total is 4 x 25 = 100 and 7
    // contradicts it.
    s["completeLevel"] = 7;
    // Entry 1 falls from 50 to 40, although the percentages are cumulative.
    s["orderCountRate"] = {50, 40, 100};
    s["upgrades"][2]["productTarget"] = 31;
    std::ofstream(dir / "Configs/Stages/2.json") << s.dump();
    std::ifstream cin(dir / "Configs/cosmetic_config.json");
    nlohmann::json c = nlohmann::json::parse(cin);
    cin.close();
    // Takes the last quality row from the income of rarity 4, which leaves 3 of the 4 it needs.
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
    // Exactly four: an edit must not set off further messages about fields that were left alone.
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
    // Returns a reference into steps, so that an assignment changes the document itself. An
    // unknown id throws, which fails the test instead of letting an edit miss its target
    // unnoticed.
    auto at = [&](int id) -> nlohmann::json& {
        for (auto& s : steps)
            if (s["id"] == id) return s;
        throw std::runtime_error("no step");
    };
    at(1014)["stageId"] = 3;          // the store does not show there yet
    // Split at '|' this gives an empty field and the label, 2 fields where the type reads 4.
    at(1005)["param"] = "|Label_HPPotion";  // a scene hole without its size
    at(1008)["nextId"] = 1007;        // backwards
    at(1016)["nextId"] = 1030;        // nowhere
    // Removing one step causes two faults: 1019 itself is missing, and step 1018 now leads to
    // nothing. The five edits therefore give six faults.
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

// The check holds the configuration to what the templates and the
// game can do, naming the stage and the field: no more kinds per order than a
// bubble holds, no workstation the template lacks, whole gold prices, and no
// good or ability that changes nothing.
TEST(ShippedConfig, CheckRefusesPromisesTheGameCannotKeep) {
    auto dir = TestSupport::FreshTempDir("config_promises");
    // The templates are copied along with the configuration because the limits come from them: the
    // customer's bubble shows 3 kinds, and the template of stage 3 has workstations 0 and 1.
    for (const char* folder : {"Configs", "Stages", "Pools", "UI"})
        std::filesystem::copy(kContent + "/" + folder, dir / folder, std::filesystem::copy_options::recursive);
    // Reads a file of the copy, lets change alter the parsed document and writes it back. The
    // input is closed first because both streams use the same path.
    auto edit = [&](const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        std::ifstream in(dir / file);
        nlohmann::json j = nlohmann::json::parse(in);
        in.close();
        change(j);
        std::ofstream(dir / file) << j.dump();
    };
    // Boundaries: three kinds pass, four do not; a table stage 1 never draws (three products) is not held to it.
    edit("Configs/Stages/2.json", [](nlohmann::json& s) { s["orderTypeCountRate4"] = {45, 80, 95, 100}; });
    edit("Configs/Stages/3.json", [](nlohmann::json& s) {
        s["orderTypeCountRate3"] = {55, 99, 100};  // the draw of 99 is not below 99: still three kinds
        // Entry 0 belongs to star 1 and opens workstation 1, which the template has. Entry 1
        // belongs to star 2 and asks for workstation 2, which it lacks, so only the second entry
        // is a fault.
        s["products"][0]["starUnlockSlot"] = {1, 2};
    });
    edit("Configs/Stages/6.json", [](nlohmann::json& s) { s["orderTypeCountRate2"] = {30, 60, 100}; });  // two products, two kinds at most
    edit("Configs/Stages/1.json", [](nlohmann::json& s) {
        s["orderTypeCountRate4"] = {10, 20, 30, 100};
        // Both prices are fractions, one on a product and one on an upgrade, so that each of the
        // two fields is shown to be checked.
        s["products"][0]["startUpgradeCost"] = 0.6;
        s["upgrades"][1]["upgradeCost"] = 6.5;
    });
    edit("Configs/merchandise_config.json", [](nlohmann::json& m) {
        // Appended at the end, so the message must name it as dataList[5]; another good added to
        // the shipped list would move that index.
        m["dataList"].push_back({{"id", 9}, {"type", 1}, {"description", "Diamond rewards +{0}%"}, {"baseValue", 0.05}, {"upgradeValue", 0.01},
                                 {"costType", 1}, {"costValue", 40}});
    });
    edit("Configs/cosmetic_config.json", [](nlohmann::json& c) { c["dataList"][0]["mystic_ability"]["ability"] = 3; });
    auto faults = CheckContent(dir.string());
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    // Six faults from the edits above. The tables changed for stages 3 and 6 and the four-product
    // table of stage 1 are not among them: they lie within the limits, and the count below proves
    // that they pass.
    const char* expected[] = {
        "Stages/2.json: orderTypeCountRate4: stage 2 draws up to 4 kinds of product for one order, but a customer's bubble (Pools/Customer) shows 3",
        "Stages/3.json: products[0].starUnlockSlot[1]: star 2 of stage 3 opens workstation 2 of Medium HP Potion, but its template "
        "Stages/Stage3 has workstations 0, 1 only",
        "Stages/1.json: products[0].startUpgradeCost: 0.6 is not a whole number of gold",
        "Stages/1.json: upgrades[1].upgradeCost: 6.5 is not a whole number of gold",
        "merchandise_config.json: dataList[5].type: IncreaseDiamondRewardRate changes nothing in the game",
        "cosmetic_config.json: dataList[0].mystic_ability.ability: IncreaseRevenue changes nothing in the game",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(faults.size(), std::size(expected)) << all;

    // A template with a third workstation makes star 2 a promise it keeps.
    edit("Stages/Stage3.json", [](nlohmann::json& t) {
        // Searches the template depth first and extends the first productSlots it meets. Returning
        // true ends the search at every level, so just one component gains a workstation. It is a
        // std::function because it has to call itself.
        std::function<bool(nlohmann::json&)> add = [&](nlohmann::json& node) {
            if (auto cs = node.find("components"); cs != node.end())
                for (auto& c : *cs)
                    if (auto slots = c.find("productSlots"); slots != c.end()) {
                        // Copied before push_back, which may move the elements of the array. The
                        // copy of workstation 1 needs its own index, 2, the one that star 2 opens.
                        nlohmann::json third = (*slots)[1];
                        third["index"] = 2;
                        slots->push_back(third);
                        return true;
                    }
            if (auto ch = node.find("children"); ch != node.end())
                for (auto& child : *ch)
                    if (add(child)) return true;
            return false;
        };
        ASSERT_TRUE(add(t));
    });
    faults = CheckContent(dir.string());
    all.clear();
    for (const auto& f : faults) all += f + "\n";
    // The other edits are still in place and still give faults, so only the message about the star
    // must be gone.
    EXPECT_EQ(all.find("starUnlockSlot"), std::string::npos) << all;
    std::filesystem::remove_all(dir);
}
