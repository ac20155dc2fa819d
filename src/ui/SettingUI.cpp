/*
 * Lays out the settings popup in code and ties its three switches to the game data. Create builds
 * the whole screen and leaves it hidden, Start connects the two ways of closing it, and Show gives
 * each switch its current value together with a callback. A flipped switch goes through that
 * callback, which stores the new value, applies it to the audio where that is needed, and saves.
 */
#include "ui/SettingUI.h"

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ToggleController.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(SettingUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {

// Looked up afresh at each use and possibly null, so callers test the result.
Manager::GameAudioManager* Audio() { return Manager::GameAudioManager::Instance(); }

// One row: the setting's icon and name, its switch on the right.
ToggleController* SwitchRow(Engine::GameObject* panel, const char* name, const char* icon, const char* label, float y) {
    // The name is the prefix of the row's and the switch's object names and also becomes the
    // switch's key, so the three rows need different names.
    Engine::Image* row = Img(panel, name + std::string("Row"), "Sprites/UI/BarSlot", {0, y}, {760, 150}, {0.5f, 0.5f}, true);
    Engine::GameObject* r = &row->gameObject();
    Img(r, "Icon", icon, {-290, 4}, {96, 96})->raycastTarget = false;
    Txt(r, "Label", label, 52, {-70, 4}, {300, 80}, kInk, true, 3 /* middle left */);

    Engine::Button* body = Btn(r, name + std::string("Toggle"), "Sprites/UI/SwitchTrack", {230, 4}, {220, 110});
    Engine::GameObject* b = &body->gameObject();
    Engine::Text* on = Txt(b, "OnIcon", "ON", 38, {-44, 2}, {110, 60}, kCream);
    Engine::Text* off = Txt(b, "OffIcon", "OFF", 38, {44, 2}, {110, 60}, "#6b5a4a");
    Engine::Image* knob = Img(b, "Handle", "Sprites/UI/SwitchKnob", {0, 0}, {92, 96});
    // The knob lies over the button, so it lets taps through to the track below.
    knob->raycastTarget = false;

    auto* toggle = b->AddComponent<ToggleController>();
    toggle->keyToggle = name;
    toggle->toggle = body->GetComponent<Engine::RectTransform>();
    toggle->toggleBgImage = body->GetComponent<Engine::Image>();
    toggle->handle = &knob->gameObject();
    toggle->handleOffset = 6;
    toggle->onIcon = &on->gameObject();
    toggle->offIcon = &off->gameObject();
    toggle->onColorBg = Hex("#7cc46b");
    toggle->offColorBg = Hex("#c8c2b8");
    toggle->speed = 5;
    // The tap is bound by type name and method name as text. Renaming Switching in
    // ToggleController without changing this string would break the switch with no compile error.
    body->persistentCalls.push_back({b, ToggleController::kTypeName, "Switching"});
    return toggle;
}

}  // namespace

std::string SettingUI::VersionText() { return std::string("Version ") + WHISKERDOM_VERSION; }

SettingUI* SettingUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "SettingUI")->gameObject();
    auto* ui = screen->AddComponent<SettingUI>();
    Engine::Image* dim = Fill(screen, "BgClose")->gameObject().AddComponent<Engine::Image>();
    // The last two hex digits are the opacity: a0 is 160 of 255, about 63 percent, so the game
    // stays visible behind the popup.
    dim->color = Hex("#2a1a10a0");
    ui->bgClose = dim->gameObject().AddComponent<Engine::Button>();
    // The backdrop is a button only to catch taps outside the panel, so it shows no reaction when
    // pressed.
    ui->bgClose->transition = Engine::ButtonTransition::None;

    Engine::Image* panel = Img(screen, "Panel", "Sprites/UI/Panel", {0, 0}, {880, 900}, {0.5f, 0.5f}, true);
    Engine::GameObject* p = &panel->gameObject();
    Engine::Image* header = Img(p, "Header", "Sprites/UI/PanelHeader", {0, 360}, {560, 130}, {0.5f, 0.5f}, true);
    Txt(&header->gameObject(), "Title", "Settings", 60, {0, 4}, {520, 90}, kCream);
    ui->closeBtn = Btn(p, "CloseBtn", "Sprites/UI/IconClose", {355, 360}, {110, 114}, {0.5f, 0.5f}, false);

    // Rows are 150 units high and placed 170 apart, which leaves a gap of 20 between them.
    ui->vibrationToggle = SwitchRow(p, "Vibration", "Sprites/UI/IconVibration", "Vibration", 170);
    ui->soundToggle = SwitchRow(p, "Sound", "Sprites/UI/IconSound", "Sound", 0);
    ui->musicToggle = SwitchRow(p, "Music", "Sprites/UI/IconMusic", "Music", -170);

    ui->txtVersion = Txt(p, "TxtVersion", "", 38, {0, -345}, {700, 60}, "#8d6f55");
    screen->SetActive(false);
    return ui;
}

void SettingUI::Start() {
    // One handler serves both the close button and the backdrop, so they make the same sound and
    // hide the screen in the same way.
    auto close = [this] {
        if (auto* audio = Audio()) audio->PlaySound(Utils::AudioType::ButtonClose);
        Hide();
    };
    GameUtilities::AddListener(closeBtn, close);
    GameUtilities::AddListener(bgClose, close);
}

void SettingUI::Hide() { gameObject().SetActive(false); }

void SettingUI::Show() {
    gameObject().SetActive(true);
    auto* gm = Manager::GameManager::Instance();
    // Without a game manager the popup still opens, but its switches and version text are left as
    // they were.
    if (!gm) return;
    Data::GameData& data = gm->GameData();
    // The callbacks outlive this call, so they keep the manager and ask it for the data again
    // instead of holding the local reference. Vibration has nothing to switch at once; its value
    // is only stored and saved.
    vibrationToggle->Init(data.VibrationOn, [gm](bool on) {
        gm->GameData().VibrationOn = on;
        gm->SaveGameData();
    });
    // Sound and music are also passed to the audio manager, so the change is heard at once. With
    // no audio manager the choice is still saved.
    soundToggle->Init(data.SoundOn, [gm](bool on) {
        gm->GameData().SoundOn = on;
        if (auto* audio = Audio()) audio->EnableAudio(on);
        gm->SaveGameData();
    });
    musicToggle->Init(data.MusicOn, [gm](bool on) {
        gm->GameData().MusicOn = on;
        if (auto* audio = Audio()) audio->EnableMusic(on);
        gm->SaveGameData();
    });
    GameUtilities::SetText(txtVersion, VersionText());
}

}  // namespace Quill::Whiskerdom::UI
