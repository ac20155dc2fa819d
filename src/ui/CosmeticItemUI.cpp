/*
 * Draws one cosmetic as a square, clickable cell that can be used at different sizes. Create
 * builds the widgets, SetData fills them from an item and the configuration, and the click
 * listener added in Start hands the stored item to the stored callback. Picked and dimmed are
 * display states laid over that content, and SetData clears both, so a caller sets them after
 * filling the cell.
 */
#include "ui/CosmeticItemUI.h"

#include <fmt/format.h>

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/SpriteDataAssets.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/UILayout.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CosmeticItemUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {
constexpr int kQualityDots = 4;
// Dimmed cells keep their colours' hue but fade back into the panel.
constexpr Engine::Color kDim{0.6f, 0.6f, 0.6f, 0.45f};
}

CosmeticItemUI* CosmeticItemUI::Create(Engine::GameObject* parent, const std::string& name, Engine::Vec2 pos, float size) {
    // The offsets below are written for a cell of 200 and scaled by k. A cell of 170 has k = 0.85,
    // so its 150 picture becomes 127.5.
    const float k = size / 200.0f;
    Engine::Button* b = Btn(parent, name, "Sprites/UI/RarityBox0", pos, {size, size}, {0.5f, 0.5f}, true);
    b->transition = Engine::ButtonTransition::None;
    Engine::GameObject* cell = &b->gameObject();
    auto* item = cell->AddComponent<CosmeticItemUI>();
    item->btn = b;
    // The button's own image is the rarity box; it is kept so that SetData can swap its sprite.
    item->box_ = cell->GetComponent<Engine::Image>();
    item->icon = Img(cell, "Icon", "", {0, 8 * k}, {150 * k, 150 * k});
    item->typeIcon = Img(cell, "TypeIcon", "", {-68 * k, 68 * k}, {54 * k, 54 * k});
    item->rarityIcon = Img(cell, "RarityIcon", "", {70 * k, 68 * k}, {46 * k, 50 * k});
    item->qualityImg = Img(cell, "QualityImg", "", {70 * k, -66 * k}, {44 * k, 44 * k});
    // The stars run down the right edge under the rarity gem, big enough to count on a small phone.
    for (int i = 0; i < kQualityDots; ++i) {
        // Before scaling, the stars sit at y = 18, -16, -50 and -84, a step of 34 each.
        Engine::Image* dot = Img(cell, fmt::format("Dot{}", i), "Sprites/UI/Star", {72 * k, (18.0f - 34.0f * i) * k}, {44 * k, 44 * k});
        dot->raycastTarget = false;
        item->qualityDots.push_back(&dot->gameObject());
    }
    // Inside the frame's rim, clear of its border.
    item->levelText = Txt(cell, "LevelText", "", 32 * k, {-44 * k, -60 * k}, {90 * k, 40 * k}, kInk, true, 4);
    TextFitter::On(item->levelText);
    // The selection frame goes under the "Worn" tag, which it would otherwise cut.
    item->pickedObj = &Img(cell, "Picked", "Sprites/UI/FocusFrame", {0, 0}, {size + 16, size + 16}, {0.5f, 0.5f}, true)->gameObject();
    Engine::Image* worn = Img(cell, "Equipped", "Sprites/UI/PriceLabel", {0, -100 * k}, {120 * k, 48 * k}, {0.5f, 0.5f}, true);
    Txt(&worn->gameObject(), "Text", "Worn", 28 * k, {0, 0}, {110 * k, 40 * k}, kInk, true);
    item->equippedObj = &worn->gameObject();
    item->bestObject = &Img(cell, "Best", "Sprites/UI/ArrowUp", {-76 * k, -16 * k}, {36 * k, 44 * k})->gameObject();
    // The markers start hidden; they appear only when SetData or one of the setters turns them on.
    for (Engine::GameObject* g : {item->equippedObj, item->bestObject, item->pickedObj}) g->SetActive(false);
    // These images lie over the button, so they are taken out of hit testing to let taps through
    // to it.
    for (Engine::Image* i : {item->icon, item->typeIcon, item->rarityIcon, item->qualityImg}) i->raycastTarget = false;
    return item;
}

void CosmeticItemUI::SetData(const Data::CosmeticData& cosmeticData, bool isEquip, Action action, bool canClick, bool showLevel) {
    // The item and callback are stored before the configuration is looked up, so the click
    // listener has them even when the method returns early.
    data = cosmeticData;
    callback = std::move(action);
    GameUtilities::SetText(levelText, showLevel ? fmt::format("Lv.{}", data.Level) : std::string());
    auto* config = Manager::LocalDataManager::Instance();
    if (!config) return;
    const Data::SpriteDataAssets& sprites = config->SpriteDataAssets();
    // The second argument picks the kind of picture for a rarity: 0 is the small corner icon, 2
    // the box behind the whole cell.
    if (rarityIcon) rarityIcon->SetSprite(sprites.GetCosmeticRaritySprite(data.Rarity, 0));
    // The cell stands in its rarity's box: the rarity reads at a glance.
    if (box_) box_->SetSprite(sprites.GetCosmeticRaritySprite(data.Rarity, 2));
    if (const Config::CosmeticConfigData* kind = config->GetCosmeticById(data.CosmeticId)) {
        if (typeIcon) {
            typeIcon->SetSprite(sprites.GetCosmeticTypeSprite(kind->type, 0));
            // An empty sprite name means there is no picture for this type, so the icon is hidden
            // rather than left as an empty image.
            typeIcon->gameObject().SetActive(!typeIcon->sprite.empty());
        }
        if (icon) {
            icon->SetSprite(sprites.GetCosmeticSprite(data.CosmeticId));
            icon->preserveAspect = true;
            icon->gameObject().SetActive(!icon->sprite.empty());
        }
        auto* gm = Manager::GameManager::Instance();
        // The comparison uses the item's own Id, not its CosmeticId, so of two copies of the same
        // cosmetic only the recorded one gets the arrow.
        SetBestObject(gm && data.Id == gm->GameData().CosmeticData.GetBestItemID(kind->type));
    } else {
        // No record of this kind: shown without picture and kind.
        if (icon) icon->gameObject().SetActive(false);
        if (typeIcon) typeIcon->gameObject().SetActive(false);
        SetBestObject(false);
    }
    if (qualityImg) {
        const std::string& q = sprites.GetCosmeticQualitySprite(data.QualityLevel);
        qualityImg->SetSprite(q);
        qualityImg->gameObject().SetActive(!q.empty());
    }
    // Star i is lit while i is below the quality level: level 2 lights stars 0 and 1, level 0
    // lights none, and a level above four lights all four.
    for (size_t i = 0; i < qualityDots.size(); ++i) qualityDots[i]->SetActive(static_cast<int32_t>(i) < data.QualityLevel);
    // A cell can be filled again with another item, so marks left from the previous one are
    // cleared here.
    SetPicked(false);
    SetDimmed(false);
    if (equippedObj) equippedObj->SetActive(isEquip);
    if (btn) btn->SetInteractable(canClick);
}

void CosmeticItemUI::SetBestObject(bool on) {
    if (bestObject) bestObject->SetActive(on);
}

void CosmeticItemUI::SetPicked(bool on) {
    if (pickedObj) pickedObj->SetActive(on);
}

void CosmeticItemUI::SetDimmed(bool on) {
    dimmed_ = on;
    // The tint multiplies in over the authored colours, so undimming gives them back untouched.
    std::vector<Engine::Image*> images;
    std::vector<Engine::Text*> texts;
    gameObject().CollectInChildren<Engine::Image, Engine::Text>(true, images, texts);
    // The selection frame's own image is skipped, so it keeps its full colour on a dimmed cell.
    // White is the neutral tint, since multiplying by it changes nothing.
    for (Engine::Image* i : images)
        if (&i->gameObject() != pickedObj) i->tint = on ? kDim : Engine::Color::White();
    for (Engine::Text* t : texts) t->tint = on ? kDim : Engine::Color::White();
}

void CosmeticItemUI::Start() {
    // The listener reads data and callback at the moment of the click, so it is added once and
    // still follows later SetData calls.
    GameUtilities::AddListener(btn, [this] {
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        // Both the item and the callback are copied first, because the callback may refill this
        // very cell and replace them while it is still running.
        const Data::CosmeticData item = data;
        if (auto cb = callback) cb(item);
    });
}

}  // namespace Quill::Whiskerdom::UI
