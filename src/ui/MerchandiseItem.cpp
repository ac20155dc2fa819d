/*
 * Builds one goods row and binds a wrapper object to it. CreateRow lays out child objects under
 * fixed names, the constructor finds them again by those names, and SetData fills them for a
 * locked or an owned entry. Renaming a child in one place without the other leaves the wrapper
 * unable to find it. The buy button reports back through the type and callback that SetData stored
 * last.
 */
#include "ui/MerchandiseItem.h"

#include <fmt/format.h>

#include "audio/GameAudioManager.h"
#include "core/Constants.h"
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

using Utils::Constants;
using Utils::GameUtilities;
using namespace UILayout;

namespace {
// Where the price sits beside the diamond mark, and alone.
constexpr float kPriceBesideMark = 22;
}  // namespace

Engine::GameObject* MerchandiseItem::CreateRow(Engine::GameObject* container) {
    Engine::Image* bg = Img(container, "MerchandiseItem", "Sprites/UI/BarSlot", {0, 0}, {840, 220}, {0.5f, 1}, true);
    Engine::GameObject* row = &bg->gameObject();
    Img(row, "Icon", "", {-325, 4}, {120, 120})->raycastTarget = false;

    // The value sits on a dark strip: the description's number is set in white.
    Engine::Image* strip = Img(row, "DescriptionBg", "Sprites/UI/InkRow", {-30, 4}, {460, 72}, {0.5f, 0.5f}, true);
    strip->raycastTarget = false;
    // Cream on the dark strip at a size that reads on a phone; a long value shrinks to the strip.
    TextFitter::On(Txt(&strip->gameObject(), "DescriptionText", "", 38, {0, 0}, {430, 64}, kCream, true, 4));

    // Anchored from corner to corner with no offset, this holder covers the whole row, and so does
    // UnlockObj below. The two overlap, so SetData shows one and hides the other.
    Engine::GameObject* lock = &Rect(row, "LockObj", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
    Img(lock, "Padlock", "Sprites/UI/IconLock", {-272, -44}, {50, 55})->raycastTarget = false;
    Txt(lock, "LockText", "", 36, {-30, 64}, {460, 50}, kInk, true, 3);
    Engine::GameObject* unlock = &Rect(row, "UnlockObj", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
    Txt(unlock, "LevelText", "", 40, {-30, 64}, {460, 50}, kInk, true, 3);
    Txt(unlock, "NextText", "", 32, {-30, -60}, {460, 44}, kIncomeGreen, true, 3);

    Engine::Button* buy = Btn(row, "Button", "Sprites/UI/ButtonGreen", {295, 0}, {220, 116});
    // With sprite swapping the grey sprite stands for a button that is not interactable, so
    // SetData changes the look through SetInteractable alone.
    buy->transition = Engine::ButtonTransition::SpriteSwap;
    buy->disabledSprite = "Sprites/UI/ButtonGrey";
    // Keeps the mark out of hit testing, so it does not take the touch meant for the button.
    Img(&buy->gameObject(), "Diamond", "Sprites/UI/IconDiamond", {-62, 4}, {56, 56})->raycastTarget = false;
    Txt(&buy->gameObject(), "CostText", "", 40, {kPriceBesideMark, 4}, {130, 60}, kCream);
    return row;
}

// The click listener captures this, so it depends on the wrapper's address. The list holds
// wrappers through unique_ptr, which keeps that address fixed while its vector grows.
MerchandiseItem::MerchandiseItem(Engine::GameObject* row) : rootObj(row) {
    lockObj = GameUtilities::GetGameObjectByName(row, "LockObj");
    unlockObj = GameUtilities::GetGameObjectByName(row, "UnlockObj");
    icon = GameUtilities::GetComponentByName<Engine::Image>(row, "Icon");
    levelText = GameUtilities::GetComponentByName<Engine::Text>(row, "LevelText");
    lockText = GameUtilities::GetComponentByName<Engine::Text>(row, "LockText");
    descriptionText = GameUtilities::GetComponentByName<Engine::Text>(row, "DescriptionText");
    nextText = GameUtilities::GetComponentByName<Engine::Text>(row, "NextText");
    button = GameUtilities::GetComponentByName<Engine::Button>(row, "Button");
    costText = GameUtilities::GetComponentByName<Engine::Text>(row, "CostText");
    diamond = GameUtilities::GetGameObjectByName(row, "Diamond");
    GameUtilities::AddListener(button, [this] {
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        // A purchase reopens the screen, which replaces this row's wrapper: run copies.
        const Utils::MerchandiseType type = merchandiseType;
        if (auto cb = callback) cb(type);
    });
}

std::string MerchandiseItem::Percent(float value) { return GameUtilities::FormatPercent(value); }

// The number gets its own size and colour tags before it is set into the format. No percent sign
// is added here, unlike in the next-level line of SetData.
std::string MerchandiseItem::Description(const std::string& format, float value) {
    const std::string shown = fmt::format("<size=30><color=white>{}</color></size>", Percent(value));
    return GameUtilities::FormatText(format, shown);
}

// The flag decides the mark, the horizontal position and the width together: a price with the mark
// sits at x 22 in a width of 130, a lone word at x 0 in 200. Both cases write all three because a
// row object is reused, while y and height keep their layout values.
void MerchandiseItem::ShowPrice(const std::string& text, bool diamondMark) {
    if (diamond) diamond->SetActive(diamondMark);
    if (costText) {
        auto* rt = costText->GetComponent<Engine::RectTransform>();
        // Alone, the word takes the button's middle.
        rt->SetAnchoredPosition({diamondMark ? kPriceBesideMark : 0.0f, rt->AnchoredPosition().y});
        rt->SetSizeDelta({diamondMark ? 130.0f : 200.0f, rt->SizeDelta().y});
    }
    GameUtilities::SetText(costText, text);
}

// A null unlockData means the entry is not owned, and canUnlock matters just in that case. The
// pointer is read during the call and not kept.
void MerchandiseItem::SetData(const Config::MerchandiseConfigData& configData, const Data::MerchandiseData* unlockData, bool canUnlock,
                              Callback cb) {
    merchandiseType = configData.type;
    callback = std::move(cb);
    if (auto* config = Manager::LocalDataManager::Instance(); config && icon) {
        icon->sprite = config->SpriteDataAssets().GetMerchandiseSprite(configData.type, unlockData ? 0 : 1);
        icon->SetNativeSize();
    }
    if (lockObj) lockObj->SetActive(!unlockData);
    if (unlockObj) unlockObj->SetActive(unlockData != nullptr);
    if (!unlockData) {
        if (button) button->SetInteractable(canUnlock);
        // Goods are stocked in list order: a grey price waits on the row above, not on diamonds.
        GameUtilities::SetText(lockText, canUnlock ? "Not yet stocked" : "After the one above");
        // A cost of zero is shown as a word without the mark instead of as a 0.
        if (configData.costValue != 0) ShowPrice(std::to_string(configData.costValue), true);
        else ShowPrice("Free", false);
        // What the first level would give: the row says what it sells.
        GameUtilities::SetText(descriptionText, Description(configData.description, configData.baseValue));
        // LevelText and NextText keep their old content here, which does not show because their
        // parent UnlockObj is hidden.
        return;
    }
    const int32_t level = unlockData->Level;
    // A level above the maximum, as a save might hold, is treated like the maximum: no purchase
    // and no price.
    if (level >= Constants::MAX_MERCHANDISE_LEVEL) {
        if (button) button->SetInteractable(false);
        ShowPrice("MAX", false);
    } else {
        if (button) button->SetInteractable(true);
        // The price grows in proportion to the level: going from 3 to 4 costs three times the
        // constant, going from 1 to 2 costs it once.
        ShowPrice(std::to_string(level * Constants::DIAMOND_UPGRADE_MERCHANDISE), true);
    }
    GameUtilities::SetText(levelText, fmt::format("Level {}", level));
    // Level 1 gives the base value alone, so the step counts level - 1 times. With base 10 and
    // step 5, level 3 gives 10 + 5 * 2 = 20 now and 10 + 5 * 3 = 25 next.
    const float current = configData.baseValue + configData.upgradeValue * static_cast<float>(level - 1);
    const float next = configData.baseValue + configData.upgradeValue * static_cast<float>(level);
    GameUtilities::SetText(descriptionText, Description(configData.description, current));
    GameUtilities::SetText(nextText, fmt::format("{}% > {}%", Percent(current), Percent(next)));
    // At the top level there is no next step to promise.
    if (nextText) nextText->gameObject().SetActive(level < Constants::MAX_MERCHANDISE_LEVEL);
}

}  // namespace Quill::Whiskerdom::UI
