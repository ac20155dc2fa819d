/*
 * Builds and drives one chest card, whose button offers a price, a key count, a free opening or a
 * countdown. CreateCard lays out either the wooden form or the keyed form and leaves the other
 * form's fields null. SetData picks what to show from the saved game, and for the wooden chest
 * also subscribes to a timer that keeps switching the card between waiting and ready. The listener
 * set in Wire reads canOpenBox and showChestOpen at the moment of the tap, so those two flags
 * carry the state from SetData and the timer to the buy callback.
 */
#include "ui/StoreChestItem.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GameTimerManager.h"
#include "core/GameUtilities.h"
#include "engine/ui/RectTransform.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(StoreChestItem)

using Utils::Constants;
using Utils::GameUtilities;
using namespace UILayout;

namespace {
void Show(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
// Openings of the free chest a day shows markers for: free, advert, free.
constexpr int kWoodenMarkers = 3;
}  // namespace

std::string StoreChestItem::EpicCounterText(int32_t diamondBoxesOpened) {
    // A plain difference, so it expects a count below the threshold: with a threshold of 10, say,
    // and 3 chests opened it would read 7.
    return GameUtilities::FormatText("Open <color=green>{0}</color> time(s) to reach Tier <color=#EB21EB>Epic</color>",
                                     Constants::DIAMOND_COSMETIC_OPEN_EPIC - diamondBoxesOpened);
}

StoreChestItem* StoreChestItem::CreateCard(Engine::GameObject* parent, const std::string& name, const std::string& chestSprite,
                                           const std::string& keySprite, Engine::Vec2 pos) {
    Engine::Image* bg = Img(parent, name, "Sprites/UI/BarSlot", pos, {266, 540}, {0.5f, 0.5f}, true);
    Engine::GameObject* card = &bg->gameObject();
    auto* item = card->AddComponent<StoreChestItem>();
    item->nameText = Txt(card, "NameText", "", 34, {0, 205}, {240, 90}, kInk, true);
    Img(card, "Glow", "Sprites/UI/StoreChestGlow", {0, 70}, {250, 250})->raycastTarget = false;
    Img(card, "Chest", chestSprite, {0, 70}, {190, 173})->raycastTarget = false;
    // A card given no key sprite gets the wooden layout. SetData instead goes by product_id, so
    // the two must agree for each card.
    const bool wooden = keySprite.empty();
    if (wooden) {
        // The day's openings under the chest: the one to come is ringed.
        for (int i = 0; i < kWoodenMarkers; ++i) {
            // The three markers stand at x = -60, 0 and 60. A ring is 50 wide and its star 40,
            // which leaves a rim of 5 on each side.
            const Engine::Vec2 at{-60.0f + 60.0f * static_cast<float>(i), -70};
            Engine::Image* ring = Img(card, fmt::format("Next{}", i), "Sprites/UI/NotiDot", at, {50, 50});
            ring->color = Hex("#f5c242");
            ring->raycastTarget = false;
            item->nextObjs.push_back(&ring->gameObject());
            Engine::Image* marker = Img(card, fmt::format("Marker{}", i), "Sprites/UI/StarEmpty", at, {40, 40});
            marker->raycastTarget = false;
            item->currentObjs.push_back(marker);
        }
        item->highlightSpr = "Sprites/UI/Star";
        item->normalSpr = "Sprites/UI/StarEmpty";
    } else {
        item->specialText = Txt(card, "SpecialText", "", 27, {0, -80}, {250, 96}, "#6b3f22", true);
    }

    item->buyBtn = Btn(card, "BuyBtn", "Sprites/UI/ButtonGreen", {0, -190}, {236, 112});
    Engine::GameObject* btn = &item->buyBtn->gameObject();
    // Price and countdown are two layers stretched over the same button; ShowWaiting has just one
    // of them on at a time.
    item->normalObj = &Rect(btn, "NormalObj", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
    item->costText = Txt(item->normalObj, "CostText", "", 42, {wooden ? 0.0f : 26.0f, 4}, {wooden ? 200.0f : 140.0f, 64}, kCream);
    if (wooden) {
        // Being a child of normalObj, the advert mark disappears with the price during a countdown
        // and needs no switching of its own.
        Engine::Image* ad = Img(item->normalObj, "AdObj", "Sprites/UI/IconAd", {-70, 4}, {64, 56});
        ad->raycastTarget = false;
        item->adObj = &ad->gameObject();
    } else {
        // Diamond and key take the same spot left of the text, so SetData must show one and hide
        // the other.
        Engine::Image* diamond = Img(item->normalObj, "DiamondObj", "Sprites/UI/IconDiamond", {-62, 4}, {56, 56});
        diamond->raycastTarget = false;
        item->diamondObj = &diamond->gameObject();
        Engine::Image* key = Img(item->normalObj, "KeyObj", keySprite, {-62, 4}, {60, 60});
        key->raycastTarget = false;
        item->keyObj = &key->gameObject();
    }
    item->waitObj = &Rect(btn, "WaitObj", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
    Img(item->waitObj, "Clock", "Sprites/UI/IconClock", {-88, 4}, {44, 44})->raycastTarget = false;
    item->waitTimeText = Txt(item->waitObj, "WaitTimeText", "", 30, {20, 4}, {176, 56}, kCream);
    item->waitObj->SetActive(false);
    return item;
}

void StoreChestItem::SetData(const Config::StoreConfigData& data, Callback cb) {
    // The base writes the plain cost first; the branches below overwrite it when a key or a free
    // opening applies.
    StoreItemUI::SetData(data, std::move(cb));
    showChestOpen = true;
    canOpenBox = true;
    bool keyShown = false;
    auto* gm = Manager::GameManager::Instance();
    if (!gm) return;
    const Data::GameData& save = gm->GameData();
    const bool wooden = data.product_id == Constants::WOODEN_BOX_ID;
    // A held key replaces the diamond price with the count of keys against the one needed: two
    // keys read "2/1".
    if (data.product_id == Constants::IRON_BOX_ID && save.IronKey > 0) {
        GameUtilities::SetText(costText, GameUtilities::FormatText("{0}/1", save.IronKey));
        keyShown = true;
    }
    if (data.product_id == Constants::DIAMOND_BOX_ID) {
        if (save.DiamondKey > 0) {
            GameUtilities::SetText(costText, GameUtilities::FormatText("{0}/1", save.DiamondKey));
            keyShown = true;
        }
        GameUtilities::SetText(specialText, EpicCounterText(save.DiamondCosmeticBoxOpen));
    }
    if (wooden) {
        // A count from an earlier day is no longer the day's.
        gm->ResetDailyChestCount();
        // Read after the reset above, or the markers could show yesterday's count.
        const int32_t count = save.WoodenChestOpenCount;
        // The count is also the index of the next opening: at 1 the middle marker is ringed and
        // starred, and at 3 none is.
        for (size_t i = 0; i < nextObjs.size(); ++i) Show(nextObjs[i], static_cast<int32_t>(i) == count);
        for (size_t i = 0; i < currentObjs.size(); ++i)
            if (currentObjs[i]) currentObjs[i]->SetSprite(static_cast<int32_t>(i) == count ? highlightSpr : normalSpr);
        Show(adObj, count == 1);
        if (count == 0) {
            GameUtilities::SetText(costText, "Free");
            ShowWaiting(false);
        } else {
            // Makes the tap pass false to the callback, which lets StoreUI::OpenChestInfo skip the
            // panel and go straight to the buy callback.
            showChestOpen = false;
            // Until the first tick reports, the row waits rather than offering what may not be due.
            const int64_t now = world().GetClock().UnixNow();
            // Both times are in Unix seconds: with the next opening at 1000 and the clock at 940,
            // the card waits and shows 60 seconds left.
            const bool due = save.NextTimeOpenWoodenChest <= now;
            ShowWaiting(!due);
            canOpenBox = due;
            if (due) GameUtilities::SetText(costText, "Free");
            else GameUtilities::SetText(waitTimeText, GameUtilities::LeftTimeToString(static_cast<int32_t>(save.NextTimeOpenWoodenChest - now)));
            // The timer keeps these callbacks and may call them after the card is gone, so each
            // tests the weak handle before touching a member.
            Engine::Weak<Engine::Component> self(this);
            if (auto* timers = Manager::GameTimerManager::Instance())
                timers->SetNextWoodenChestOpen(
                    [this, self](int32_t left) {
                        if (!self) return;
                        // Every tick sets the waiting state again, overriding whatever the clock
                        // comparison above decided.
                        ShowWaiting(true);
                        GameUtilities::SetText(waitTimeText, GameUtilities::LeftTimeToString(left));
                        canOpenBox = false;
                    },
                    [this, self] {
                        if (!self) return;
                        GameUtilities::SetText(costText, "Free");
                        ShowWaiting(false);
                        // The free chest has no key to show; its advert mark stays as SetData left it.
                        canOpenBox = true;
                    });
        }
    }
    // The wooden card has neither object, and Show skips null.
    Show(diamondObj, !keyShown);
    Show(keyObj, keyShown);
}

void StoreChestItem::ShowWaiting(bool waiting) {
    Show(normalObj, !waiting);
    Show(waitObj, waiting);
    // A chest still on its timer does not look like something to press.
    if (auto* image = buyBtn ? buyBtn->GetComponent<Engine::Image>() : nullptr)
        image->SetSprite(waiting ? "Sprites/UI/ButtonGrey" : "Sprites/UI/ButtonGreen");
}

void StoreChestItem::Wire() {
    GameUtilities::AddListener(buyBtn, [this] {
        // Tested here and not by disabling the button, so a change made by the timer counts from
        // the next tap without new wiring.
        if (!canOpenBox) return;
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        // The callback can lead to Refresh, which reassigns the card's entry, flags and callback,
        // so the call works on local copies.
        const Config::StoreConfigData data = configData;
        const bool showInfo = showChestOpen;
        if (auto cb = callback) cb(data, showInfo);
    });
}

}  // namespace Quill::Whiskerdom::UI
