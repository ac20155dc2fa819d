/*
 * Plays the shipped game from small hand-written saves and checks the settings switches, the
 * version line and the developer panel. Input goes through taps and keys, and results are compared
 * in the widgets, in the save in memory and in the file on disk. Frames have to run between an
 * input and its check, since slides, typing and a change of stage take time. The restart tests end
 * one Game before starting the next on the same folder, so what the second one knows comes from
 * the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "stage/StageController.h"
#include "support/RunCommand.h"
#include "support/ShippedGame.h"
#include "ui/CheatUI.h"
#include "ui/CommonUI.h"
#include "ui/SettingUI.h"
#include "ui/ToggleController.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using Manager::GameAudioManager;
using Manager::GameManager;
using Manager::UIManager;
using UI::ToggleController;
namespace fs = std::filesystem;

namespace {

using Game = TestSupport::ShippedGame;
using TestSupport::Folder;

// Stage 5, past the tutorial: every HUD button is there.
fs::path SaveFolder(const std::string& name, const std::string& extra = "") {
    // The extra fields are spliced in ahead of StageId, so a non-empty one must end with a comma:
    // "VibrationOn":false, gives {"VibrationOn":false,"StageId":5 and so on.
    fs::path dir = TestSupport::FreshTempDir(name);
    std::ofstream(dir / "data.json") << "{" << extra << "\"StageId\":5,\"TutorialStep\":1021,\"LastTime\":1767225600,\"CurrentStage\":{\"Gold\":50}}";
    return dir;
}

// Accepts null, and an object under a hidden parent counts as not shown.
bool Shown(const Engine::GameObject* g) { return g && g->ActiveInHierarchy(); }
// Local position, so the values compare directly with OnPosX and OffPosX whatever the screen's
// scale.
float KnobX(const ToggleController* t) { return t->handle->transform().LocalPosition().x; }

}  // namespace

// The knob's two places come from the body's width, the knob's width and
// the inset: 220 / 2 - 92 / 2 - 6 + 1.
TEST(SettingUI, SwitchesStartWhereTheSaveSaysAndFlipOnceASlideEnds) {
    // Only vibration is named in the save, as off; sound is left out and is expected to start on.
    // One popup thus shows both states.
    Folder f{SaveFolder("settings-switch", "\"VibrationOn\":false,")};
    Game game(f.dir);
    UIManager& ui = game.Ui();
    ASSERT_TRUE(Shown(&ui.settingBtn->gameObject()));
    game.Tap("SettingBtn");
    ASSERT_TRUE(Shown(&ui.settingUI->gameObject()));
    ToggleController* sound = ui.settingUI->soundToggle;
    ToggleController* vibration = ui.settingUI->vibrationToggle;
    EXPECT_FLOAT_EQ(sound->HandleSize(), 92);
    EXPECT_FLOAT_EQ(sound->OnPosX(), 59);
    EXPECT_FLOAT_EQ(sound->OffPosX(), -59);
    EXPECT_TRUE(sound->isOn);
    EXPECT_FLOAT_EQ(KnobX(sound), 59);
    EXPECT_TRUE(sound->onIcon->ActiveSelf());
    EXPECT_FALSE(sound->offIcon->ActiveSelf());
    EXPECT_EQ(sound->toggleBgImage->color, sound->onColorBg);
    EXPECT_FALSE(vibration->isOn);
    EXPECT_FLOAT_EQ(KnobX(vibration), -59);
    EXPECT_TRUE(vibration->offIcon->ActiveSelf());
    EXPECT_EQ(vibration->toggleBgImage->color, vibration->offColorBg);

    // A tap starts the slide; the state flips only at its end (1 / speed s).
    game.Tap("SoundToggle");
    // From here to the icon check the switch is between states: isOn still holds the old value,
    // the knob is strictly between its two places and the icon is already the new one.
    EXPECT_TRUE(sound->IsSwitching());
    EXPECT_TRUE(sound->isOn);
    EXPECT_LT(KnobX(sound), 59);
    EXPECT_GT(KnobX(sound), -59);
    EXPECT_TRUE(sound->offIcon->ActiveSelf()) << "it shows where it is going";
    // A second tap during the slide only keeps it going.
    game.Tap("SoundToggle");
    game.Run(0.5f);
    EXPECT_FALSE(sound->IsSwitching());
    EXPECT_FALSE(sound->isOn);
    EXPECT_FLOAT_EQ(KnobX(sound), -59);
    EXPECT_EQ(sound->toggleBgImage->color, sound->offColorBg);
    // Read from the world rather than from one switch; it has to be back at 0 before the vibration
    // switch starts its slide below.
    EXPECT_FLOAT_EQ(ToggleController::SharedProgress(game.W()), 0);

    // Written at once, and the sound is off, before the popup closes.
    EXPECT_FALSE(game.Save().SoundOn);
    EXPECT_EQ(game.OnDisk()["SoundOn"], false);
    // Sound and music hang under separate roots, so turning sound off must leave the music root
    // active.
    EXPECT_FALSE(GameAudioManager::Instance()->AudioRoot()->ActiveSelf());
    EXPECT_TRUE(GameAudioManager::Instance()->MusicRoot()->ActiveSelf());
    EXPECT_TRUE(Shown(&ui.settingUI->gameObject()));

    // The other direction, off to on, starting from the value the save gave.
    game.Tap("VibrationToggle");
    game.Run(0.5f);
    EXPECT_TRUE(game.Save().VibrationOn);
    EXPECT_EQ(game.OnDisk()["VibrationOn"], true);
}

// Music off, then the popup closed in the middle of turning sound off: both
// are saved, and the next start-up plays neither.
TEST(SettingUI, AClosedPopupAndARestartKeepTheSwitches) {
    Folder f{SaveFolder("settings-restart")};
    {
        // This inner block ends the first game before the second opens the same folder.
        Game game(f.dir);
        UIManager& ui = game.Ui();
        ui.ShowSetting();
        game.Tap("MusicToggle");
        game.Run(0.5f);
        EXPECT_FALSE(GameAudioManager::Instance()->MusicRoot()->ActiveSelf());
        game.Tap("SoundToggle");
        // Without a slide still under way, closing the popup would prove nothing about an
        // unfinished one.
        ASSERT_TRUE(ui.settingUI->soundToggle->IsSwitching());
        game.W().GetInput().PressKey(Engine::Input::kEscape);
        game.W().RunFrames(1);
        EXPECT_FALSE(Shown(&ui.settingUI->gameObject())) << "Esc closes the popup";
        // Only one frame has run since the key, too little for the slide to end by itself, so
        // closing has to settle the switch.
        EXPECT_FALSE(game.Save().SoundOn);
        EXPECT_FALSE(game.Save().MusicOn);
        EXPECT_EQ(game.OnDisk()["SoundOn"], false);
        EXPECT_EQ(game.OnDisk()["MusicOn"], false);
        EXPECT_FALSE(GameAudioManager::Instance()->AudioRoot()->ActiveSelf());
    }
    Game again(f.dir);
    GameAudioManager* audio = GameAudioManager::Instance();
    // Checked before the popup is opened, so the roots were set by start-up and not by the
    // switches.
    EXPECT_FALSE(audio->AudioRoot()->ActiveSelf());
    EXPECT_FALSE(audio->MusicRoot()->ActiveSelf());
    again.Ui().ShowSetting();
    EXPECT_FALSE(again.Ui().settingUI->soundToggle->isOn);
    EXPECT_FALSE(again.Ui().settingUI->musicToggle->isOn);
    EXPECT_FLOAT_EQ(KnobX(again.Ui().settingUI->musicToggle), -59);
    // Never touched and absent from the first save, so it keeps its default.
    EXPECT_TRUE(again.Ui().settingUI->vibrationToggle->isOn);
}

TEST(SettingUI, ShowsTheVersionTheCommandLineReports) {
    const auto cli = TestSupport::RunWhiskerdom("--version");
    ASSERT_EQ(cli.exitCode, 0) << cli.output;
    std::string version = cli.output;
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
    // An empty version would leave only the word "Version " to compare with, so it stops the test
    // here.
    ASSERT_FALSE(version.empty());
    Folder f{SaveFolder("settings-version")};
    Game game(f.dir);
    game.Ui().ShowSetting();
    EXPECT_EQ(game.Ui().settingUI->txtVersion->GetText(), "Version " + version);
}

TEST(CheatUI, ParsesOnlyPlainNumbers) {
    // The limit is a 32-bit int: 2147483647 parses and one more does not. "-2" parses too, because
    // this step judges the form of the number and not whether such a stage exists.
    const std::pair<const char*, bool> stages[] = {{"3", true}, {"007", true}, {"-2", true}, {"2147483647", true},
                                                   {"2147483648", false}, {"", false}, {"3a", false}, {"+3", false}, {" 3", false}};
    for (auto [text, ok] : stages) EXPECT_EQ(CheatUI::ParseStageId(text).has_value(), ok) << text;
    // Decimals pass, but signs, exponents and words do not: "1e5" is refused although its value
    // would fit easily.
    const std::pair<const char*, bool> golds[] = {{"0", true}, {"1500", true}, {"12.5", true}, {"999999999999999", true},
                                                  {"-1", false}, {"inf", false}, {"nan", false}, {"1e400", false}, {"1e5", false},
                                                  {"", false}, {"1.2.3", false}, {".", false}};
    for (auto [text, ok] : golds) EXPECT_EQ(CheatUI::ParseGold(text).has_value(), ok) << text;
    // 12.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(CheatUI::ParseGold("12.5").value_or(0), 12.5);
}

TEST(CheatUI, HiddenUnlessTheRunIsADeveloperOne) {
    Folder f{SaveFolder("cheat-hidden")};
    {
        Game game(f.dir);
        EXPECT_FALSE(Shown(&game.Ui().cheatBtn->gameObject()));
    }
    // Same folder as before, so the developer flag is what differs between the two runs.
    Game dev(f.dir, true);
    EXPECT_TRUE(Shown(&dev.Ui().cheatBtn->gameObject()));
    dev.Tap("CheatBtn");
    EXPECT_TRUE(Shown(&dev.Ui().cheatUI->gameObject()));
    EXPECT_EQ(dev.Ui().cheatUI->input->GetText(), "5") << "opens on the current stage";
}

// Typed as a player would: tap the box, type, tap Confirm.
TEST(CheatUI, ConfirmSetsGoldOrMovesToAStageAndRefusesTheRest) {
    Folder f{SaveFolder("cheat-confirm")};
    Game game(f.dir, true);
    UIManager& ui = game.Ui();
    CheatUI* cheat = ui.cheatUI;
    // Replaces what a box holds. Tapping gives it the focus that the keys need, then one backspace
    // per frame empties it, and a last frame lets the new text arrive. A field name other than
    // "Input" means the gold box.
    auto enter = [&](const std::string& field, const std::string& text) {
        Engine::InputField* box = field == "Input" ? cheat->input : cheat->inputGold;
        game.Tap(field);
        while (!box->GetText().empty()) {
            game.W().GetInput().PressKey(Engine::Input::kBackspace);
            game.W().RunFrames(1);
        }
        game.W().GetInput().AddText(text);
        game.W().RunFrames(1);
    };
    game.Tap("CheatBtn");
    ASSERT_TRUE(Shown(&cheat->gameObject()));
    // The prefilled stage is replaced by what is typed, not added to.
    game.Tap("Input");
    // Typed directly instead of through enter, which would erase the prefilled 5 first and hide
    // whether typing replaces it.
    game.W().GetInput().AddText("2");
    game.W().RunFrames(1);
    EXPECT_EQ(cheat->input->GetText(), "2");

    // Stages that cannot be opened: out of range or none configured (every
    // configured stage of this build has its shop).
    for (const char* bad : {"0", "8", "", "99999999999"}) {
        // The gold box is still empty here, so Confirm judges the stage entry. "99999999999"
        // already fails to parse as an int, while "0" and "8" parse and fail as stages.
        enter("Input", bad);
        game.Tap("ConfirmBtn");
        EXPECT_EQ(cheat->message->GetText(), "Input not valid") << bad;
        EXPECT_EQ(game.Save().StageId, 5) << bad;
        // A refusal leaves the panel open for another try.
        EXPECT_TRUE(Shown(&cheat->gameObject()));
    }

    // Gold wins over a valid stage.
    enter("Input", "3");
    enter("InputGold", "123456");
    game.Tap("ConfirmBtn");
    // The refusal message from the loop above has to be cleared by an entry that works.
    EXPECT_EQ(cheat->message->GetText(), "");
    EXPECT_EQ(game.Save().CurrentStage.Gold, 123456);
    EXPECT_EQ(game.Save().StageId, 5);
    EXPECT_EQ(game.OnDisk()["CurrentStage"]["Gold"], 123456);
    // The expected text comes from the game's own formatter, so this checks that the HUD follows
    // the new amount, not how amounts are written.
    EXPECT_EQ(ui.commonUI->goldText->GetText(), Utils::GameUtilities::ConvertGold(123456));
    EXPECT_TRUE(Shown(&cheat->gameObject()));

    // With the gold box empty the stage entry moves the game there, on a fresh record.
    enter("InputGold", "");
    // The stage box still holds the 3 typed earlier, which now takes effect.
    game.Tap("ConfirmBtn");
    EXPECT_FALSE(Shown(&cheat->gameObject()));
    // The record changes at once, before the new shop has been waited for.
    EXPECT_EQ(game.Save().StageId, 3);
    EXPECT_EQ(game.OnDisk()["StageId"], 3);
    EXPECT_NE(game.Save().CurrentStage.Gold, 123456);
    game.WaitForShop();
    // Stops here if no stage was built, since the next line reads through the pointer.
    ASSERT_NE(game.Stage(), nullptr);
    EXPECT_EQ(game.Stage()->stageConfig->id, 3);
}
