#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "support/ShippedGame.h"
#include "ui/CosmeticRewardUI.h"

namespace TestSupport {

// The save a player has after the scripted new player's run to the fourth
// shop and then `days` days of coming back to the store: the wooden chest
// as often as it opens that day, and silver chests while the diamonds
// earned in play last. Played once per process for each length.
inline std::string PlayedWardrobe(int days) {
    static std::map<int, std::string> made;
    if (auto it = made.find(days); it != made.end()) return it->second;
    Folder folder{FreshTempDir("played-wardrobe")};
    std::string text;
    {
        ShippedGame g(folder.dir);
        const Engine::PlayScript script =
            Engine::PlayScript::Load((std::filesystem::path(WK_TEST_FIXTURES_DIR) / "scripts" / "new_player.txt").string());
        std::string error;
        if (!script.Run(g.W(), {}, error)) {
            ADD_FAILURE() << "the new player's run: " << error;
            return "";
        }
        auto tap = [&](const std::string& name) {
            Engine::Vec2 at;
            std::string why;
            if (!Engine::PlayScript::TapPoint(g.W(), name, at, why)) return false;
            g.TapAt(at);
            return true;
        };
        auto back = [&] {
            g.W().GetInput().PressKey(Engine::Input::kEscape);
            g.Run(0.6f);
        };
        auto* reward = g.Ui().cosmeticRewardUI;
        // One opening as a player makes it: the chest's button, its panel's
        // open button when it has one, an advert watched when it asks for one.
        auto open = [&](const std::string& chest) {
            for (int i = 0; i < 3; ++i) back();
            if (!tap("StoreBtn") || !tap(chest + "/BuyBtn")) return false;
            g.Run(0.5f);
            if (tap("OpenChestBtn")) g.Run(1.5f);
            if (!reward->IsOpen()) {
                g.Run(8);
                back();
                g.W().RunUntil(70 * 10, [&] { return reward->IsOpen(); });
            }
            if (!reward->IsOpen()) return false;
            g.W().RunUntil(70 * 5, [&] { return reward->button->Interactable(); });
            return tap("CosmeticRewardUI");
        };
        for (int day = 0; day < days; ++day) {
            g.Clock().Advance(24 * 3600);
            g.Run(2);
            for (int wooden = 0; wooden < 2; ++wooden) open("WoodenChest");
            while (g.Save().Diamond >= 60 && open("IronChest")) {
            }
        }
        for (int i = 0; i < 3; ++i) back();
        text = SavedText(folder.dir);
    }
    made[days] = text;
    return text;
}

}  // namespace TestSupport
