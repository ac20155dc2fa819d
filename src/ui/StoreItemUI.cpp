/*
 * Fills a store row with a name and a cost and reports taps on its buy button. SetData may run
 * many times, while Start wires the button through the virtual Wire, which the chest card
 * overrides with its own rules. The listener reads the entry and callback when tapped, so a refill
 * needs no new wiring.
 */
#include "ui/StoreItemUI.h"

#include "audio/GameAudioManager.h"
#include "core/GameUtilities.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(StoreItemUI)

using Utils::GameUtilities;
using namespace UILayout;

StoreItemUI* StoreItemUI::CreateBoosterRow(Engine::GameObject* container) {
    Engine::Image* bg = Img(container, "BoosterItem", "Sprites/UI/BarSlot", {0, 0}, {840, 190}, {0.5f, 1}, true);
    Engine::GameObject* row = &bg->gameObject();
    auto* item = row->AddComponent<StoreItemUI>();
    Img(row, "Icon", "Sprites/UI/Merch_GoldBuffRate", {-330, 4}, {130, 130})->raycastTarget = false;
    item->nameText = Txt(row, "NameText", "", 38, {-60, 4}, {380, 130}, kInk, true, 3);
    item->buyBtn = Btn(row, "BuyBtn", "Sprites/UI/ButtonGreen", {285, 4}, {230, 110});
    Img(&item->buyBtn->gameObject(), "Diamond", "Sprites/UI/IconDiamond", {-64, 4}, {58, 58})->raycastTarget = false;
    item->costText = Txt(&item->buyBtn->gameObject(), "CostText", "", 42, {22, 4}, {140, 64}, kCream);
    return item;
}

void StoreItemUI::SetData(const Config::StoreConfigData& data, Callback cb) {
    // Refresh passes the row's own configData back in, so data may be this very member; the
    // callback arrives as a separate copy.
    configData = data;
    callback = std::move(cb);
    GameUtilities::SetText(costText, configData.cost_value);
    if (nameText) GameUtilities::SetText(nameText, configData.name);
}

void StoreItemUI::Wire() {
    GameUtilities::AddListener(buyBtn, [this] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        // The purchase may refill this row: hand over copies.
        const Config::StoreConfigData data = configData;
        // Calling a local copy keeps the function alive if SetData replaces the member during the
        // call.
        if (auto cb = callback) cb(data, true);
    });
}

}  // namespace Quill::Whiskerdom::UI
