/*
 * Offers one product in a bubble and passes a tap on to the current stage. Show stores the product
 * and fills in its name and cost, and the button's listener later reads that stored product. Show
 * does not set the button's state: UpdateButtonState has to be called from outside to match it to
 * the player's gold.
 */
#include "ui/NewProductUI.h"

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"
#include "ui/UILayout.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(NewProductUI)

using Utils::GameUtilities;
using namespace UILayout;

NewProductUI* NewProductUI::Create(Engine::GameObject* root) {
    // The pivot on the middle of the right edge makes the popup extend to the left of the point it
    // is placed at.
    Engine::RectTransform* rt = Rect(root, "NewProductUI", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 330}, {1, 0.5f});
    Engine::GameObject* popup = &rt->gameObject();
    auto* ui = popup->AddComponent<NewProductUI>();
    // Drawn with its tail on the right; mirrored when it opens to the right of the label.
    Engine::GameObject* bg = &Fill(popup, "Background")->gameObject();
    Img(bg, "Bubble", "Sprites/UI/Bubble", {0, 0}, {420, 330}, {0.5f, 0.5f}, true);
    // At x 232 the tail is placed 22 beyond the bubble's half width of 210, so with its own half
    // width of 30 it still overlaps the edge by 8.
    Engine::Image* tail = Img(bg, "Tail", "Sprites/UI/BubbleTail", {232, 0}, {60, 60});
    tail->gameObject().transform().SetLocalScale({1, 1, 1});
    // Holds just the bubble and its tail. The text and the button hang from the popup itself, so
    // mirroring this object does not mirror them.
    ui->backGround = bg;
    ui->nameText = Txt(popup, "NameText", "New product", 40, {0, 110}, {380, 60});
    Txt(popup, "Hint", "Open this worktop", 30, {0, 58}, {380, 50}, "#6b3f22", false);
    ui->unlockBtn = Btn(popup, "UnlockBtn", "Sprites/UI/ButtonGreen", {0, -60}, {320, 130});
    ui->unlockBtn->transition = Engine::ButtonTransition::SpriteSwap;
    ui->unlockBtn->disabledSprite = "Sprites/UI/ButtonGrey";
    Engine::Image* coin = Img(&ui->unlockBtn->gameObject(), "Coin", "Sprites/UI/IconGold", {-90, 6}, {70, 70});
    coin->raycastTarget = false;
    ui->costText = Txt(&ui->unlockBtn->gameObject(), "CostText", "", 50, {0, 6}, {300, 80}, kCream);
    TextFitter::On(ui->costText, &coin->gameObject());
    popup->SetActive(false);
    return ui;
}

void NewProductUI::Start() {
    GameUtilities::AddListener(unlockBtn, [this] {
        auto* gm = Manager::GameManager::Instance();
        auto* tutorial = Manager::TutorialManager::Instance();
        if (gm && tutorial && gm->GameData().TutorialStep == 1003) tutorial->HideBlockUI(true);
        // Tested after the block of step 1003 is lifted; a tutorial still marked as showing at
        // this point swallows the tap.
        if (tutorial && tutorial->IsShowTutorial) return;
        auto* stages = Manager::StageManager::Instance();
        if (Controller::StageController* stage = stages ? stages->CurrentStage : nullptr) {
            // A copy, so a Show that runs during the unlock and overwrites productConfig cannot
            // change the product being unlocked.
            const Config::StageProductConfigData offered = productConfig;
            stage->UnlockProduct(offered);
        }
    });
}

void NewProductUI::Show(const Config::StageProductConfigData& config) {
    gameObject().SetActive(true);
    productConfig = config;
    GameUtilities::SetText(costText, GameUtilities::ConvertGold(config.unlockCost));
    GameUtilities::SetText(nameText, config.productName);
    auto* gm = Manager::GameManager::Instance();
    if (gm && gm->GameData().TutorialStep == 1003)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
}

void NewProductUI::UpdateButtonState() {
    // A hidden popup keeps its old button state, so the state needs another update once it is
    // shown.
    if (!gameObject().ActiveInHierarchy() || !unlockBtn) return;
    auto* gm = Manager::GameManager::Instance();
    // Exactly enough gold suffices: at a cost of 500, 500 enables the button and 499 does not.
    // Without a game manager it is disabled.
    unlockBtn->SetInteractable(gm && gm->GameData().CurrentStage.Gold >= productConfig.unlockCost);
}

}  // namespace Quill::Whiskerdom::UI
