/*
 * Runs the store screen: chest cards and booster rows in a scrolling list, with a chest
 * information panel above them. Create builds everything inactive, Start wires the buttons, and
 * each Show stores the buy callback and refills the entries from the config. Boosters call that
 * callback directly, whereas chests go through OpenChestInfo, which either fills the panel or buys
 * at once. The panel's open button later buys whatever OpenChestInfo last put in chestData.
 */
#include "ui/StoreUI.h"

#include "audio/GameAudioManager.h"
#include "core/Constants.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/StoreChestItem.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(StoreUI)

using Utils::Constants;
using Utils::GameUtilities;
using namespace UILayout;

namespace {

void Tutorial(float delay) {
    if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(delay);
}
// Which of the three chests an entry is: 0 wooden, 1 iron, 2 diamond; -1 none.
int ChestIndex(const Config::StoreConfigData& data) {
    // The index is shared by chestSprs and the config's rates, and less one by keySprs, so all of
    // these must keep the order wooden, iron, diamond.
    if (data.product_id == Constants::WOODEN_BOX_ID) return 0;
    if (data.product_id == Constants::IRON_BOX_ID) return 1;
    if (data.product_id == Constants::DIAMOND_BOX_ID) return 2;
    return -1;
}
Engine::GameObject* SectionTitle(Engine::GameObject* container, const std::string& name, const std::string& text) {
    Engine::RectTransform* r = Rect(container, name, {0.5f, 1}, {0.5f, 1}, {0, 0}, {840, 76}, {0.5f, 1});
    Txt(&r->gameObject(), "Text", text, 48, {0, 0}, {820, 70}, "#6b3f22", true);
    return &r->gameObject();
}
// Must match the number of shares worked out in OpenChestInfo; Create also casts each line's index
// to a CosmeticRarity for its name and sprites.
constexpr int kRateLines = 4;

}  // namespace

StoreUI* StoreUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "StoreUI")->gameObject();
    auto* ui = screen->AddComponent<StoreUI>();
    ListPopup list = BuildListPopup(screen, "Store");
    ui->bgClose = list.bgClose;
    ui->backBtn = list.closeBtn;
    ui->scrollView = list.scrollRect;
    ui->chestSprs = {"Sprites/UI/StoreChestWood", "Sprites/UI/StoreChestSilver", "Sprites/UI/StoreChestGold"};
    ui->keySprs = {"Sprites/UI/IconIronKey", "Sprites/UI/IconDiamondKey"};

    SectionTitle(list.container, "ChestTitle", "Chests");
    Engine::GameObject* chests = &Rect(list.container, "Chests", {0.5f, 1}, {0.5f, 1}, {0, 0}, {840, 560}, {0.5f, 1})->gameObject();
    // Show pairs these cards with the config's suitcase entries by position, so the order of
    // creation matters.
    ui->chestItems.push_back(StoreChestItem::CreateCard(chests, "WoodenChest", ui->chestSprs[0], "", {-283, 0}));
    ui->chestItems.push_back(StoreChestItem::CreateCard(chests, "IronChest", ui->chestSprs[1], ui->keySprs[0], {0, 0}));
    ui->chestItems.push_back(StoreChestItem::CreateCard(chests, "DiamondChest", ui->chestSprs[2], ui->keySprs[1], {283, 0}));
    SectionTitle(list.container, "BoosterTitle", "Boosters");

    // The chest's information panel, over the store.
    Engine::GameObject* info = &Fill(screen, "ChestInfo")->gameObject();
    ui->chestInfoObj = info;
    // The dim image covers the whole screen and doubles as the button that closes the panel; with
    // no transition, a press does not change its look.
    Engine::Image* dim = info->AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10a0");
    ui->closeChestInfoBg = info->AddComponent<Engine::Button>();
    ui->closeChestInfoBg->transition = Engine::ButtonTransition::None;
    Engine::GameObject* panel = &Img(info, "Panel", "Sprites/UI/Panel", {0, -20}, {900, 1260}, {0.5f, 0.5f}, true)->gameObject();
    // The panel takes its own taps: only the dim around it closes.
    panel->AddComponent<Engine::Button>()->transition = Engine::ButtonTransition::None;
    Engine::Image* header = Img(panel, "Header", "Sprites/UI/PanelHeader", {0, 560}, {640, 130}, {0.5f, 0.5f}, true);
    ui->titleText = Txt(&header->gameObject(), "Title", "", 52, {0, 4}, {600, 90}, kCream);
    ui->closeChestInfoBtn = Btn(panel, "CloseBtn", "Sprites/UI/IconClose", {370, 560}, {110, 114}, {0.5f, 0.5f}, false);
    Img(panel, "Glow", "Sprites/UI/StoreChestGlow", {0, 330}, {420, 420})->raycastTarget = false;
    // The chest shows at its own size, scaled up as a whole so it reads as the panel's subject.
    Engine::RectTransform* holder = Rect(panel, "ChestHolder", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {10, 10});
    // Scaling the holder keeps its effect when OpenChestInfo resets the image to its native size.
    // The 180 by 164 set below would show as 324 by about 295.
    holder->gameObject().transform().SetLocalScale({1.8f, 1.8f, 1});
    ui->chestImg = Img(&holder->gameObject(), "ChestImg", ui->chestSprs[0], {0, 0}, {180, 164});
    ui->chestImg->raycastTarget = false;
    ui->specialText = Txt(panel, "SpecialText", "", 34, {0, 130}, {800, 60}, "#6b3f22", true);
    Txt(panel, "RatesTitle", "What it may hold", 40, {0, 65}, {800, 60}, kInk, true);
    for (int i = 0; i < kRateLines; ++i) {
        const auto rarity = static_cast<Utils::CosmeticRarity>(i);
        // Lines are 80 tall and 92 apart, at y = -15, -107, -199 and -291, which leaves gaps of
        // 12.
        Engine::Image* line = Img(panel, fmt::format("Rate{}", i), fmt::format("Sprites/UI/RarityRow{}", i), {0, -15.0f - 92.0f * i},
                                  {700, 80}, {0.5f, 0.5f}, true);
        line->raycastTarget = false;
        Img(&line->gameObject(), "Gem", fmt::format("Sprites/UI/Rarity{}", i), {-300, 2}, {52, 56})->raycastTarget = false;
        Txt(&line->gameObject(), "Name", std::string(Utils::EnumName(rarity)), 38, {-90, 2}, {340, 60}, kCream, true, 3);
        // OpenChestInfo finds this text by the name "RateText", so renaming it here means renaming
        // it there.
        Txt(&line->gameObject(), "RateText", "", 40, {250, 2}, {160, 60}, kCream, true, 5);
        ui->rateObjs.push_back(&line->gameObject());
    }
    ui->openChestBtn = Btn(panel, "OpenChestBtn", "Sprites/UI/ButtonGreen", {0, -470}, {400, 140});
    Engine::GameObject* open = &ui->openChestBtn->gameObject();
    // Key, diamond and advert icons sit in the same place on the button; OpenChestInfo shows at
    // most one of them for a known chest.
    ui->iconKey = Img(open, "IconKey", ui->keySprs[0], {-100, 6}, {76, 76});
    ui->iconKey->raycastTarget = false;
    Engine::Image* diamond = Img(open, "IconDiamond", "Sprites/UI/IconDiamond", {-100, 6}, {70, 70});
    diamond->raycastTarget = false;
    ui->iconDiamond = &diamond->gameObject();
    Engine::Image* ad = Img(open, "IconAds", "Sprites/UI/IconAd", {-100, 6}, {80, 70});
    ad->raycastTarget = false;
    ui->iconAds = &ad->gameObject();
    ui->costText = Txt(open, "CostText", "", 54, {30, 6}, {220, 80}, kCream);
    info->SetActive(false);
    screen->SetActive(false);
    return ui;
}

void StoreUI::Start() {
    // The listeners read callback and chestData when tapped, so wiring them once is enough however
    // often Show and OpenChestInfo change both.
    GameUtilities::AddListener(openChestBtn, [this] {
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        Manager::GameAudioManager::Play(Utils::AudioType::UnlockStash);
        // Copied because the callback may come back into this screen and change chestData while it
        // is still using the entry.
        const Config::StoreConfigData data = chestData;
        // Closed first: a chest that opens raises its reward over the store, not over this panel.
        SetShown(chestInfoObj, false);
        if (auto cb = callback) cb(data, true);
    });
    auto closeInfo = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        SetShown(chestInfoObj, false);
    };
    GameUtilities::AddListener(closeChestInfoBg, closeInfo);
    GameUtilities::AddListener(closeChestInfoBtn, closeInfo);
    auto back = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        Hide();
    };
    GameUtilities::AddListener(backBtn, back);
    GameUtilities::AddListener(bgClose, back);
}

void StoreUI::Show(StoreItemUI::Callback cb) {
    // Stored before the rows are filled, since the boosters below are each given a copy of it.
    callback = std::move(cb);
    gameObject().SetActive(true);
    SetShown(chestInfoObj, false);
    auto* config = Manager::LocalDataManager::Instance();
    const Config::StoreConfigDataList* store = config ? config->StoreConfig() : nullptr;
    // With no config the screen still opens, but its rows stay as they were.
    if (store) {
        for (size_t i = 0; i < chestItems.size(); ++i) {
            SetShown(&chestItems[i]->gameObject(), i < store->suitcase.size());
            // Cards beyond the configured entries are hidden. The others get OpenChestInfo as
            // their callback, so a tap on a chest does not reach the buy callback directly.
            if (i < store->suitcase.size())
                chestItems[i]->SetData(store->suitcase[i], [this](const Config::StoreConfigData& d, bool info) { OpenChestInfo(d, info); });
        }
        Engine::GameObject* container = scrollView ? &scrollView->content->gameObject() : nullptr;
        for (size_t i = 0; i < store->booster.size() && container; ++i) {
            // Booster rows are created only when the list outgrows them and are kept afterwards.
            // Going from four boosters to two reuses rows 0 and 1, and the loop below switches off
            // 2 and 3.
            if (boosterItems.size() <= i) boosterItems.push_back(StoreItemUI::CreateBoosterRow(container));
            boosterItems[i]->gameObject().SetActive(true);
            boosterItems[i]->SetData(store->booster[i], callback);
        }
        for (size_t i = store->booster.size(); i < boosterItems.size(); ++i) boosterItems[i]->gameObject().SetActive(false);
    }
    const bool tutorialHere = Manager::GameManager::SavedTutorialStep() == 1015;
    // Set on every Show, so the scrolling locked for step 1015 is unlocked when the store next
    // opens at another step.
    if (scrollView) scrollView->vertical = !tutorialHere;
    if (tutorialHere) Tutorial(0.75f);
    StartRoutine(GameUtilities::ScrollToTop(scrollView));
}

void StoreUI::OpenChestInfo(const Config::StoreConfigData& data, bool showChestInfo) {
    chestData = data;
    // The wooden card passes false once the day's first opening is used, so its later openings
    // skip the panel. The true passed on is the same value the panel's button and the booster rows
    // send.
    if (!showChestInfo) {
        if (auto cb = callback) cb(data, true);
        return;
    }
    auto* gm = Manager::GameManager::Instance();
    auto* config = Manager::LocalDataManager::Instance();
    // Leaves before the panel is shown, so it cannot appear with the previous chest's contents.
    if (!gm || !config) return;
    const Data::GameData& save = gm->GameData();
    const int chest = ChestIndex(data);
    SetShown(chestInfoObj, true);
    GameUtilities::SetText(titleText, data.name);
    SetShown(specialText ? &specialText->gameObject() : nullptr, chest == 2);
    // An entry that is none of the three chests has index -1 and must not reach the sprite list.
    if (chest >= 0 && chestImg) {
        chestImg->SetSprite(chestSprs[static_cast<size_t>(chest)]);
        chestImg->SetNativeSize();
    }
    Engine::Image* openLook = openChestBtn ? openChestBtn->GetComponent<Engine::Image>() : nullptr;
    // The same button serves every chest, so grey left by one that was too dear has to be cleared
    // first.
    if (openLook) openLook->SetSprite("Sprites/UI/ButtonGreen");
    if (chest == 1 || chest == 2) {
        const int32_t keys = chest == 1 ? save.IronKey : save.DiamondKey;
        // keySprs has no wooden entry, so iron (1) takes slot 0 and diamond (2) takes slot 1.
        if (iconKey) iconKey->SetSprite(keySprs[static_cast<size_t>(chest - 1)]);
        if (keys <= 0) {
            SetShown(iconDiamond, true);
            SetShown(iconKey ? &iconKey->gameObject() : nullptr, false);
            GameUtilities::SetText(costText, data.cost_value);
            // Too few diamonds: the button greys before the tap is refused.
            const auto price = GameUtilities::ParsePrice(data.cost_value);
            // With 100 diamonds saved and a price of 150 the button turns grey. A price that does
            // not parse leaves it green, and either way only the look changes: the tap still
            // reaches the callback.
            if (price && save.Diamond < *price && openLook) openLook->SetSprite("Sprites/UI/ButtonGrey");
        } else {
            SetShown(iconKey ? &iconKey->gameObject() : nullptr, true);
            SetShown(iconDiamond, false);
            GameUtilities::SetText(costText, GameUtilities::FormatText("{0}/1", keys));
        }
        SetShown(iconAds, false);
        if (chest == 2) GameUtilities::SetText(specialText, StoreChestItem::EpicCounterText(save.DiamondCosmeticBoxOpen));
    } else if (chest == 0) {
        GameUtilities::SetText(costText, "Free");
        // Only the day's second opening is paid by an advert; the third is free again.
        SetShown(iconAds, save.WoodenChestOpenCount == 1);
        SetShown(iconKey ? &iconKey->gameObject() : nullptr, false);
        SetShown(iconDiamond, false);
    }
    const Config::StoreConfigDataList* store = config->StoreConfig();
    if (store && chest >= 0 && static_cast<size_t>(chest) < store->rates.size()) {
        const Config::CosmeticRarityRate& r = store->rates[static_cast<size_t>(chest)];
        // The config holds running totals, so each share is the step up from the rarity before it.
        // Totals of 60, 85, 95 and 100 give 60, 25, 10 and 5 percent, and equal neighbours give 0,
        // which hides the line.
        const int32_t shares[kRateLines] = {r.common, r.uncommon - r.common, r.rare - r.uncommon, r.epic - r.rare};
        for (size_t i = 0; i < rateObjs.size(); ++i) {
            // A rarity the chest never gives is left out rather than promised at 0%.
            const bool shown = i < kRateLines && shares[i] > 0;
            SetShown(rateObjs[i], shown);
            // The index is tested before shares is read, here as above, because rateObjs has no
            // fixed size.
            if (i < kRateLines)
                GameUtilities::SetText(GameUtilities::GetComponentByName<Engine::Text>(rateObjs[i], "RateText"),
                                       GameUtilities::FormatText("{0}%", shares[i]));
        }
    }
    // Triggered last, once the panel is open and filled.
    if (Manager::GameManager::SavedTutorialStep() == 1016) Tutorial(0.75f);
}

void StoreUI::RefreshChests() {
    // A closed store can be skipped, because Show fills the chests again when it opens. Boosters
    // are not refreshed here.
    if (!gameObject().ActiveSelf()) return;
    for (StoreChestItem* row : chestItems)
        if (row->gameObject().ActiveSelf()) row->Refresh();
}

// Only the screen is switched off; the information panel keeps its own flag until Show clears it.
void StoreUI::Hide() { gameObject().SetActive(false); }

// Reads the panel's own flag, not whether the store around it is on screen.
bool StoreUI::ChestInfoOpen() const { return chestInfoObj && chestInfoObj->ActiveSelf(); }

void StoreUI::CloseChestInfo() { SetShown(chestInfoObj, false); }

}  // namespace Quill::Whiskerdom::UI
