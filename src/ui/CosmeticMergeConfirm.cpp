/*
 * Shows a modal question before a merge and reports only a "yes". Show fills four display cells,
 * adds up the refund and stores the caller's action; the listeners from Start then either close
 * the screen or close it and run that action with the refund. The merge itself is left to the
 * action, so nothing in the player's data changes here. Create has to run first, because Show uses
 * the cells without checking them.
 */
#include "ui/CosmeticMergeConfirm.h"

#include "audio/GameAudioManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CosmeticItemUI.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CosmeticMergeConfirm)

using Utils::GameUtilities;
using namespace UILayout;

CosmeticMergeConfirm* CosmeticMergeConfirm::Create(Engine::GameObject* parent) {
    Engine::GameObject* screen = &Fill(parent, "CosmeticMergeConfirm")->gameObject();
    auto* ui = screen->AddComponent<CosmeticMergeConfirm>();
    screen->AddComponent<Engine::Image>()->color = Hex("#2a1a10b0");
    // The closing button sits on the screen object itself, so it covers the whole area behind the
    // panel.
    ui->bgClose = screen->AddComponent<Engine::Button>();
    ui->bgClose->transition = Engine::ButtonTransition::None;
    Engine::GameObject* panel = &Img(screen, "Panel", "Sprites/UI/Panel", {0, 0}, {900, 900}, {0.5f, 0.5f}, true)->gameObject();
    // The panel is a child of the object with the closing button. Its own button has no listener
    // and takes the taps that land on the panel, so they do not count as a cancel.
    panel->AddComponent<Engine::Button>()->transition = Engine::ButtonTransition::None;
    Engine::Image* header = Img(panel, "Header", "Sprites/UI/PanelHeader", {0, 380}, {640, 130}, {0.5f, 0.5f}, true);
    Txt(&header->gameObject(), "Title", "Merge?", 56, {0, 4}, {600, 90}, kCream);
    // The three cells are 170 wide and 190 apart, which leaves 20 between neighbours.
    ui->mainCosmeticItem = CosmeticItemUI::Create(panel, "MainItem", {-190, 210}, 170);
    ui->foodCosmetic1Item = CosmeticItemUI::Create(panel, "Food1Item", {0, 210}, 170);
    ui->foodCosmetic2Item = CosmeticItemUI::Create(panel, "Food2Item", {190, 210}, 170);
    Txt(panel, "Becomes", "become", 34, {0, 84}, {400, 50}, "#6b3f22");
    Img(panel, "Glow", "Sprites/UI/Glow", {0, -60}, {330, 330})->raycastTarget = false;
    ui->resultCosmeticItem = CosmeticItemUI::Create(panel, "ResultItem", {0, -60}, 200);
    Txt(panel, "RefundLabel", "Level-ups paid back:", 38, {-60, -215}, {500, 60}, kInk, true, 5);
    ui->refundIcon = Img(panel, "RefundIcon", "Sprites/UI/IconDiamond", {220, -215}, {56, 56});
    ui->refundIcon->raycastTarget = false;
    ui->txtRefund = Txt(panel, "TxtRefund", "0", 42, {320, -215}, {160, 60}, kInk, true, 3);
    ui->btnCancel = Btn(panel, "BtnCancel", "Sprites/UI/ButtonOrange", {-190, -340}, {320, 120});
    Txt(&ui->btnCancel->gameObject(), "Text", "Cancel", 46, {0, 4}, {300, 80}, kCream);
    ui->btnConfirm = Btn(panel, "BtnConfirm", "Sprites/UI/ButtonGreen", {190, -340}, {320, 120});
    Txt(&ui->btnConfirm->gameObject(), "Text", "Merge", 46, {0, 4}, {300, 80}, kCream);
    screen->SetActive(false);
    return ui;
}

void CosmeticMergeConfirm::Start() {
    // Cancelling just hides the screen; the stored action is not run, and the next Show replaces
    // it.
    auto cancel = [this] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonClose);
        Hide();
    };
    GameUtilities::AddListener(btnCancel, cancel);
    GameUtilities::AddListener(bgClose, cancel);
    GameUtilities::AddListener(btnConfirm, [this] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        // The screen is hidden before the action runs, so an action that opens this dialog again
        // is not undone by a late Hide. The action is copied for the same reason: Show would
        // replace the stored one during the call.
        Hide();
        if (auto cb = callback) cb(resetValue);
    });
}

void CosmeticMergeConfirm::Show(const Data::CosmeticData& main, const Data::CosmeticData& food1, const Data::CosmeticData& food2,
                                const Data::CosmeticData& result, std::function<void(int)> action) {
    gameObject().SetActive(true);
    callback = std::move(action);
    // The cells here are for display: they get no action and are not clickable, but they do show
    // their levels.
    mainCosmeticItem->SetData(main, false, nullptr, false, true);
    foodCosmetic1Item->SetData(food1, false, nullptr, false, true);
    foodCosmetic2Item->SetData(food2, false, nullptr, false, true);
    resultCosmeticItem->SetData(result, false, nullptr, false, true);
    // The refund covers the three items that go in: costs of 30, 10 and 0 give 40. The result's
    // own cost is not counted.
    resetValue = main.TotalUpgradeCost + food1.TotalUpgradeCost + food2.TotalUpgradeCost;
    GameUtilities::SetText(txtRefund, std::to_string(resetValue));
    if (refundIcon) refundIcon->SetSprite(CostIcon(main));
}

// The currency is looked up by rarity and quality level together. Without a configuration or a
// matching row, the diamond icon is the fallback.
std::string CosmeticMergeConfirm::CostIcon(const Data::CosmeticData& item) {
    auto* config = Manager::LocalDataManager::Instance();
    const Config::CosmeticIncomeQuality* q = config ? config->GetCosmeticIncome(item.Rarity, item.QualityLevel) : nullptr;
    return q && q->levelup_costtype == Utils::CurrencyType::Gold ? "Sprites/UI/IconGold" : "Sprites/UI/IconDiamond";
}

// This reads the screen's own active flag, the one Show and Hide set, and not whether its parents
// are visible.
bool CosmeticMergeConfirm::IsOpen() const { return gameObject().ActiveSelf(); }

void CosmeticMergeConfirm::Hide() { gameObject().SetActive(false); }

}  // namespace Quill::Whiskerdom::UI
