#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "host/GreedyBot.h"
#include "stage/StageController.h"
#include "support/ShopOnScreen.h"
#include "ui/CheatUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using TestSupport::ShopOnScreen;
namespace fs = std::filesystem;

namespace {

// The screen sizes every shop is laid out for: a phone, a tall phone, a tablet.
constexpr std::array<std::pair<int, int>, 3> kSizes{{{540, 960}, {720, 1600}, {1024, 1366}}};

float Bottom(Engine::GameObject* g) { return g->GetComponent<Engine::RectTransform>()->WorldCorners()[0].y; }
float Top(Engine::GameObject* g) { return g->GetComponent<Engine::RectTransform>()->WorldCorners()[2].y; }

// A save from play: the greedy bot's first minutes in the first shop.
fs::path PlayedSave() {
    const fs::path dir = TestSupport::FreshTempDir("framing-save");
    TestSupport::ShippedGame game(dir);
    Host::GreedyBot bot(game.W());
    for (int i = 0; i < 70 * 120; ++i) {
        game.W().RunFrames(1);
        bot.Tick();
    }
    return dir;
}

// Moves to a shop as a developer does: the panel's stage box, then Confirm.
void GoToStage(ShopOnScreen& shop, int stage) {
    shop.Tap("CheatBtn");
    shop.Tap("Input");
    shop.W().GetInput().AddText(std::to_string(stage));
    shop.W().RunFrames(1);
    shop.Tap("ConfirmBtn");
    shop.W().RunFrames(2);
    shop.WaitForShop();
    shop.Run(0.5f);
}

}  // namespace

// Each shop opens with its counter, the customers before it and the stations
// nearest it in the part of the screen the HUD leaves free.
TEST(ShopFraming, EveryShopOpensOnItsCounterAndStationsOnAPhoneATallPhoneAndATablet) {
    const fs::path played = PlayedSave();
    for (auto [w, h] : kSizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const fs::path dir = TestSupport::FreshTempDir("framing-" + size);
        fs::copy(played, dir, fs::copy_options::overwrite_existing);
        ShopOnScreen shop(dir, w, h, true);
        Manager::UIManager& ui = shop.Ui();
        for (int stage = 1; stage <= 7; ++stage) {
            SCOPED_TRACE(size + " stage " + std::to_string(stage));
            if (stage > 1) GoToStage(shop, stage);
            ASSERT_NE(shop.Stage(), nullptr);
            ASSERT_EQ(shop.Stage()->stageConfig->id, stage);
            if (w == 720) shop.Keep("framing_stage" + std::to_string(stage) + "_" + size);
            // What the HUD leaves: under its rows, over the feature bar.
            const float free0 = Top(ui.bottomBar);
            float free1 = float(h);
            for (const char* name : {"GoldCounter", "DiamondCounter", "SettingBtn", "NextStageBtn"})
                free1 = std::min(free1, Bottom(ui.mainUI->Find(name)));
            Engine::Camera* cam = Engine::Camera::Main(shop.W());
            auto onScreen = [&](Engine::Vec3 p, float below, float above, const std::string& what) {
                const Engine::Vec2 foot = cam->WorldToScreenPoint({p.x, p.y - below}), head = cam->WorldToScreenPoint({p.x, p.y + above});
                EXPECT_GE(foot.x, 0) << what;
                EXPECT_LE(foot.x, w) << what;
                EXPECT_GE(foot.y, free0) << what << " under the feature bar";
                EXPECT_LE(head.y, free1) << what << " under the HUD's rows";
            };
            // A customer at the counter, feet to ears, and its coins.
            for (const auto& slot : shop.Stage()->customerSlots) {
                onScreen(slot->customerPoint->transform().Position(), 0.3f, 1.4f, "customer " + slot->customerPoint->Name());
                if (slot->tipPoint) onScreen(slot->tipPoint->transform().Position(), 0.2f, 0.2f, "tip " + slot->tipPoint->Name());
            }
            // The label nearest the counter, and the open station nearest it if there is one.
            auto lowest = [](Engine::GameObject*& best, Engine::GameObject* g) {
                if (g && (!best || g->transform().Position().y < best->transform().Position().y)) best = g;
            };
            Engine::GameObject* label = nullptr;
            for (const auto& l : shop.Stage()->productLabels) lowest(label, l.productCanvas);
            ASSERT_NE(label, nullptr);
            onScreen(label->transform().Position(), 0.6f, 0.6f, "label " + label->Name());
            Engine::GameObject* station = nullptr;
            for (const auto& slot : shop.Stage()->productSlots)
                if (slot->isOpen) lowest(station, slot->table);
            if (station) onScreen(station->transform().Position(), 0.1f, 1.2f, "station " + station->Name());
        }
    }
    std::error_code ec;
    fs::remove_all(played, ec);
}
