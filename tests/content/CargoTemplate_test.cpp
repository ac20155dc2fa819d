// The cargo stage's template against its configuration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <string>

#include "engine/Resources.h"

// The cargo stage keeps everyone but the cat at the window in its line, so the
// line needs a place for every customer the bought upgrades can let in.
TEST(CargoTemplate, TheLineHoldsEveryCustomerTheShopCanTake) {
    Engine::Resources res(Engine::Resources::DefaultRoot());
    for (const std::string& stage : res.List("Stages", ".json")) {
        if (stage.rfind("Stages/Stage", 0) != 0) continue;
        const nlohmann::json t = nlohmann::json::parse(*res.LoadText(stage, {".json"}));
        for (const auto& c : t.value("components", nlohmann::json::array())) {
            if (c.value("type", "") != "Stage6Controller") continue;
            const std::string id = stage.substr(std::string("Stages/Stage").size());
            const nlohmann::json config = nlohmann::json::parse(*res.LoadText("Configs/Stages/" + id, {".json"}));
            int limit = 1;
            for (const auto& u : config["upgrades"])
                if (u["upgradeType"] == 0) limit += static_cast<int>(std::trunc(u["upgradeValue"].get<double>()));
            EXPECT_GE(static_cast<int>(c["_QueuePointList"].size()), limit - 1) << stage;
            EXPECT_TRUE(c.value("additionSlots", nlohmann::json::array()).empty()) << stage << ": the line has no extra rows";
        }
    }
}
