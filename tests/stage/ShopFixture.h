/*
 * Sets up a throwaway game world for the stage tests and builds the save texts it starts from.
 * Product makes one product entry, SaveWith wraps entries into a save, and Owning can add diamonds
 * and merchandise; ShopWorld writes the result to its own temporary folder and starts the game on
 * it. Tests then step the world with RunFor, or call Opened first to get a stage that already has
 * staff.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataFolder.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/World.h"
#include "stage/StageController.h"
#include "support/RunCommand.h"
#include "support/SavedGame.h"

namespace TestSupport {

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string ShopFixtures() { return std::string(WK_TEST_FIXTURES_DIR) + "/shop"; }

// A world over the tiny fixture shops, started from a given save text.
struct ShopWorld {
    std::filesystem::path dir;
    std::unique_ptr<Engine::World> world;

    explicit ShopWorld(const std::string& saveJson, const char* name = "shop", uint32_t seed = 3,
                       const std::string& contentDir = ShopFixtures()) {
        dir = FreshTempDir(name);
        // An empty text writes no file at all. The temporary stream closes at the end of the
        // statement, so the text is on disk before the world starts.
        if (!saveJson.empty()) std::ofstream(dir / "data.json") << saveJson;
        Engine::WorldOptions o;
        o.seed = seed;
        o.contentDir = contentDir;
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        world = std::make_unique<Engine::World>(std::move(o));
        // The data folder has to be set before the GameManager call below, which is made for its
        // effect only.
        Quill::Whiskerdom::Data::DataFolder::Of(*world).path = dir.string();
        Quill::Whiskerdom::Manager::GameManager::Instance();
    }
    ~ShopWorld() {
        // The world goes before its folder, so nothing in it can still be using the files. The
        // error code overload keeps a failed delete from throwing out of the destructor.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Quill::Whiskerdom::Controller::StageController* Stage() const {
        auto* m = Quill::Whiskerdom::Manager::StageManager::Instance();
        return m ? m->CurrentStage : nullptr;
    }
    Quill::Whiskerdom::Data::GameData& Save() const { return Quill::Whiskerdom::Manager::GameManager::Instance()->GameData(); }
    // Runs frames of 1/70 s until pred holds or the seconds run out.
    bool RunFor(float seconds, const std::function<bool()>& pred) { return world->RunUntil(static_cast<int>(seconds * 70), pred); }
};

// Runs the fixture shop until its staff is there.
inline Quill::Whiskerdom::Controller::StageController* Opened(ShopWorld& shop) {
    auto* stage = shop.Stage();
    // Gives up after 5 seconds, which is 350 frames; callers must check for null.
    if (!stage || !shop.RunFor(5, [&] { return stage->canSpawn; })) return nullptr;
    return stage;
}

// A save with the given stage, gold and unlocked products (type, level, cost, time).
inline std::string SaveWith(int stageId, double gold, const std::string& products, const std::string& upgrades = "") {
    // Products and upgrades are pasted in as they are, so several must already be joined with
    // commas.
    return "{\"StageId\":" + std::to_string(stageId) + ",\"LastTime\":0,\"CurrentStage\":{\"Gold\":" + std::to_string(gold) +
           ",\"CurrentProducts\":[" + products + "],\"CurrentUpgradeIds\":[" + upgrades + "]}}";
}
// The save text with diamonds and owned merchandise added: merchandises is a
// list of (type, level) pairs.
inline std::string Owning(const std::string& save, int diamonds, const std::vector<std::pair<int, int>>& merchandises) {
    std::string list;
    for (const auto& [type, level] : merchandises)
        list += (list.empty() ? "" : ",") + ("{\"Type\":" + std::to_string(type) + ",\"Level\":" + std::to_string(level) + "}");
    // Drops the save's opening brace and puts the new fields in front, so the save must be a
    // non-empty text that starts with that brace.
    return "{\"Diamond\":" + std::to_string(diamonds) + ",\"Merchandises\":[" + list + "]," + save.substr(1);
}
inline std::string Product(int type, int level, double cost, float time, double upgradeCost = 5) {
    return "{\"ProductType\":" + std::to_string(type) + ",\"ProductLevel\":" + std::to_string(level) + ",\"ProductCost\":" +
           std::to_string(cost) + ",\"ProductTime\":" + std::to_string(time) + ",\"ProductUpgradeCost\":" +
           std::to_string(upgradeCost) + ",\"upgradeCost\":" + std::to_string(upgradeCost) + "}";
}

}  // namespace TestSupport
