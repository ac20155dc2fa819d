/*
 * Drives the label over a product station. SetProductData copies in the product's record and
 * config and picks the locked or unlocked look, RefreshArrowState weighs the stage's gold against
 * the next price, and a tap opens the matching popup through ProductUIManager. Arrow and taps both
 * work from the copies taken by the last SetProductData.
 */
#include "ui/ProductCanvas.h"

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"
#include "ui/ProductUIManager.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(ProductCanvas)

using Utils::GameUtilities;

void ProductCanvas::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("arrowIcon", arrowIcon);
    v.Ref("productIcon", productIcon);
    v.Ref("box", box);
    v.Field("emptyBoxSpr", emptyBoxSpr);
    v.Field("boxSpr", boxSpr);
    v.Ref("button", button);
}

void ProductCanvas::Awake() {
    // The label stays hidden until SetProductData switches it on.
    gameObject().SetActive(false);
    GameUtilities::AddListener(button, [this] { OnTap(); });
}

void ProductCanvas::SetProductData(const Data::ProductData* productData, const Config::StageProductConfigData* config, bool isUnlocked) {
    gameObject().SetActive(true);
    // A null record leaves the earlier data in place. A null config also leaves configData as it
    // was, so hasConfig has to be checked before configData is used.
    if (productData) data = *productData;
    hasConfig = config != nullptr;
    if (config) configData = *config;
    unlocked = isUnlocked;
    RefreshArrowState();
    if (unlocked) {
        if (productIcon) {
            productIcon->gameObject().SetActive(true);
            if (auto* local = Manager::LocalDataManager::Instance()) productIcon->sprite = local->SpriteDataAssets().GetProductSprite(data.ProductType);
        }
        if (box) box->sprite = boxSpr;
    } else {
        if (productIcon) productIcon->gameObject().SetActive(false);
        if (box) box->sprite = emptyBoxSpr;
    }
}

void ProductCanvas::RefreshArrowState() {
    auto* gm = Manager::GameManager::Instance();
    if (!gm) return;
    const double gold = gm->GameData().CurrentStage.Gold;
    auto* stages = Manager::StageManager::Instance();
    Controller::StageController* stage = stages ? stages->CurrentStage : nullptr;
    if (unlocked) {
        const int32_t maxLevel = stage && stage->stageConfig ? stage->stageConfig->maxProductLevel : 0;
        // Both conditions must hold, and gold equal to the price is enough: with a price of 500,
        // 500 gold and level 9 of 10 the arrow shows, while at level 10 it stays off whatever the
        // gold. With no stage config the limit is 0, so a product at level 0 or above is not
        // upgradable.
        CanUpgrade = GameUtilities::CalcProductUpgrade(data) <= gold && data.ProductLevel < maxLevel;
        if (arrowIcon) arrowIcon->SetActive(CanUpgrade);
        auto* ui = Manager::UIManager::Instance();
        const bool loading = ui && ui->loadingUI && ui->loadingUI->ActiveSelf();
        // The tutorial waits until the loading screen is gone. A refresh made while it is up
        // triggers nothing, so a later refresh has to do it.
        if (gm->GameData().TutorialStep == 1005 && CanUpgrade && !loading)
            if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0);
    } else if (hasConfig) {
        if (arrowIcon) arrowIcon->SetActive(gold >= configData.unlockCost);
    }
}

void ProductCanvas::OnTap() {
    auto* gm = Manager::GameManager::Instance();
    // At this tutorial step a tap is ignored while the arrow is hidden, so the popup cannot open
    // before the upgrade is affordable.
    if (gm && gm->GameData().TutorialStep == 1005 && arrowIcon && !arrowIcon->ActiveSelf()) return;
    auto* products = Manager::ProductUIManager::Instance();
    auto* tutorial = Manager::TutorialManager::Instance();
    const Engine::Vec3 p = transform().Position();
    if (unlocked) {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        // The upgrade popup receives only the product record, so the name from the config is
        // written into it first.
        if (hasConfig) data.ProductName = configData.productName;
        if (tutorial) tutorial->HideBlockUI(true);
        if (products) products->ShowUpgradeProductUI({p.x, p.y + 0.5f}, data);
    } else {
        if (tutorial) tutorial->HideBlockUI(true);
        if (products && hasConfig) products->ShowNewProductUI({p.x, p.y + 0.5f}, configData);
    }
    if (products) products->UpdateButtonState();
}

}  // namespace Quill::Whiskerdom::UI
