/*
 * Builds and fills one row of the stage upgrade list. CreateRow makes the objects, the constructor
 * finds them again by name, SetData writes an upgrade into them, and RefreshButton enables the buy
 * button according to the stage's gold. The names used in CreateRow and in the constructor must
 * therefore stay the same. The wrapper is a plain class beside the row object, so the two have
 * separate lifetimes.
 */
#include "ui/StageUpgradeItem.h"

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/UILayout.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::UI {

using Utils::GameUtilities;
using namespace UILayout;

Engine::GameObject* StageUpgradeItem::CreateRow(Engine::GameObject* container) {
    Engine::Image* bg = Img(container, "UpgradeItem", "Sprites/UI/BarSlot", {0, 0}, {840, 210}, {0.5f, 1}, true);
    Engine::GameObject* row = &bg->gameObject();
    // The pictures ignore taps, which leaves the buy button as the part of the row meant to react.
    Img(row, "IconBg", "Sprites/UI/ButtonRound", {-330, 4}, {150, 154}, {0.5f, 0.5f}, false)->raycastTarget = false;
    Img(row, "Icon", "", {-330, 8}, {100, 100})->raycastTarget = false;
    Img(row, "TagImg", "", {-280, -44}, {64, 64})->raycastTarget = false;
    Txt(row, "NameText", "", 44, {-40, 42}, {420, 60}, kInk, true, 3);
    Txt(row, "DescriptionText", "", 32, {-40, -30}, {420, 90}, "#6b3f22", false, 3);
    Engine::Button* buy = Btn(row, "UnlockBtn", "Sprites/UI/ButtonGreen", {290, 0}, {230, 116});
    // The button changes its picture with its state, so disabling it in RefreshButton is enough to
    // turn it grey.
    buy->transition = Engine::ButtonTransition::SpriteSwap;
    buy->disabledSprite = "Sprites/UI/ButtonGrey";
    Engine::Image* coin = Img(&buy->gameObject(), "Coin", "Sprites/UI/IconGold", {-70, 4}, {60, 60});
    coin->raycastTarget = false;
    TextFitter::On(Txt(&buy->gameObject(), "CostText", "", 40, {0, 4}, {200, 60}, kCream), &coin->gameObject());
    return row;
}

StageUpgradeItem::StageUpgradeItem(Engine::GameObject* row, std::function<void(const Config::StageUpgradeConfigData&)> cb)
    : rootObj(row), callback(std::move(cb)) {
    icon = GameUtilities::GetComponentByName<Engine::Image>(row, "Icon");
    tagImg = GameUtilities::GetComponentByName<Engine::Image>(row, "TagImg");
    nameText = GameUtilities::GetComponentByName<Engine::Text>(row, "NameText");
    descriptionText = GameUtilities::GetComponentByName<Engine::Text>(row, "DescriptionText");
    unlockBtn = GameUtilities::GetComponentByName<Engine::Button>(row, "UnlockBtn");
    costText = GameUtilities::GetComponentByName<Engine::Text>(row, "CostText");
    // The listener reads data at the moment of the tap, so one listener serves whichever upgrade
    // SetData last put in the row. It captures this, so the wrapper must stay alive and at the
    // same address for as long as the button can call it.
    GameUtilities::AddListener(unlockBtn, [this] {
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        // The list is rebuilt by the purchase, so the row's record goes by value.
        const Config::StageUpgradeConfigData bought = data;
        // Buying refills the list and rebuilds this wrapper: run a copy.
        if (auto cb = callback) cb(bought);
    });
}

void StageUpgradeItem::SetActive(bool on) {
    if (rootObj) rootObj->SetActive(on);
}

void StageUpgradeItem::SetData(const Config::StageUpgradeConfigData& upgrade) {
    // Stored before anything else, because the texts, the pictures, the price check and the tap
    // handler all read this copy.
    data = upgrade;
    GameUtilities::SetText(nameText, data.name);
    GameUtilities::SetText(descriptionText, GameUtilities::FormatText(data.description, data.upgradeValue));
    GameUtilities::SetText(costText, GameUtilities::ConvertGold(data.upgradeCost));
    auto* config = Manager::LocalDataManager::Instance();
    if (config && icon && tagImg) {
        const auto& sprites = config->SpriteDataAssets();
        const std::string& typeSprite = sprites.GetUpgradeSpriteByType(data.upgradeType);
        // An upgrade for one product shows that product as the main icon and the upgrade type as
        // the small tag, which is hidden if the type has no picture. An upgrade without a product
        // uses the type's picture as the main icon and needs no tag.
        if (data.productTarget != Utils::ProductType::None) {
            icon->sprite = sprites.GetProductSprite(data.productTarget);
            tagImg->sprite = typeSprite;
            tagImg->gameObject().SetActive(!typeSprite.empty());
        } else {
            icon->sprite = typeSprite;
            tagImg->gameObject().SetActive(false);
        }
    }
    RefreshButton();
}

void StageUpgradeItem::RefreshButton() {
    // A row that is not visible in the hierarchy is skipped and keeps its old button state. It has
    // to be activated before SetData, or refreshed again once it is shown.
    if (!rootObj || !rootObj->ActiveInHierarchy() || !unlockBtn) return;
    auto* gm = Manager::GameManager::Instance();
    // Gold equal to the cost is enough: at a cost of 200 the button works with 200 gold and not
    // with 199. Without a game manager it is disabled.
    unlockBtn->SetInteractable(gm && gm->GameData().CurrentStage.Gold >= data.upgradeCost);
}

}  // namespace Quill::Whiskerdom::UI
