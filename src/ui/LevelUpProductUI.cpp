/*
 * Runs the bubble that shows one product's level, stars, price and time, and sells its next level.
 * Create builds the widgets and leaves them hidden. Show copies the product, fills the widgets and
 * records in maxLevel whether the product can still rise. UpdateButtonState then uses that flag
 * and the player's gold to enable the button. A press passes the stored product to the current
 * stage, which carries out the upgrade.
 */
#include "ui/LevelUpProductUI.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/WiggleEffect.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(LevelUpProductUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {
// Looked up on each call rather than cached, so a change of stage is picked up. The result may be
// null, and both callers check for that.
Controller::StageController* Stage() {
    auto* stages = Manager::StageManager::Instance();
    return stages ? stages->CurrentStage : nullptr;
}
}  // namespace

LevelUpProductUI* LevelUpProductUI::Create(Engine::GameObject* root) {
    Engine::RectTransform* rt = Rect(root, "LevelUpProductUI", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 470}, {0, 0.5f});
    Engine::GameObject* popup = &rt->gameObject();
    auto* ui = popup->AddComponent<LevelUpProductUI>();
    // Drawn with its tail on the left, towards a label on its left.
    Engine::GameObject* bg = &Fill(popup, "Background")->gameObject();
    Img(bg, "Bubble", "Sprites/UI/Bubble", {0, 0}, {540, 470}, {0.5f, 0.5f}, true);
    Engine::Image* tail = Img(bg, "Tail", "Sprites/UI/BubbleTail", {-292, 0}, {60, 60});
    // The negative x scale mirrors the tail sprite so that it points left.
    tail->gameObject().transform().SetLocalScale({-1, 1, 1});
    ui->background = bg;

    ui->nameText = Txt(popup, "NameText", "", 42, {0, 190}, {500, 56});
    ui->levelText = Txt(popup, "LevelText", "", 32, {0, 146}, {500, 44}, "#c9743f");
    // Five star slots in a row; the sixth takes the middle of the same row once five are earned.
    for (int i = 0; i < 6; ++i) {
        // Slots 0 to 4 land at x -120, -60, 0, 60 and 120. Slot 5 shares x 0 with slot 2, which
        // works because StarRow never shows both at once.
        const float x = i < 5 ? -120.0f + 60.0f * static_cast<float>(i) : 0.0f;
        Engine::Image* slot = Img(popup, fmt::format("StarSlot{}", i), "Sprites/UI/StarEmpty", {x, 92}, {56, 56});
        slot->raycastTarget = false;
        Engine::Image* star = Img(&slot->gameObject(), "Star", "Sprites/UI/Star", {0, 0}, {56, 56});
        star->raycastTarget = false;
        // The list holds the filled star, not its empty slot. Show reaches the slot through
        // Parent(), so this nesting must stay as it is.
        ui->stars.push_back(&star->gameObject());
    }
    Engine::Image* bar = Img(popup, "ProgressBg", "Sprites/UI/ProgressBg", {-20, 40}, {400, 40}, {0.5f, 0.5f}, true);
    ui->progress = Img(&bar->gameObject(), "Fill", "Sprites/UI/ProgressFill", {0, 0}, {388, 30});
    ui->progress->preserveAspect = false;
    // Filled mode lets Show draw progress as a fraction: an amount of 0.25 reveals 97 of the 388
    // units of width.
    ui->progress->type = Engine::ImageType::Filled;
    ui->progress->fillMethod = Engine::FillMethod::Horizontal;
    ui->gemIcon = &Img(popup, "GemIcon", "Sprites/UI/IconDiamond", {210, 42}, {60, 60})->gameObject();

    Img(popup, "PriceIcon", "Sprites/UI/IconGold", {-200, -22}, {52, 52});
    ui->productCostText = Txt(popup, "ProductCostText", "", 36, {-80, -22}, {190, 50}, kInk, true, 3);
    Img(popup, "TimeIcon", "Sprites/UI/IconClock", {60, -22}, {52, 52});
    ui->productTimeText = Txt(popup, "ProductTimeText", "", 36, {170, -22}, {170, 50}, kInk, true, 3);

    Engine::Image* btnImg = Img(popup, "UpgradeBtn", "Sprites/UI/ButtonGreen", {0, -140}, {400, 130}, {0.5f, 0.5f}, true);
    auto* wiggle = btnImg->gameObject().AddComponent<WiggleEffect>();
    ui->upgradeBtn = btnImg->gameObject().AddComponent<UIButton>();
    ui->upgradeBtn->isSpamable = true;
    ui->upgradeBtn->isScaleEffect = true;
    ui->upgradeBtn->disableSprite = "Sprites/UI/ButtonGrey";
    ui->upgradeBtn->_Effect = wiggle;
    Txt(&btnImg->gameObject(), "Label", "Level up", 30, {0, 34}, {360, 40}, kCream);
    ui->coinObj = &Img(&btnImg->gameObject(), "Coin", "Sprites/UI/IconGold", {-90, -12}, {58, 58})->gameObject();
    ui->upgradeCostText = Txt(&btnImg->gameObject(), "UpgradeCostText", "", 46, {0, -12}, {340, 60}, kCream);
    TextFitter::On(ui->upgradeCostText, ui->coinObj);
    TextFitter::On(ui->productCostText);
    TextFitter::On(ui->productTimeText);
    popup->SetActive(false);
    return ui;
}

void LevelUpProductUI::Start() {
    upgradeBtn->AddListener([this] {
        auto* gm = Manager::GameManager::Instance();
        auto* tutorial = Manager::TutorialManager::Instance();
        // The block is lifted first and IsShowTutorial read afterwards, so the check sees any
        // change the call makes. While the flag is still set, the press upgrades nothing.
        if (gm && tutorial && gm->GameData().TutorialStep == 1006) tutorial->HideBlockUI(true);
        if (tutorial && tutorial->IsShowTutorial) return;
        if (Controller::StageController* stage = Stage()) stage->UpgradeProduct(productData);
    });
}

// Returns one pair per slot: whether the slot is visible, then whether its star is filled. The
// total comes from the productStar entry whose key is maxProductLevel - 1; without a match it
// stays 0 and no slot is visible.
std::vector<std::pair<bool, bool>> LevelUpProductUI::StarRow(int32_t maxProductLevel, int32_t earned, size_t slots) {
    int32_t total = 0;
    for (const auto& [key, value] : GameUtilities::productStar())
        if (key == maxProductLevel - 1) total = value;
    std::vector<std::pair<bool, bool>> out(slots, {false, false});
    for (size_t s = 0; s < slots; ++s) {
        const auto i = static_cast<int32_t>(s);
        // With a total of 6 and 3 earned, slots 0 to 4 are visible and 0 to 2 filled. With 5
        // earned, slot 5 alone is visible and still empty, and the sixth star fills it.
        const bool shown = earned < 5 ? (i < total && i < 5) : (i >= 5 && i < total);
        out[s] = {shown, shown && i < earned};
    }
    return out;
}

// Passing null refreshes the popup from the product stored last. Otherwise the product is copied,
// so the caller's object need not outlive the call.
void LevelUpProductUI::Show(const Data::ProductData* data) {
    gameObject().SetActive(true);
    if (data) productData = *data;
    Controller::StageController* stage = Stage();
    // Falls back to 0 without a stage. A level of 0 or more then counts as the maximum, which
    // shows "MAX" and turns the button off.
    const int32_t maxProductLevel = stage && stage->stageConfig ? stage->stageConfig->maxProductLevel : 0;
    GameUtilities::SetText(levelText, fmt::format("LEVEL {}", productData.ProductLevel));
    GameUtilities::SetText(nameText, productData.ProductName);
    // The stage's factors adjust the displayed price and time and leave productData unchanged.
    const double factor = stage ? static_cast<double>(stage->CostFactor(productData.ProductType)) : 1.0;
    GameUtilities::SetText(productCostText, GameUtilities::ConvertGold(productData.ProductCost * factor));
    const float time = productData.ProductTime * (stage ? stage->TimeFactor(productData.ProductType) : 1.0f);
    GameUtilities::SetText(productTimeText, GameUtilities::FormatSeconds(time));
    // No factor is applied here: this is the same figure that UpdateButtonState compares with the
    // player's gold.
    GameUtilities::SetText(upgradeCostText, GameUtilities::ConvertGold(productData.ProductUpgradeCost));
    if (productData.ProductLevel < maxProductLevel) {
        maxLevel = false;
        if (coinObj) coinObj->SetActive(true);
        int32_t need = 0;
        const int32_t done = GameUtilities::GetProductProgressInfo(productData.ProductLevel, need);
        // A need of 0 gives a full bar instead of a division by zero. Otherwise 5 done out of 20
        // fills 0.25 of it.
        progress->SetFillAmount(need > 0 ? static_cast<float>(done) / static_cast<float>(need) : 1.0f);
    } else {
        maxLevel = true;
        if (coinObj) coinObj->SetActive(false);
        // Overwrites the cost written above, so it has to come after that line.
        GameUtilities::SetText(upgradeCostText, "MAX");
        progress->SetFillAmount(1);
    }
    // Asking for stars.size() entries keeps row[i] in range in the loop below.
    const auto row = StarRow(maxProductLevel, GameUtilities::GetProductStar(productData.ProductLevel), stars.size());
    for (size_t i = 0; i < stars.size(); ++i) {
        stars[i]->Parent()->SetActive(row[i].first);
        stars[i]->SetActive(row[i].second);
    }
    // Has to follow both the activation at the top and the maxLevel choice, since the method
    // returns early on an inactive object and reads that flag.
    UpdateButtonState();
    auto* gm = Manager::GameManager::Instance();
    if (gm && gm->GameData().TutorialStep == 1006)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
}

// Does nothing while the popup is hidden; Show calls it again on opening, so the state is fresh by
// then.
void LevelUpProductUI::UpdateButtonState() {
    if (!IsActiveAndEnabled() || !upgradeBtn) return;
    if (maxLevel) {
        upgradeBtn->interactable(false);
        return;
    }
    auto* gm = Manager::GameManager::Instance();
    // Gold equal to the cost is enough: 100 gold buys a level costing 100. Without a game manager
    // the button stays off.
    upgradeBtn->interactable(gm && gm->GameData().CurrentStage.Gold >= productData.ProductUpgradeCost);
}

}  // namespace Quill::Whiskerdom::UI
