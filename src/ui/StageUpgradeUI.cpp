/*
 * Shows the shop upgrades on offer as rows in a popup and hands a chosen one to the current stage.
 * Create lays the popup out once and leaves it inactive; each SetData call activates it, refills
 * the rows and swaps in the note when the list is empty. Row objects stay in the container and are
 * reused, while the items driving them are rebuilt on every fill. A choice runs from the row
 * through UnlockItem to the stage, and RefreshUpgradeState updates the buttons without touching
 * the list.
 */
#include "ui/StageUpgradeUI.h"

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(StageUpgradeUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {
void CloseSound() {
    if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonClose);
}
}  // namespace

StageUpgradeUI* StageUpgradeUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "StageUpgradeUI")->gameObject();
    auto* ui = screen->AddComponent<StageUpgradeUI>();
    ListPopup list = BuildListPopup(screen, "Shop Upgrades");
    ui->bgClose = list.bgClose;
    ui->closeBtn = list.closeBtn;
    ui->container = list.container;
    ui->scrollView = list.scrollRect;
    ui->_Scrollbar = list.scrollbar;
    Engine::GameObject* panel = list.panel;

    Engine::RectTransform* note = Rect(panel, "EmptyNote", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {840, 560});
    Img(&note->gameObject(), "Icon", "Sprites/UI/IconUpgrade", {0, 150}, {220, 220}, {0.5f, 0.5f}, false);
    Txt(&note->gameObject(), "Text", "Every shop upgrade is yours!\nLevel up your products to move on.", 42, {0, -90}, {840, 200},
        kInk);
    ui->emptyNote = &note->gameObject();
    screen->SetActive(false);
    return ui;
}

void StageUpgradeUI::SetData(const std::vector<Config::StageUpgradeConfigData>& dataList) {
    gameObject().SetActive(true);
    items.clear();
    for (size_t i = 0; i < dataList.size(); ++i) {
        // Rows are matched to entries by child index, so the container must hold nothing but rows.
        // With five rows left from before and three entries, rows 0 to 2 are refilled and the loop
        // below switches off rows 3 and 4.
        Engine::GameObject* row = container->Child(i);
        if (!row) row = StageUpgradeItem::CreateRow(container);
        row->SetActive(true);
        auto item = std::make_unique<StageUpgradeItem>(row, [this](const Config::StageUpgradeConfigData& d) { UnlockItem(d); });
        item->SetData(dataList[i]);
        items.push_back(std::move(item));
    }
    for (size_t i = dataList.size(); i < container->ChildCount(); ++i) container->Child(i)->SetActive(false);
    if (emptyNote) emptyNote->SetActive(dataList.empty());
    if (_Scrollbar) _Scrollbar->gameObject().SetActive(!dataList.empty());
    GameUtilities::AddListener(bgClose, [this] { CloseSound(); Hide(); });
    GameUtilities::AddListener(closeBtn, [this] {
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        CloseSound();
        Hide();
    });
    // The popup may be hidden again before the delay ends, which is why ResetScrollBar tests for
    // an active object first.
    Engine::DelayedCalls::Of(world()).After(0.25f, [this] { ResetScrollBar(); }, this);
    auto* gm = Manager::GameManager::Instance();
    if (gm && gm->GameData().TutorialStep == 1008)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
}

void StageUpgradeUI::RefreshUpgradeState() {
    if (!gameObject().ActiveInHierarchy()) return;
    for (auto& item : items) item->RefreshButton();
}

void StageUpgradeUI::UnlockItem(const Config::StageUpgradeConfigData& data) {
    auto* stages = Manager::StageManager::Instance();
    // Without a stage manager or a current stage the choice is dropped.
    if (Controller::StageController* stage = stages ? stages->CurrentStage : nullptr) stage->UpgradeStage(data);
}

void StageUpgradeUI::ResetScrollBar() {
    if (!gameObject().ActiveInHierarchy()) return;
    // The scroll position is a share of the content's height, so rows just added or switched off
    // must be laid out before it is set.
    Engine::Layout::Rebuild(*container);
    if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
    if (_Scrollbar) _Scrollbar->SetValue(1);
}

void StageUpgradeUI::Hide() { gameObject().SetActive(false); }

}  // namespace Quill::Whiskerdom::UI
