/*
 * Builds and runs a panel that changes saved progress by hand: the gold of the current stage or
 * the stage itself. Create assembles the widgets once and leaves them hidden; from then on Show
 * and Hide toggle the screen, and OnEnable resets both boxes on activation. OnConfirm parses the
 * text, edits the live GameData in place, saves it, and then tells the HUD or the stage loader
 * about the change. Input is checked before anything is written, so a rejected entry leaves the
 * save as it was.
 */
#include "ui/CheatUI.h"

#include <charconv>
#include <cmath>

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "engine/NumberText.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageController.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"

WK_REGISTER_COMPONENT(CheatUI)
WK_REGISTER_UI_ACTION(CheatUI, OnConfirm)

using namespace Quill::Whiskerdom;
using namespace Quill::Whiskerdom::UI::UILayout;
using Utils::GameUtilities;

namespace {

// A labelled digits-only box: a caption above it, a placeholder inside.
Engine::InputField* Field(Engine::GameObject* panel, const char* name, const char* caption, const char* hint, float y, int32_t limit) {
    // The box is 130 tall, so its top edge lies at y + 65. The caption is 60 tall and centred at y
    // + 105, which leaves a gap of 10 between them.
    Txt(panel, name + std::string("Caption"), caption, 44, {-20, y + 105}, {700, 60}, "#6b3f22", true, 3 /* middle left */);
    Engine::Image* box = Img(panel, name, "Sprites/UI/InputBox", {0, y}, {700, 130}, {0.5f, 0.5f}, true);
    Engine::GameObject* b = &box->gameObject();
    auto* field = b->AddComponent<Engine::InputField>();
    field->contentType = Engine::InputContentType::IntegerNumber;
    field->characterLimit = limit;
    field->placeholder = Txt(b, "Placeholder", hint, 44, {0, -2}, {640, 80}, "#b8a58c", false, 3);
    // The prefilled stage shows selected: what is typed replaces it.
    Engine::Image* selection = Img(b, "Selection", "", {0, 0}, {10, 70});
    // The highlight is created before the Text child, so it is drawn beneath the digits rather
    // than over them.
    selection->color = Hex("#f3c98bff");
    // The highlight and the caret are decoration only; leaving them out of hit testing lets a tap
    // reach the box.
    selection->raycastTarget = false;
    field->selection = selection->GetComponent<Engine::RectTransform>();
    selection->gameObject().SetActive(false);
    field->textComponent = Txt(b, "Text", "", 56, {0, -2}, {640, 90}, kInk, true, 3);
    // The caret is a child of the text object, so its position is relative to the text and not to
    // the box.
    Engine::Image* caret = Img(&field->textComponent->gameObject(), "Caret", "", {0, 0}, {6, 64});
    caret->color = Hex(kInk);
    caret->raycastTarget = false;
    field->caret = caret->GetComponent<Engine::RectTransform>();
    caret->gameObject().SetActive(false);
    return field;
}

}  // namespace

CheatUI* CheatUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "CheatUI")->gameObject();
    auto* ui = screen->AddComponent<CheatUI>();
    // The dimmed backdrop is made before the panel and is its sibling, so the panel lies on top
    // and only the area around it closes the screen.
    Engine::Image* dim = Fill(screen, "BgClose")->gameObject().AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10a0");
    ui->bgClose = dim->gameObject().AddComponent<Engine::Button>();
    ui->bgClose->transition = Engine::ButtonTransition::None;

    Engine::Image* panel = Img(screen, "Panel", "Sprites/UI/Panel", {0, 0}, {880, 960}, {0.5f, 0.5f}, true);
    Engine::GameObject* p = &panel->gameObject();
    Engine::Image* header = Img(p, "Header", "Sprites/UI/PanelHeader", {0, 390}, {560, 130}, {0.5f, 0.5f}, true);
    Txt(&header->gameObject(), "Title", "Developer", 60, {0, 4}, {520, 90}, kCream);
    ui->closeBtn = Btn(p, "CloseBtn", "Sprites/UI/IconClose", {355, 390}, {110, 114}, {0.5f, 0.5f}, false);

    // Ten digits hold every 32-bit stage id; fifteen keep a gold amount exact.
    ui->input = Field(p, "Input", "Go to stage", "Stage number", 130, 10);
    ui->inputGold = Field(p, "InputGold", "Set this stage's gold", "Gold amount", -130, 15);
    ui->message = Txt(p, "Message", "", 42, {0, -255}, {760, 60}, "#c0392b");

    ui->confirmBtn = Btn(p, "ConfirmBtn", "Sprites/UI/ButtonGreen", {0, -380}, {420, 140});
    Txt(&ui->confirmBtn->gameObject(), "Text", "Confirm", 56, {0, 6}, {380, 90}, kCream);
    // The call is bound by component and method name, not by pointer. The string has to match the
    // WK_REGISTER_UI_ACTION entry above, so renaming the method means changing both.
    ui->confirmBtn->persistentCalls.push_back({screen, kTypeName, "OnConfirm"});
    screen->SetActive(false);
    return ui;
}

// Only the two ways of closing are wired here; the confirm button already got its call in Create.
void CheatUI::Start() {
    auto close = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        Hide();
    };
    GameUtilities::AddListener(closeBtn, close);
    GameUtilities::AddListener(bgClose, close);
}

void CheatUI::Show() { gameObject().SetActive(true); }
void CheatUI::Hide() { gameObject().SetActive(false); }

// Create adds the component before the widgets exist, so the pointers are checked before use.
void CheatUI::OnEnable() {
    if (message) GameUtilities::SetText(message, "");
    auto* gm = Manager::GameManager::Instance();
    if (input && gm) input->SetText(std::to_string(gm->GameData().StageId));
    // Left empty, so confirming a stage does not also set the gold.
    if (inputGold) inputGold->SetText("");
}

// The number must use up the whole text: "12a" stops at the "a" and is refused. Ten digits can
// still overflow, so "4294967296" is refused through ec. A minus sign does parse, which leaves a
// negative id for StageExists to judge.
std::optional<int32_t> CheatUI::ParseStageId(std::string_view text) {
    int32_t id = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return id;
}

// The character filter runs first, so "1e5" and "-3" are refused before any conversion. "1.2.3"
// gets past the filter and is left for ParseNumber to judge.
std::optional<double> CheatUI::ParseGold(std::string_view text) {
    double gold = 0;
    // Plain decimal only: no "inf", "nan" or exponents slipping through.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    if (!Engine::ParseNumber(text, gold, true) || !std::isfinite(gold) || gold < 0) return std::nullopt;
    return gold;
}

// Both the template and the configuration are needed. Loading the configuration may throw, and
// here that counts as "no such stage": the reason goes to the log and the caller just gets false.
bool CheatUI::StageExists(int32_t stageId) {
    auto* config = Manager::LocalDataManager::Instance();
    if (!config || !Engine::Template::Exists(world(), Manager::StageManager::StagePath(stageId))) return false;
    try {
        return config->LoadStageConfig(stageId) != nullptr;
    } catch (const std::exception& e) {
        world().GetLog().Warning(std::string("Developer panel: ") + e.what());
        return false;
    }
}

void CheatUI::OnConfirm() {
    auto* gm = Manager::GameManager::Instance();
    if (!gm || !input || !inputGold) return;
    // This is a reference into the manager's data, so the assignments below change the live game
    // before SaveGameData is called.
    Data::GameData& data = gm->GameData();
    // Any gold entry is about gold: one that is wrong must not move the
    // player to another stage (and throw the current one away) instead.
    if (!inputGold->GetText().empty()) {
        const std::optional<double> gold = ParseGold(inputGold->GetText());
        if (!gold) {
            GameUtilities::SetText(message, kInvalid);
            return;
        }
        GameUtilities::SetText(message, "");
        data.CurrentStage.Gold = *gold;
        gm->SaveGameData();
        // The value is already stored and saved at this point, so the counters and the running
        // stage refresh from the new amount.
        if (auto* ui = Manager::UIManager::Instance()) ui->RefreshCurrency();
        if (auto* stages = Manager::StageManager::Instance(); stages && stages->CurrentStage) stages->CurrentStage->RefreshStageUpdate();
        // The panel stays open after a gold change, and the entry stays in its box. With 500 still
        // there, another confirm sets the gold again; the stage box counts only once the gold box
        // is empty.
        return;
    }
    const std::optional<int32_t> stage = ParseStageId(input->GetText());
    // The id is checked before it is stored, so the save never points at a stage that failed the
    // check.
    if (!stage || !StageExists(*stage)) {
        GameUtilities::SetText(message, kInvalid);
        return;
    }
    data.StageId = *stage;
    // The whole stage record is replaced, its gold included, so nothing earned on the old stage
    // carries over.
    data.CurrentStage = Data::StageData{};
    gm->SaveGameData();
    // Over two frames, as moving on does: the old stage is gone before the new one wakes.
    if (auto* stages = Manager::StageManager::Instance()) stages->LoadStageSequence();
    Hide();
}
