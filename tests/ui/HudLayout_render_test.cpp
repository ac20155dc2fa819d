#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"
#include "support/RunCommand.h"
#include "ui/BussinessUI.h"
#include "ui/CommonUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using Manager::UIManager;
namespace fs = std::filesystem;

namespace {

// The shipped game drawn offscreen at one window size, its shop open.
struct ShopOnScreen {
    fs::path dir = TestSupport::FreshTempDir("hudlook");
    std::unique_ptr<Host::GameHost> host;
    Platform::SdlBackend* backend = nullptr;

    ShopOnScreen(int width, int height, const std::string& save) {
        std::ofstream(dir / "data.json") << save;
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.headless = false;
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        o.makeBackend = [&](Engine::World& w) {
            auto b = Platform::SdlBackend::CreateOffscreen(w, width, height);
            backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        host = std::make_unique<Host::GameHost>(std::move(o));
        backend->HoldDrawing(true);  // only the pictures kept are drawn
        W().RunUntil(70 * 10, [&] {
            UIManager* ui = W().GetSingleton<UIManager>();
            return ui && ui->LoadingUI() && !ui->LoadingUI()->ActiveSelf();
        });
    }
    ~ShopOnScreen() {
        host.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Engine::World& W() { return host->World(); }
    UIManager& Ui() { return *W().GetSingleton<UIManager>(); }
    // Kept in the build folder for a look: pictures/NAME.png beside the game's binary.
    void Keep(const std::string& name) {
        const fs::path folder = fs::path(WK_BINARY_PATH).parent_path() / "pictures";
        fs::create_directories(folder);
        backend->DrawNow(W());
        std::string error;
        EXPECT_TRUE(backend->SavePng((folder / (name + ".png")).string(), error)) << error;
    }
};

struct Box {
    float x0, y0, x1, y1;
    bool Inside(const Box& o, float margin = 0) const {
        return x0 >= o.x0 + margin && y0 >= o.y0 + margin && x1 <= o.x1 - margin && y1 <= o.y1 - margin;
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const Engine::GameObject* g) {
    const std::array<Engine::Vec2, 4> c = g->GetComponent<Engine::RectTransform>()->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

std::string Describe(const Box& b) {
    return "(" + std::to_string(int(b.x0)) + "," + std::to_string(int(b.y0)) + ")-(" + std::to_string(int(b.x1)) + "," +
           std::to_string(int(b.y1)) + ")";
}

// Stage 4 past the tutorial shows every HUD element there is, the instant offer too.
const char* kEverythingOn =
    R"({"StageId":4,"TutorialStep":1021,"Diamond":123456,"LastTime":1767225600,"CurrentStage":{"Gold":987654321,
        "CurrentProducts":[{"ProductType":11,"ProductLevel":3,"ProductCost":4000000,"ProductUpgradeCost":900,"ProductTime":1}]}})";

}  // namespace

// The tallest phone and the squarest tablet we lay out for: the HUD's parts
// stay on screen, apart from each other, and their words fit their frames.
TEST(HudLayout, KeyElementsStayOnScreenAndApartOnATallPhoneAndATablet) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        ShopOnScreen shop(w, h, kEverythingOn);
        UIManager& ui = shop.Ui();
        ui.ShowInstantGold();
        ui.UpdateProgress(1.0f);
        shop.W().RunFrames(80);  // a whole swing of the hint arrows' bobbing
        shop.Keep("hud_" + size);

        const Box screen{0, 0, float(w), float(h)};
        Engine::GameObject* hud = ui.mainUI;
        std::vector<std::pair<std::string, Box>> parts;
        for (const char* name : {"GoldCounter", "DiamondCounter", "Progress", "NextStageBtn", "StoreBtn", "SettingBtn", "InstantGoldBtn", "BottomBar"}) {
            Engine::GameObject* g = hud->Find(name);
            ASSERT_NE(g, nullptr) << name;
            ASSERT_TRUE(g->ActiveInHierarchy()) << name;
            parts.emplace_back(name, BoxOf(g));
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts[i].second.Inside(screen)) << parts[i].first << " at " << Describe(parts[i].second);
            for (size_t k = i + 1; k < parts.size(); ++k)
                EXPECT_FALSE(parts[i].second.Overlaps(parts[k].second)) << parts[i].first << " overlaps " << parts[k].first;
        }
        // The full bar's arrow points at the next-stage button from the bar's end.
        const Box arrow = BoxOf(ui.nextStageArrow);
        const Box next = BoxOf(&ui.nextStageBtn->gameObject());
        const Box progress = BoxOf(ui.progressImg->gameObject().Parent());
        EXPECT_FALSE(arrow.Overlaps(next));
        EXPECT_LT(arrow.x1, next.x0 + 1);
        EXPECT_GT(arrow.x0, progress.x0 + (progress.x1 - progress.x0) / 2) << "on the bar's end, not its middle";
        // The bottom bar is centred and its three slots sit inside it.
        const Box bar = BoxOf(ui.bottomBar);
        EXPECT_NEAR((bar.x0 + bar.x1) / 2, w / 2.0f, 1.0f);
        const float scale = hud->transform().LossyScale().x;
        for (Engine::Button* b : {ui.upgradeBtn, ui.merchandiseBtn, ui.cosmeticBtn}) {
            const Box slot = BoxOf(&b->gameObject());
            EXPECT_TRUE(slot.Inside(bar)) << b->gameObject().Name();
            auto* label = b->gameObject().FindDeep("Label")->GetComponent<Engine::Text>();
            EXPECT_LE(label->PreferredWidth() * scale, slot.x1 - slot.x0) << label->GetText();
        }
        // Counters: the number fits its frame.
        for (Engine::Text* t : {ui.commonUI->goldText, ui.commonUI->diamondText, ui.instantGoldText}) {
            const Box frame = BoxOf(t->gameObject().Parent());
            const Box text = BoxOf(&t->gameObject());
            EXPECT_TRUE(text.Inside(frame)) << t->GetText() << " at " << Describe(text) << " in " << Describe(frame);
            EXPECT_LE(t->PreferredWidth() * scale, text.x1 - text.x0) << t->GetText();
        }
    }
}

// The world map's stage popup as a player meets it on a small phone: the
// longest list of products in two rows inside the panel, each cell showing
// its product.
TEST(StageInformationLook, EightProductsInTwoRowsInsideThePanel) {
    ShopOnScreen shop(540, 960, R"({"StageId":2,"TutorialStep":1014,"LastTime":1767225600})");
    UIManager& ui = shop.Ui();
    ui.ShowBussinessUI(7);
    shop.W().RunFrames(2);
    shop.Keep("stage_information_7");
    UI::BussinessUI* info = ui.bussinessUI;
    Engine::GameObject* panel = info->gameObject().Find("Panel");
    const Box frame = BoxOf(panel);
    EXPECT_TRUE(frame.Inside({0, 0, 540, 960}));
    const float scale = panel->transform().LossyScale().x;
    std::vector<Box> cells;
    for (size_t i = 0; i < info->itemContainer->ChildCount(); ++i) cells.push_back(BoxOf(info->itemContainer->Child(i)));
    ASSERT_EQ(cells.size(), 8u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(cells[i].Inside(frame, 30 * scale)) << "cell " << i << " at " << Describe(cells[i]);
        for (size_t k = i + 1; k < cells.size(); ++k) EXPECT_FALSE(cells[i].Overlaps(cells[k])) << i << " and " << k;
        // The product is drawn: the middle of the cell is not all the slot's plain colour.
        const float cx = (cells[i].x0 + cells[i].x1) / 2, cy = (cells[i].y0 + cells[i].y1) / 2;
        auto rgb = [&](float x, float y) { return shop.backend->PixelAt(int(x), 960 - 1 - int(y)) >> 8; };
        const uint32_t slot = rgb(cells[i].x0 + 24 * scale, cy);
        int drawn = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) drawn += rgb(cx + dx * 10 * scale, cy + dy * 10 * scale) != slot;
        EXPECT_GT(drawn, 5) << "cell " << i;
    }
    EXPECT_LE(cells[4].y1, cells[0].y0) << "the fifth product starts a second row";
    // The name, the picture and the list one below the other.
    const Box header = BoxOf(panel->Find("Header"));
    const Box icon = BoxOf(&info->imgStageIcon->gameObject());
    EXPECT_LT(icon.y1, header.y0 + 1);
    EXPECT_LT(cells[0].y1, icon.y0);
    EXPECT_LE(info->txtStageName->PreferredWidth() * scale, header.x1 - header.x0);

    // A shorter list after it keeps the popup's look.
    ui.ShowBussinessUI(3);
    shop.W().RunFrames(2);
    shop.Keep("stage_information_3");
}
