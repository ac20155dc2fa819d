/*
 * Opens the settings popup and the developer panel of an offscreen 540×960 game, then measures
 * their boxes in world corners and reads switch colours from the drawn pixels. SmallPhone owns the
 * save folder, the host and, through the host, the backend; its constructor returns after waiting
 * for the loading screen to go. Keep has to run before Rgb, because drawing is held and Keep is
 * what asks for a new picture. The Box helpers then turn layout questions into comparisons of
 * edges.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"
#include "support/RunCommand.h"
#include "ui/CheatUI.h"
#include "ui/SettingUI.h"
#include "ui/ToggleController.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using Manager::UIManager;
namespace fs = std::filesystem;

namespace {

// The shipped game drawn offscreen on a small phone, its shop open.
struct SmallPhone {
    fs::path dir = TestSupport::FreshTempDir("settingslook");
    std::unique_ptr<Host::GameHost> host;
    Platform::SdlBackend* backend = nullptr;

    // The save is written before the host exists, so that start-up finds it. The clock starts at
    // the save's own LastTime, leaving no gap between the two.
    SmallPhone() {
        std::ofstream(dir / "data.json") << R"({"StageId":2,"TutorialStep":1014,"LastTime":1767225600,"MusicOn":false})";
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.headless = false;
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        o.developer = true;
        // The host owns the backend; only a plain pointer is kept here, valid until host is reset.
        o.makeBackend = [&](Engine::World& w) {
            auto b = Platform::SdlBackend::CreateOffscreen(w, 540, 960);
            backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        host = std::make_unique<Host::GameHost>(std::move(o));
        backend->HoldDrawing(true);
        // The conditions run in this order because the manager and its loading screen may not
        // exist yet in the first checks.
        W().RunUntil(70 * 10, [&] {
            UIManager* ui = W().GetSingleton<UIManager>();
            return ui && ui->LoadingUI() && !ui->LoadingUI()->ActiveSelf();
        });
    }
    // The host goes first, so the game is gone before its folder is. The error_code overload keeps
    // a failed removal from throwing out of a destructor.
    ~SmallPhone() {
        host.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Engine::World& W() { return host->World(); }
    UIManager& Ui() { return *W().GetSingleton<UIManager>(); }
    void Keep(const std::string& name) {
        const fs::path folder = fs::path(WK_BINARY_PATH).parent_path() / "pictures";
        fs::create_directories(folder);
        backend->DrawNow(W());
        std::string error;
        EXPECT_TRUE(backend->SavePng((folder / (name + ".png")).string(), error)) << error;
    }
    // World y grows upward while pixel rows count from the top: y 0 reads row 959 and y 959 reads
    // row 0. The shift drops the alpha byte and leaves 0xRRGGBB.
    uint32_t Rgb(Engine::Vec2 p) { return backend->PixelAt(int(p.x), 960 - 1 - int(p.y)) >> 8; }
};

struct Box {
    float x0, y0, x1, y1;
    // Touching edges count as inside.
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

// Corners 0 and 2 are opposite ones, lower left and upper right. The object must have a
// RectTransform.
Box BoxOf(const Engine::GameObject* g) {
    const std::array<Engine::Vec2, 4> c = g->GetComponent<Engine::RectTransform>()->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Where a drawn colour is green-ish (the switch on) rather than grey (off).
bool Greenish(uint32_t rgb) {
    // The margin of 30 keeps greys out: (100, 200, 90) passes, since 200 is above 130 and 120,
    // while (128, 128, 128) fails.
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return g > r + 30 && g > b + 30;
}

}  // namespace

// Both popups fit a 540×960 phone, every name clears its switch or box, and
// a switch is drawn in its state's colour beside its knob.
TEST(SettingsLook, PopupsFitASmallPhoneAndSwitchesShowTheirState) {
    SmallPhone phone;
    UIManager& ui = phone.Ui();
    ui.ShowSetting();
    phone.W().RunFrames(2);
    phone.Keep("settings");
    const Box screen{0, 0, 540, 960};
    Engine::GameObject* panel = ui.settingUI->gameObject().Find("Panel");
    const Box frame = BoxOf(panel);
    EXPECT_TRUE(frame.Inside(screen));
    // PreferredWidth is in the text's own units and the corners are in world units; this factor
    // brings the two together.
    const float scale = panel->transform().LossyScale().x;
    for (UI::ToggleController* t : {ui.settingUI->vibrationToggle, ui.settingUI->soundToggle, ui.settingUI->musicToggle}) {
        const Box body = BoxOf(&t->gameObject());
        const Box row = BoxOf(t->gameObject().Parent());
        EXPECT_TRUE(body.Inside(row)) << t->keyToggle;
        auto* label = t->gameObject().Parent()->Find("Label")->GetComponent<Engine::Text>();
        const Box text = BoxOf(&label->gameObject());
        // Measures the words rather than their box, counting from the box's left edge, so a long
        // name fails even when its box is narrow.
        EXPECT_LT(text.x0 + label->PreferredWidth() * scale, body.x0) << label->GetText();
        // Away from the knob, on the side it has left.
        const float y = (body.y0 + body.y1) / 2;
        const Engine::Vec2 free = t->isOn ? Engine::Vec2{body.x0 + 20 * scale, y} : Engine::Vec2{body.x1 - 20 * scale, y};
        EXPECT_EQ(Greenish(phone.Rgb(free)), t->isOn) << t->keyToggle;
    }
    // The save turns music off, so the loop above has met at least one switch in its off colour.
    EXPECT_FALSE(ui.settingUI->musicToggle->isOn);
    const Box version = BoxOf(&ui.settingUI->txtVersion->gameObject());
    EXPECT_TRUE(version.Inside(frame));
    EXPECT_LE(ui.settingUI->txtVersion->PreferredWidth() * scale, version.x1 - version.x0);
    ui.settingUI->Hide();

    ui.ShowCheat();
    // Focused before the frames run, so the picture shows the gold box in use.
    ui.cheatUI->inputGold->Focus();
    phone.W().RunFrames(2);
    phone.Keep("developer_panel");
    Engine::GameObject* cheatPanel = ui.cheatUI->gameObject().Find("Panel");
    const Box cheatFrame = BoxOf(cheatPanel);
    EXPECT_TRUE(cheatFrame.Inside(screen));
    for (const char* part : {"Input", "InputCaption", "InputGold", "InputGoldCaption", "Message", "ConfirmBtn"})
        EXPECT_TRUE(BoxOf(cheatPanel->Find(part)).Inside(cheatFrame)) << part;
    // With y growing upward, these two checks stack the parts without overlap: the gold box
    // lowest, its caption over it, the stage box on top.
    EXPECT_LT(BoxOf(cheatPanel->Find("InputGold")).y1, BoxOf(cheatPanel->Find("InputGoldCaption")).y0);
    EXPECT_GT(BoxOf(cheatPanel->Find("Input")).y0, BoxOf(cheatPanel->Find("InputGoldCaption")).y1);
}
