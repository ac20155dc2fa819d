/*
 * Runs the cosmetics popup: the worn items with the list of the others, the merge mode, and the
 * overlays for item details, ability totals and merge help. Create builds the whole hierarchy
 * hidden, Start connects the buttons, and OpenPopup redraws everything from the saved inventory
 * and clears the current picks. The flag isOnMerge decides whether a tapped item opens its details
 * or becomes the item to keep in a merge. Picks are held as copies, so after a change the item is
 * looked up again by Id. List cells are pooled and reused by both modes.
 */
#include "ui/CosmeticUI.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "audio/GameAudioManager.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/SpriteDataAssets.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progression/CosmeticManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/CosmeticItemUI.h"
#include "ui/CosmeticMergeConfirm.h"
#include "ui/CosmeticMergeResult.h"
#include "ui/UILayout.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CosmeticUI)

using Utils::CosmeticRarity;
using Utils::CosmeticType;
using Utils::GameUtilities;
using namespace UILayout;

namespace {

// Points into the live game data, not at a copy, so whatever is changed through it changes the
// player's collection. It is null while there is no GameManager, and callers test for that.
Data::PlayerCosmeticData* Inventory() {
    auto* gm = Manager::GameManager::Instance();
    return gm ? &gm->GameData().CosmeticData : nullptr;
}
// Income bonuses move by tenths of a percent per level: they are shown to one decimal.
std::string Bonus(float fraction) { return "+" + TierAbilityItemUI::Percent(fraction) + "%"; }
// Index 0 is Rare and 3 is Mystic. Callers may pass a rarity minus Rare: lower rarities then give
// a negative index, and the null result stands for "no ability".
const Config::CosmeticAbilityConfigData* Tier(const Config::CosmeticConfigData& kind, int tier) {
    const Config::CosmeticAbilityConfigData* tiers[] = {&kind.rare_ability, &kind.epic_ability, &kind.legendary_ability, &kind.mystic_ability};
    return tier >= 0 && tier < 4 ? tiers[tier] : nullptr;
}
// Highest level first, then quality, then rarity; ties keep the collection's order.
void Order(std::vector<Data::CosmeticData>& list) {
    // Level outweighs everything else: a Common item at level 3 comes before a Mystic one at level
    // 1. Equal items compare false both ways, which the sort requires, and the stable sort then
    // leaves them in their old order.
    std::stable_sort(list.begin(), list.end(), [](const Data::CosmeticData& a, const Data::CosmeticData& b) {
        if (a.Level != b.Level) return a.Level > b.Level;
        if (a.QualityLevel != b.QualityLevel) return a.QualityLevel > b.QualityLevel;
        return a.Rarity > b.Rarity;
    });
}
// Level and Id are left out on purpose of the comparison: a copy at level 5 matches one at level
// 1, and an item matches itself. Callers that must not count an item as its own copy check the Id
// separately.
bool SameGrade(const Data::CosmeticData& a, const Data::CosmeticData& b) {
    return a.CosmeticId == b.CosmeticId && a.Rarity == b.Rarity && a.QualityLevel == b.QualityLevel;
}
// Whether food can go into a merge that keeps main: a copy of it, below the top grade.
bool CanMergeWith(const Data::CosmeticData& main, const Data::CosmeticData& food) {
    // Testing main's rarity is enough, since equal grades mean that the food has the same one.
    return SameGrade(main, food) && main.Rarity != CosmeticRarity::Mystic;
}
// Whether an owned item has the two copies a merge needs.
bool CanMerge(const Data::CosmeticData& item, const std::vector<Data::CosmeticData>& owned) {
    // The item is itself part of the owned list, so it is skipped by Id. With three equal copies
    // two are counted and the answer is yes; with two copies only one is counted and it is no.
    return std::count_if(owned.begin(), owned.end(), [&](const Data::CosmeticData& c) { return c.Id != item.Id && CanMergeWith(item, c); }) >= 2;
}
// The label is kept 30 narrower and 20 lower than the button, so a 340 x 104 button gets a 310 x
// 84 text box, moved up by 4.
Engine::Button* LabelledBtn(Engine::GameObject* parent, const std::string& name, const std::string& sprite, const std::string& label,
                            Engine::Vec2 pos, Engine::Vec2 size, float fontSize = 44) {
    Engine::Button* b = Btn(parent, name, sprite, pos, size);
    Txt(&b->gameObject(), "Text", label, fontSize, {0, 4}, {size.x - 30, size.y - 20}, kCream);
    return b;
}
// A full-screen dim that closes its overlay, with the overlay's panel on it.
Engine::GameObject* Overlay(Engine::GameObject* screen, const std::string& name, Engine::Button*& bgClose, Engine::Vec2 pos, Engine::Vec2 size,
                            Engine::GameObject*& panel) {
    Engine::GameObject* o = &Fill(screen, name)->gameObject();
    o->AddComponent<Engine::Image>()->color = Hex("#2a1a10a0");
    // Both bgClose and panel are handed back through references: the first for Start to attach the
    // closing action, the second for Create to fill with content. The overlay itself is returned
    // still active, and Create hides it at its end.
    bgClose = o->AddComponent<Engine::Button>();
    bgClose->transition = Engine::ButtonTransition::None;
    panel = &Img(o, "Panel", "Sprites/UI/Panel", pos, size, {0.5f, 0.5f}, true)->gameObject();
    // The panel takes its own taps: only the dim around it closes.
    panel->AddComponent<Engine::Button>()->transition = Engine::ButtonTransition::None;
    return o;
}
// The same size is given to the grid and to each pooled cell, so the two stay in step.
constexpr float kCell = 190;
// The three slot tables share one index with the slot arrays in Create and OpenPopup: hat,
// clothes, utensil. A change of order in one has to be made in all of them.
const char* const kSlotNames[] = {"Hat", "Clothes", "Utensil"};
const char* const kSlotSprites[] = {"Sprites/UI/CosmeticTypeHat", "Sprites/UI/CosmeticTypeCloth", "Sprites/UI/CosmeticTypeUtensil"};
const CosmeticType kSlots[] = {CosmeticType::Hat, CosmeticType::Clothes, CosmeticType::Utensil};
// Each string becomes one card in the help popup. Create loops over the array's size, so a line
// can be added here without touching the layout code.
const char* const kMergeHelp[] = {
    "Three copies of the same item - same kind, same rarity and same quality - merge into one of a higher grade.",
    "Pick the item to keep first, then two matching copies. Worn items can be used too.",
    "The new item starts again at level 1. Every level-up paid for the three items is paid back.",
    "Rarer items bring more income, and from Rare on each rarity adds an ability.",
};

}  // namespace

// The three sections for worn items, merge introduction and merge are laid over the same area of
// one panel. Nothing here chooses between them for good: OpenPopup and ShowMergeSection show one
// and hide the others.
CosmeticUI* CosmeticUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "CosmeticUI")->gameObject();
    auto* ui = screen->AddComponent<CosmeticUI>();
    ListPopup list = BuildListPopup(screen, "Style");
    ui->popupObj = list.panel;
    ui->bgClose = list.bgClose;
    ui->backBtn = list.closeBtn;
    ui->scrollView = list.scrollRect;
    // The list takes the lower part of the panel; the worn items or the merge sit above it.
    Engine::RectTransform* view = ui->scrollView->gameObject().GetComponent<Engine::RectTransform>();
    // Its top clears the Abilities and Merge buttons, so the first row never touches them.
    view->SetSizeDelta({850, 680});
    view->SetAnchoredPosition({-15, -320});
    Engine::RectTransform* track = list.scrollbar->gameObject().GetComponent<Engine::RectTransform>();
    track->SetSizeDelta({18, 650});
    track->SetAnchoredPosition({432, -320});
    // Four cells and three gaps make 4 * 190 + 3 * 16 = 808, which fits the 850 wide view. The
    // height starts at 0 and is left to the size fitter; with the pivot at the top, added rows
    // extend downwards.
    Engine::RectTransform* grid = Rect(list.container, "Items", {0.5f, 1}, {0.5f, 1}, {0, 0}, {4 * kCell + 3 * 16, 0}, {0.5f, 1});
    auto* cells = grid->gameObject().AddComponent<Engine::GridLayoutGroup>();
    cells->SetCellSize({kCell, kCell});
    cells->SetSpacing({16, 40});  // room for a "Worn" tag under a cell
    cells->SetConstraint(Engine::GridConstraint::FixedColumnCount);
    cells->SetConstraintCount(4);
    grid->gameObject().AddComponent<Engine::ContentSizeFitter>();
    ui->container = &grid->gameObject();
    Engine::GameObject* panel = list.panel;
    ui->emptyListText = Txt(panel, "EmptyListText", "", 40, {-15, -120}, {760, 130}, "#6b3f22");

    // The worn items.
    ui->equipSection = &Rect(panel, "EquipSection", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 1400})->gameObject();
    Engine::GameObject* equip = ui->equipSection;
    // Pointers to the member fields let one loop create and store all three slot cells.
    CosmeticItemUI** slots[] = {&ui->hatEquipItem, &ui->clothEquipItem, &ui->utensilEquipItem};
    for (int i = 0; i < 3; ++i) {
        // Gives -290, 0 and 290, so the middle slot sits on the panel's centre line.
        const float x = -290.0f + 290.0f * i;
        Engine::Image* frame = Img(equip, fmt::format("{}Slot", kSlotNames[i]), "Sprites/UI/BarSlot", {x, 385}, {210, 210}, {0.5f, 0.5f}, true);
        frame->raycastTarget = false;
        Engine::Image* hint = Img(&frame->gameObject(), "Hint", kSlotSprites[i], {0, 6}, {100, 100});
        // The faint picture lies on the frame, at the same place as the slot's cell. OpenPopup
        // hides the cell of an empty slot, and the hint then shows what belongs there.
        hint->color = {1, 1, 1, 0.45f};
        hint->raycastTarget = false;
        *slots[i] = CosmeticItemUI::Create(equip, fmt::format("{}EquipItem", kSlotNames[i]), {x, 385}, 200);
        Txt(equip, fmt::format("{}Label", kSlotNames[i]), kSlotNames[i], 38, {x, 255}, {260, 50}, "#6b3f22");
    }
    Txt(equip, "IncomeLabel", "Income bonus", 44, {-100, 182}, {440, 64}, kInk, true, 5);
    ui->incomeTotalText = Txt(equip, "IncomeTotalText", "+0%", 56, {280, 182}, {300, 70}, kIncomeGreen, true, 3);
    TextFitter::On(ui->incomeTotalText);
    ui->statInfoBtn = LabelledBtn(equip, "StatInfoBtn", "Sprites/UI/ButtonBlue", "Abilities", {-200, 90}, {340, 104});
    ui->mergeBtn = LabelledBtn(equip, "MergeBtn", "Sprites/UI/ButtonOrange", "Merge", {200, 90}, {340, 104});

    // Merge mode, before an item is chosen.
    ui->aboutMergeSection = &Rect(panel, "AboutMergeSection", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 1400})->gameObject();
    Engine::Image* about = Img(ui->aboutMergeSection, "AboutBox", "Sprites/UI/InputBox", {0, 330}, {820, 250}, {0.5f, 0.5f}, true);
    about->raycastTarget = false;
    Txt(&about->gameObject(), "Text", "Pick the item to keep. Two more of the same kind, rarity and quality merge with it into a better one.", 38,
        {0, 0}, {760, 220}, kInk, true);
    ui->mergeInfoBtn = LabelledBtn(ui->aboutMergeSection, "MergeInfoBtn", "Sprites/UI/ButtonBlue", "How merging works", {0, 120}, {500, 104}, 40);

    // Merge mode with the item to keep chosen.
    ui->mergeSection = &Rect(panel, "MergeSection", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 1400})->gameObject();
    Engine::GameObject* merge = ui->mergeSection;
    ui->mainItem = CosmeticItemUI::Create(merge, "MainItem", {-330, 400}, 160);
    ui->food1Item = CosmeticItemUI::Create(merge, "Food1Item", {-160, 400}, 160);
    ui->food2Item = CosmeticItemUI::Create(merge, "Food2Item", {10, 400}, 160);
    Txt(merge, "Equals", "=", 70, {125, 400}, {60, 90}, "#6b3f22");
    Img(merge, "Glow", "Sprites/UI/Glow", {290, 400}, {260, 260})->raycastTarget = false;
    ui->combineItem = CosmeticItemUI::Create(merge, "CombineItem", {290, 400}, 180);
    ui->combineNameText = Txt(merge, "CombineNameText", "", 44, {0, 282}, {860, 60});
    ui->incomeText = Txt(merge, "IncomeText", "", 40, {0, 230}, {860, 56}, kIncomeGreen);
    // The order is the one ShowMergeSection uses: 0 for no ability, then 1 to 4 for Rare to
    // Mystic. All five gems lie on the same spot, so only one may be shown at a time. The pictures
    // are Rarity0 for the first and Rarity2 to Rarity5 for the rest.
    Engine::GameObject** gems[] = {&ui->noAbility, &ui->rareAbility, &ui->epicAbility, &ui->legendAbility, &ui->mysticAbility};
    for (int i = 0; i < 5; ++i) {
        // No ability: the plain gem; otherwise the gem of the rarity that brings it.
        Engine::Image* gem = Img(merge, fmt::format("Ability{}", i), fmt::format("Sprites/UI/Rarity{}", i == 0 ? 0 : i + 1), {-380, 172},
                                 {44, 48});
        gem->raycastTarget = false;
        *gems[i] = &gem->gameObject();
    }
    Engine::Image* abilityBg = Img(merge, "AbilityBg", "Sprites/UI/InkRow", {20, 172}, {760, 62}, {0.5f, 0.5f}, true);
    abilityBg->raycastTarget = false;
    ui->abilityText = Txt(&abilityBg->gameObject(), "AbilityText", "", 32, {0, 0}, {740, 56}, kCream);
    ui->combineBtn = LabelledBtn(merge, "CombineBtn", "Sprites/UI/ButtonGreen", "Merge", {0, 88}, {340, 100});

    // The information panel.
    Engine::GameObject* info = nullptr;
    ui->infoObj = Overlay(screen, "CosmeticInfo", ui->closeInfoBg, {0, -10}, {900, 1380}, info);
    Engine::Image* header = Img(info, "Header", "Sprites/UI/PanelHeader", {0, 620}, {640, 130}, {0.5f, 0.5f}, true);
    ui->nameText = Txt(&header->gameObject(), "NameText", "", 52, {0, 4}, {600, 90}, kCream);
    ui->closeInfoBtn = Btn(info, "CloseInfoBtn", "Sprites/UI/IconClose", {370, 620}, {110, 114}, {0.5f, 0.5f}, false);
    Img(info, "Glow", "Sprites/UI/Glow", {0, 375}, {480, 480})->raycastTarget = false;
    ui->rarityBox = Img(info, "RarityBox", "Sprites/UI/RarityBox0", {0, 375}, {340, 340}, {0.5f, 0.5f}, true);
    Engine::GameObject* box = &ui->rarityBox->gameObject();
    ui->cosmeticIcon = Img(box, "CosmeticIcon", "", {0, 10}, {250, 250});
    ui->typeIcon = Img(box, "TypeIcon", "", {-125, 125}, {80, 80});
    ui->rarityIcon = Img(box, "RarityIcon", "", {125, 125}, {64, 70});
    ui->imgQualityBox = Img(box, "QualityBox", "", {125, -120}, {64, 64});
    // Four stars at x = -90, -30, 30 and 90. ShowInfo lights them from the left, one for each
    // quality level, so levels above 4 would look the same as 4.
    for (int i = 0; i < 4; ++i) ui->dots.push_back(&Img(box, fmt::format("Dot{}", i), "Sprites/UI/Star", {-90.0f + 60.0f * i, -128}, {62, 62})->gameObject());
    // With the raycast target off, these pictures do not catch taps meant for what lies under
    // them.
    for (Engine::Image* i : {ui->rarityBox, ui->cosmeticIcon, ui->typeIcon, ui->rarityIcon, ui->imgQualityBox}) i->raycastTarget = false;
    ui->rarityBand = Img(info, "RarityBand", "Sprites/UI/RarityTag0", {0, 165}, {380, 70}, {0.5f, 0.5f}, true);
    ui->rarityBand->raycastTarget = false;
    ui->rarityText = Txt(&ui->rarityBand->gameObject(), "RarityText", "", 42, {0, 2}, {360, 62}, kCream);
    ui->levelText = Txt(info, "LevelText", "", 44, {0, 95}, {500, 60});
    TextFitter::On(ui->levelText);
    Txt(info, "IncomeLabel", "Income", 40, {-250, 30}, {220, 56}, "#6b3f22", true, 5);
    ui->revenueText = Txt(info, "RevenueText", "", 50, {-35, 30}, {170, 64}, kIncomeGreen, true, 3);
    ui->additionRevunueText = Txt(info, "AdditionRevenueText", "", 36, {125, 30}, {160, 56}, kIncomeGreen, true, 5);
    Txt(info, "PerLevel", "each level", 32, {305, 30}, {170, 56}, "#6b3f22", true, 3);
    // One row for each of the rarities Rare to Mystic, at y = -60, -148, -236 and -324. The
    // position in abilityObjs is the tier index that ShowInfo passes to Tier, so the order must
    // stay.
    for (int i = 0; i < 4; ++i) {
        ui->abilityObjs.push_back(TierAbilityItemUI::CreateRow(info, fmt::format("Ability{}", i), {0, -60.0f - 88.0f * i}, {800, 78}));
    }
    ui->levelUpBtn = Btn(info, "LevelUpBtn", "Sprites/UI/ButtonGreen", {-190, -455}, {360, 130});
    Txt(&ui->levelUpBtn->gameObject(), "Text", "Level up", 42, {0, 24}, {330, 56}, kCream);
    ui->levelUpCoinImg = Img(&ui->levelUpBtn->gameObject(), "Coin", "Sprites/UI/IconDiamond", {-50, -26}, {46, 46});
    ui->levelUpCoinImg->raycastTarget = false;
    ui->levelUpCoinObj = &ui->levelUpCoinImg->gameObject();
    ui->levelUpCostText = Txt(&ui->levelUpBtn->gameObject(), "LevelUpCostText", "", 42, {110, -26}, {200, 56}, kCream, true, 3);
    ui->resetBtn = LabelledBtn(info, "ResetBtn", "Sprites/UI/ButtonOrange", "Reset level", {190, -455}, {360, 130}, 42);
    // Wear and Take off share one place, and ShowInfo shows whichever fits the item's state.
    ui->equipBtn = LabelledBtn(info, "EquipBtn", "Sprites/UI/ButtonBlue", "Wear", {0, -595}, {440, 120}, 48);
    ui->unEquipBtn = LabelledBtn(info, "UnEquipBtn", "Sprites/UI/ButtonOrange", "Take off", {0, -595}, {440, 120}, 48);

    // The statistics panel: a header, the box of ability rows, and the bottom with its button.
    Engine::GameObject* statsPanel = nullptr;
    ui->statsInfoObj = Overlay(screen, "CosmeticStats", ui->closeStatInfoBg, {0, 0}, {860, 600}, statsPanel);
    Engine::RectTransform* statsRect = statsPanel->GetComponent<Engine::RectTransform>();
    // With the pivot at the top edge, the panel keeps its header at 560 while OpenStatInfo changes
    // the height, and only the lower edge moves.
    statsRect->SetPivot({0.5f, 1});
    statsRect->SetAnchoredPosition({0, 560});
    Engine::Image* statsHeader = Img(statsPanel, "Header", "Sprites/UI/PanelHeader", {0, -10}, {600, 120}, {0.5f, 1}, true);
    Txt(&statsHeader->gameObject(), "Title", "Abilities", 54, {0, 4}, {560, 90}, kCream);
    // The label hangs from the panel's top edge. Anchored to the centre it would drift whenever
    // the panel's height is changed for another number of rows.
    Txt(statsPanel, "TotalLabel", "Income bonus", 42, {-110, -140}, {420, 60}, kInk, true, 5)->gameObject().GetComponent<Engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    ui->totalIncomeText = Txt(statsPanel, "TotalIncomeText", "", 52, {260, -140}, {280, 66}, kIncomeGreen, true, 3);
    TextFitter::On(ui->totalIncomeText);
    ui->totalIncomeText->gameObject().GetComponent<Engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // This part and those below hang from the top of their parents, so their y values are negative
    // distances downwards. OpenStatInfo counts on that when it stacks them.
    ui->popupMiddle = Rect(statsPanel, "PopupMiddle", {0.5f, 1}, {0.5f, 1}, {0, -200}, {800, 200}, {0.5f, 1});
    ui->abilityBox = Rect(&ui->popupMiddle->gameObject(), "AbilityBox", {0.5f, 1}, {0.5f, 1}, {0, 0}, {800, 200}, {0.5f, 1});
    Engine::Image* boxBg = ui->abilityBox->gameObject().AddComponent<Engine::Image>();
    boxBg->sprite = "Sprites/UI/InputBox";
    boxBg->type = Engine::ImageType::Sliced;
    boxBg->raycastTarget = false;
    ui->abilityBoxTop = Rect(&ui->abilityBox->gameObject(), "Top", {0.5f, 1}, {0.5f, 1}, {0, 0}, {800, 24}, {0.5f, 1});
    // Starts at -24, right below the top strip of that height. The 90 here and the bottom's -114 =
    // -(24 + 90) are only starting values; OpenStatInfo works them out again from the number of
    // rows.
    ui->abilityBoxMiddle = Rect(&ui->abilityBox->gameObject(), "Middle", {0.5f, 1}, {0.5f, 1}, {0, -24}, {ui->itemSize.x, 90}, {0.5f, 1});
    ui->layout = ui->abilityBoxMiddle->gameObject().AddComponent<Engine::VerticalLayoutGroup>();
    ui->layout->SetSpacing(12);
    ui->layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    ui->abilityBoxBottom = Rect(&ui->abilityBox->gameObject(), "Bottom", {0.5f, 1}, {0.5f, 1}, {0, -114}, {800, 24}, {0.5f, 1});
    // This has to be the first child of the middle part: OpenStatInfo takes child 0 for this line
    // and looks for ability rows from child 1 on.
    ui->noAbilityRow = &Txt(&ui->abilityBoxMiddle->gameObject(), "NoAbility", "Wear a Rare or better item to gain an ability.", 36, {0, 0},
                            ui->itemSize, "#6b3f22")->gameObject();
    ui->popupBottom = Rect(statsPanel, "PopupBottom", {0.5f, 1}, {0.5f, 1}, {0, -400}, {800, 170}, {0.5f, 1});
    ui->closeStatInfoBtn = LabelledBtn(&ui->popupBottom->gameObject(), "CloseStatInfoBtn", "Sprites/UI/ButtonGreen", "OK", {0, -10}, {320, 110});

    // The merge help.
    ui->mergeInfoObj = &Fill(screen, "MergeInfo")->gameObject();
    ListPopup help = BuildListPopup(ui->mergeInfoObj, "Merging");
    ui->closeMergeInfoBg = help.bgClose;
    ui->closeMergeInfoBtn = help.closeBtn;
    ui->mergeInfoScroll = help.scrollRect;
    // The button has no action. It takes the taps that land on the panel, so they do not reach the
    // closing dim behind it.
    help.panel->AddComponent<Engine::Button>()->transition = Engine::ButtonTransition::None;
    for (size_t i = 0; i < std::size(kMergeHelp); ++i) {
        Engine::Image* card = Img(help.container, fmt::format("Help{}", i), "Sprites/UI/InputBox", {0, 0}, {800, 220}, {0.5f, 0.5f}, true);
        card->raycastTarget = false;
        Txt(&card->gameObject(), "Text", kMergeHelp[i], 40, {0, 0}, {740, 200}, kInk, true);
    }

    // CloseTop asks both dialogs whether they are open without testing for null, so they have to
    // exist from here on.
    ui->mergeConfirm = CosmeticMergeConfirm::Create(screen);
    ui->mergeResult = CosmeticMergeResult::Create(screen);
    // CloseTop reads the active flags of the overlays to find out what is open. An overlay left
    // active here would count as open and use up the first press of Back.
    for (Engine::GameObject* g : {ui->infoObj, ui->statsInfoObj, ui->mergeInfoObj, ui->mergeSection, ui->aboutMergeSection}) g->SetActive(false);
    screen->SetActive(false);
    return ui;
}

// Connects every button once and wraps the ability rows made by Create. ShowInfo limits its loop
// by the size of the abilities list, so the rows stay unfilled until this has run.
void CosmeticUI::Start() {
    for (Engine::GameObject* row : abilityObjs) abilities.emplace_back(row);
    // Shared by the close button and the dim: from merge mode it leads back to the worn items, and
    // only from there does it close the screen.
    auto back = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        if (isOnMerge) OpenPopup(false);
        else Hide();
    };
    GameUtilities::AddListener(backBtn, back);
    GameUtilities::AddListener(bgClose, back);
    GameUtilities::AddListener(equipBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        if (!cosmeticData) return;
        // The flag is true for putting on and false for taking off. This call has to come before
        // OpenPopup, which clears cosmeticData and draws the slots from the inventory.
        if (auto* cm = Manager::CosmeticManager::Instance()) cm->CosmeticHandle(*cosmeticData, true);
        // Back to the worn items, the new one in its slot, whatever the
        // tutorial's step: a panel kept up would show the list as it was.
        OpenPopup(false);
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
    });
    GameUtilities::AddListener(unEquipBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        // The pick is empty whenever no details are open, and then there is nothing to act on.
        if (!cosmeticData) return;
        if (auto* cm = Manager::CosmeticManager::Instance()) cm->CosmeticHandle(*cosmeticData, false);
        OpenPopup(false);
    });
    GameUtilities::AddListener(levelUpBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        auto* cm = Manager::CosmeticManager::Instance();
        // When the level-up is refused, nothing has changed and the panel is left as it is.
        if (!cosmeticData || !cm || !cm->LevelUpCosmetic(*cosmeticData)) return;
        RefreshCosmeticInfo(*cosmeticData);
        UpdateIncomeTotalText();
    });
    GameUtilities::AddListener(resetBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        auto* cm = Manager::CosmeticManager::Instance();
        if (!cosmeticData || !cm || !cm->ResetCosmetic(*cosmeticData)) return;
        // The stored copy still has the old level at this point. Only its Id is used to find the
        // saved item, and the redraw then replaces the copy.
        RefreshCosmeticInfo(*cosmeticData);
        UpdateIncomeTotalText();
    });
    // The pick is dropped together with the panel, so that the wear, level and reset actions have
    // no item left to work on once it is closed.
    auto closeInfo = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        SetShown(infoObj, false);
        cosmeticData.reset();
    };
    GameUtilities::AddListener(closeInfoBg, closeInfo);
    GameUtilities::AddListener(closeInfoBtn, closeInfo);
    GameUtilities::AddListener(mergeBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        OpenPopup(true);
        cosmeticData.reset();
    });
    GameUtilities::AddListener(combineBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        OnCombineConfirm();
    });
    GameUtilities::AddListener(statInfoBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        OpenStatInfo();
    });
    auto closeStats = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        SetShown(statsInfoObj, false);
    };
    GameUtilities::AddListener(closeStatInfoBg, closeStats);
    GameUtilities::AddListener(closeStatInfoBtn, closeStats);
    GameUtilities::AddListener(mergeInfoBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        SetShown(mergeInfoObj, true);
        // The popup keeps its scroll position while hidden, so each opening goes back to the first
        // card.
        StartRoutine(GameUtilities::ScrollToTop(mergeInfoScroll));
    });
    auto closeHelp = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        SetShown(mergeInfoObj, false);
    };
    GameUtilities::AddListener(closeMergeInfoBg, closeHelp);
    GameUtilities::AddListener(closeMergeInfoBtn, closeHelp);
    const Data::PlayerCosmeticData* inventory = Inventory();
    // Besides the step, at least one owned item is required. The check belongs to Start and is not
    // repeated each time the popup is opened.
    if (Manager::GameManager::SavedTutorialStep() == 1019 && inventory && !inventory->Cosmetics.empty())
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
}

bool CosmeticUI::IsOpen() const { return gameObject().ActiveSelf(); }

void CosmeticUI::Hide() { gameObject().SetActive(false); }

// Closes one layer for each call, for instance for a Back press. It returns false only when the
// screen was not open, so a true result tells the caller that the press has been used.
bool CosmeticUI::CloseTop() {
    if (!IsOpen()) return false;
    Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
    // Tested from the topmost layer down. The merge result and confirmation come first, then the
    // overlays, then merge mode, and the screen itself last; another order would close something
    // beneath a layer that is still showing.
    if (mergeResult->IsOpen()) mergeResult->Hide();
    else if (mergeConfirm->IsOpen()) mergeConfirm->Hide();
    else if (mergeInfoObj->ActiveSelf()) mergeInfoObj->SetActive(false);
    else if (statsInfoObj->ActiveSelf()) statsInfoObj->SetActive(false);
    else if (infoObj->ActiveSelf()) {
        // Does the same as the panel's own close button, including the dropped pick, but without a
        // second closing sound.
        infoObj->SetActive(false);
        cosmeticData.reset();
    } else if (isOnMerge) OpenPopup(false);
    else Hide();
    return true;
}

bool CosmeticUI::Equipped(int32_t id) const {
    const Data::PlayerCosmeticData* inv = Inventory();
    // Ids of 0 and below count as "nothing worn". Without the test, an Id of 0 would match an
    // empty slot that holds 0.
    return inv && id > 0 && (id == inv->HatEquiped || id == inv->ClothEquiped || id == inv->UtensilEquiped);
}

// Grows the pool as far as needed and switches the cell on. With 5 cells, asking for index 7
// creates Item5, Item6 and Item7. The pool does not shrink, so callers have to hide the cells
// their list does not use.
CosmeticItemUI* CosmeticUI::Cell(size_t i) {
    while (items.size() <= i)
        items.push_back(CosmeticItemUI::Create(container, fmt::format("Item{}", items.size()), {0, 0}, kCell));
    items[i]->gameObject().SetActive(true);
    return items[i];
}

CosmeticItemUI* CosmeticUI::ListCellOf(int32_t id) {
    // Hidden cells still carry the item of an earlier, longer list, so only active ones may match.
    for (CosmeticItemUI* cell : items)
        if (cell->gameObject().ActiveSelf() && cell->Data().Id == id) return cell;
    return nullptr;
}

// The full redraw, used for opening, for switching modes and after wearing or merging. Picks are
// cleared before the inventory is looked at, so none of them outlives the call even when there is
// no inventory.
void CosmeticUI::OpenPopup(bool onMerge) {
    isOnMerge = onMerge;
    gameObject().SetActive(true);
    SetShown(popupObj, true);
    SetShown(equipSection, !isOnMerge);
    SetShown(aboutMergeSection, isOnMerge);
    SetShown(mergeSection, false);
    SetShown(infoObj, false);
    cosmeticData.reset();
    mainData.reset();
    food1Data.reset();
    food2Data.reset();
    Data::PlayerCosmeticData* inv = Inventory();
    if (!inv) return;
    const int32_t worn[] = {inv->HatEquiped, inv->ClothEquiped, inv->UtensilEquiped};
    CosmeticItemUI* slotCells[] = {hatEquipItem, clothEquipItem, utensilEquipItem};
    for (int i = 0; i < 3; ++i) {
        // Stays null when the slot is empty or its Id is not in the collection; the cell is then
        // hidden and the slot's hint shows. Otherwise it points into the inventory and holds only
        // while that vector is not changed.
        Data::CosmeticData* item = nullptr;
        for (Data::CosmeticData& c : inv->Cosmetics)
            if (worn[i] > 0 && c.Id == worn[i]) item = &c;
        slotCells[i]->gameObject().SetActive(item != nullptr);
        if (item) slotCells[i]->SetData(*item, false, [this](const Data::CosmeticData& d) { OnCosmeticHandle(d); }, true, true);
        GameUtilities::GetBestCosmetic(item, kSlots[i]);
    }
    UpdateIncomeTotalText();
    // A copy, because sorting and erasing in place would reorder the player's collection and
    // delete the worn items from it.
    std::vector<Data::CosmeticData> list = inv->Cosmetics;
    Order(list);
    // Worn items already stand in the slots above. Merge mode hides those slots and keeps the worn
    // items in the list, marked as worn, since they can be merged too.
    if (!isOnMerge) std::erase_if(list, [this](const Data::CosmeticData& c) { return Equipped(c.Id); });
    for (size_t i = 0; i < list.size(); ++i) {
        // In merge mode only an item with two copies to merge with is offered; the rest stand back.
        const bool offered = !isOnMerge || CanMerge(list[i], inv->Cosmetics);
        CosmeticItemUI* cell = Cell(i);
        cell->SetData(list[i], isOnMerge && Equipped(list[i].Id), [this](const Data::CosmeticData& d) { OnCosmeticHandle(d); }, offered, true);
        cell->SetDimmed(!offered);
    }
    // Cells beyond the new list would otherwise stay visible with items from the previous one.
    for (size_t i = list.size(); i < items.size(); ++i) items[i]->gameObject().SetActive(false);
    SetShown(&emptyListText->gameObject(), list.empty());
    emptyListText->SetText(isOnMerge ? "Three items of the same kind, rarity and quality merge into a better one."
                                     : "Everything you own is worn. Chests in the store hold more.");
    StartRoutine(GameUtilities::ScrollToTop(scrollView));
}

void CosmeticUI::UpdateIncomeTotalText() {
    auto* cm = Manager::CosmeticManager::Instance();
    // Without a manager the bonus is shown as zero.
    GameUtilities::SetText(incomeTotalText, Bonus(cm ? cm->TotalIncom() : 0));
}

// The common tap action of list and slot cells outside the merge section. RefreshCosmeticInfo
// calls it as well to redraw the details, so the tutorial check below can run without a tap.
void CosmeticUI::OnCosmeticHandle(const Data::CosmeticData& data) {
    if (isOnMerge) {
        ShowMergeSection(data);
        return;
    }
    ShowInfo(data);
    if (Manager::GameManager::SavedTutorialStep() == 1020)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
}

void CosmeticUI::ShowInfo(const Data::CosmeticData& data) {
    SetShown(infoObj, true);
    // The wear, level and reset buttons act on this copy. It is stored before the early return, so
    // the pick matches the panel even without configuration data.
    cosmeticData = data;
    auto* config = Manager::LocalDataManager::Instance();
    if (!config) return;
    const Data::SpriteDataAssets& sprites = config->SpriteDataAssets();
    const Config::CosmeticConfigData* kind = config->GetCosmeticById(data.CosmeticId);
    // Null when the configuration has no entry for this rarity and quality. The panel then shows
    // the level as its own maximum, leaves the income texts empty and turns levelling off.
    const Config::CosmeticIncomeQuality* q = config->GetCosmeticIncome(data.Rarity, data.QualityLevel);
    GameUtilities::SetText(nameText, kind ? kind->name : std::string());
    typeIcon->SetSprite(kind ? sprites.GetCosmeticTypeSprite(kind->type, 1) : std::string());
    typeIcon->gameObject().SetActive(!typeIcon->sprite.empty());
    rarityIcon->SetSprite(sprites.GetCosmeticRaritySprite(data.Rarity, 0));
    const std::string rarity(Utils::EnumName(data.Rarity));
    // Quality 0 shows the bare name; a Rare item of quality 2 reads "Rare+2".
    GameUtilities::SetText(rarityText, data.QualityLevel > 0 ? fmt::format("{}+{}", rarity, data.QualityLevel) : rarity);
    // The name, in the rarity's colour, on the dark tag that colour rims.
    rarityBand->SetSprite(sprites.GetCosmeticRaritySprite(data.Rarity, 1));
    rarityText->color = sprites.GetCosmeticRarityColor(data.Rarity);
    rarityBox->SetSprite(sprites.GetCosmeticRaritySprite(data.Rarity, 2));
    cosmeticIcon->SetSprite(kind ? sprites.GetCosmeticSprite(data.CosmeticId) : std::string());
    cosmeticIcon->gameObject().SetActive(!cosmeticIcon->sprite.empty());
    // An empty sprite name means that there is no picture for this quality, and the box is hidden.
    const std::string& quality = sprites.GetCosmeticQualitySprite(data.QualityLevel);
    imgQualityBox->SetSprite(quality);
    imgQualityBox->gameObject().SetActive(!quality.empty());
    for (size_t i = 0; i < dots.size(); ++i) dots[i]->SetActive(static_cast<int32_t>(i) < data.QualityLevel);
    const bool canLevel = q && data.Level < q->max_level;
    GameUtilities::SetText(levelText, fmt::format("Lv.{}/{}", data.Level, q ? q->max_level : data.Level));
    // Level 1 gives the base value alone and each further level adds one step. With a base of 0.05
    // and a step of 0.002, level 4 gives 0.05 + 3 * 0.002 = 0.056, or 5.6 percent.
    GameUtilities::SetText(revenueText, q ? Bonus(q->base_value + q->levelup_value * static_cast<float>(data.Level - 1)) : std::string());
    GameUtilities::SetText(additionRevunueText, q ? Bonus(q->levelup_value) : std::string());
    SetShown(levelUpCoinObj, canLevel);
    if (canLevel) {
        levelUpCoinImg->SetSprite(CosmeticMergeConfirm::CostIcon(data));
        // The price rises in proportion to the current level: a base cost of 50 reads 150 at level
        // 3. Widening to 64 bits before the multiplication keeps a large product from overflowing.
        GameUtilities::SetText(levelUpCostText, std::to_string(int64_t(q->levelup_cost) * data.Level));
    } else {
        GameUtilities::SetText(levelUpCostText, "MAX");
    }
    levelUpBtn->SetInteractable(canLevel);
    // Only a levelled item has anything to give back.
    resetBtn->SetInteractable(data.Level > 1);
    for (size_t k = 0; k < abilities.size() && k < 4; ++k) {
        const CosmeticRarity tier = static_cast<CosmeticRarity>(static_cast<int>(CosmeticRarity::Rare) + static_cast<int>(k));
        // Row k opens for rarities above Uncommon + k: Rare opens row 0, Epic rows 0 and 1, Mystic
        // all four. This relies on the rarities following each other without gaps from Uncommon to
        // Mystic.
        const bool unlocked = data.Rarity > static_cast<CosmeticRarity>(static_cast<int>(CosmeticRarity::Uncommon) + static_cast<int>(k));
        SetShown(abilityObjs[k], kind != nullptr);
        // Tier's result can be dereferenced here because the loop keeps k between 0 and 3, where
        // it is not null.
        if (kind) abilities[k].SetData(*Tier(*kind, static_cast<int>(k)), unlocked, sprites.GetCosmeticRarityColor(tier));
    }
    const bool worn = Equipped(data.Id);
    SetShown(&equipBtn->gameObject(), !worn);
    SetShown(&unEquipBtn->gameObject(), worn);
}

// Brings the open details and the matching cell up to date after a level-up or reset. The item is
// searched by Id in the saved inventory, since the copy passed in dates from before the change. If
// it is no longer owned, nothing is redrawn.
void CosmeticUI::RefreshCosmeticInfo(const Data::CosmeticData& data) {
    Data::PlayerCosmeticData* inv = Inventory();
    if (!inv) return;
    Data::CosmeticData* saved = nullptr;
    for (Data::CosmeticData& c : inv->Cosmetics)
        if (c.Id == data.Id) saved = &c;
    if (!saved) return;
    // Callers pass the stored pick itself, and ShowInfo overwrites that pick. A local copy stays
    // valid for the rest of the method whatever happens to either of them.
    const Data::CosmeticData item = *saved;
    OnCosmeticHandle(item);
    CosmeticItemUI* cell = ListCellOf(item.Id);
    if (cell) {
        auto* config = Manager::LocalDataManager::Instance();
        if (const Config::CosmeticConfigData* kind = config ? config->GetCosmeticById(item.CosmeticId) : nullptr) {
            // The best item's Id is read before and after GetBestCosmetic. If it differs, the list
            // cell that showed the old best loses its mark; if the old best is not in the list,
            // there is no cell to correct.
            const int32_t oldBest = inv->GetBestItemID(kind->type);
            Data::CosmeticData* best = nullptr;  // measured against the worn item
            GameUtilities::GetBestCosmetic(best, kind->type);
            if (CosmeticItemUI* bestCell = ListCellOf(oldBest); bestCell && bestCell->Data().Id != inv->GetBestItemID(kind->type))
                bestCell->SetBestObject(false);
        }
    } else {
        // The list leaves worn items out, so an item not found there is looked for in the three
        // slots.
        for (CosmeticItemUI* slot : {hatEquipItem, clothEquipItem, utensilEquipItem})
            if (slot->gameObject().ActiveSelf() && slot->Data().Id == item.Id) cell = slot;
    }
    // Only the cell's content is renewed. It keeps its place although the list is sorted by level,
    // until the next OpenPopup sorts again.
    if (cell) cell->SetData(item, false, [this](const Data::CosmeticData& d) { OnCosmeticHandle(d); }, true, true);
}

// Needs mainData to be set, as its picture stands in for the food. The slot gets no tap action
// while it is empty.
void CosmeticUI::ShowPlaceholder(CosmeticItemUI* slot) {
    // The empty slot shows, faintly, what belongs in it.
    slot->SetData(*mainData, false, nullptr, false, false);
    slot->icon->color = {1, 1, 1, 0.35f};
}

// Second stage of a merge: the item to keep is chosen, and the list now offers its possible
// copies. It clears both food slots and fills in the preview of the result.
void CosmeticUI::ShowMergeSection(const Data::CosmeticData& main) {
    // The whole pool is hidden first, and Cell switches on just those the new list needs. If the
    // item's kind is unknown, the list stays empty.
    for (CosmeticItemUI* cell : items) cell->gameObject().SetActive(false);
    auto* config = Manager::LocalDataManager::Instance();
    auto* cm = Manager::CosmeticManager::Instance();
    if (!config || !cm) return;
    const Config::CosmeticConfigData* kind = config->GetCosmeticById(main.CosmeticId);
    if (kind) {
        std::vector<Data::CosmeticData> list;
        // The filter returns pointers; the items are copied so that sorting rearranges only this
        // local list.
        for (const Data::CosmeticData* c : GameUtilities::FilterCosmeticSameType(kind->type)) list.push_back(*c);
        Order(list);
        for (size_t i = 0; i < list.size(); ++i) {
            CosmeticItemUI* cell = Cell(i);
            // The kept item stays tappable (it goes back to the list); copies it merges with join it; the rest are dimmed.
            const bool usable = list[i].Id == main.Id || CanMergeWith(main, list[i]);
            cell->SetData(list[i], Equipped(list[i].Id), [this](const Data::CosmeticData& d) { SelectFoodCosmetic(d); }, usable, true);
            cell->SetDimmed(!usable);
            cell->SetPicked(list[i].Id == main.Id);
        }
    }
    StartRoutine(GameUtilities::ScrollToTop(scrollView));
    SetShown(equipSection, false);
    SetShown(aboutMergeSection, false);
    SetShown(mergeSection, true);
    combineBtn->SetInteractable(false);
    // Must be set before the ShowPlaceholder calls, which read it.
    mainData = main;
    food1Data.reset();
    food2Data.reset();
    // A tap on the kept item in its slot starts over with choosing, as a tap on it in the list
    // does.
    mainItem->SetData(main, false, [this](const Data::CosmeticData&) { OpenPopup(true); }, true, true);
    ShowPlaceholder(food1Item);
    ShowPlaceholder(food2Item);
    // Only works out what the merge would give. The items themselves change in MergeCosmetic,
    // after the confirmation.
    const Data::CosmeticData result = cm->GetMergeCosmetic(main);
    combineItem->SetData(result, false, nullptr, false, true);
    GameUtilities::SetText(combineNameText, kind ? kind->name : std::string());
    const Config::CosmeticIncomeQuality* from = config->GetCosmeticIncome(main.Rarity, main.QualityLevel);
    const Config::CosmeticIncomeQuality* to = config->GetCosmeticIncome(result.Rarity, result.QualityLevel);
    // Compares base values, which are the incomes at level 1. What the kept item has gained
    // through levels is not part of the left figure.
    GameUtilities::SetText(incomeText, "Income " + Bonus(from ? from->base_value : 0) + " > " + Bonus(to ? to->base_value : 0));
    // Rare gives 0 and Mystic 3, while lower rarities are negative. The gem index is one higher:
    // an Epic result has tier 1 and shows gem 2, and anything below Rare is clamped to gem 0, the
    // one for no ability.
    const int tier = static_cast<int>(result.Rarity) - static_cast<int>(CosmeticRarity::Rare);
    Engine::GameObject* gems[] = {noAbility, rareAbility, epicAbility, legendAbility, mysticAbility};
    for (int i = 0; i < 5; ++i) SetShown(gems[i], i == std::clamp(tier + 1, 0, 4));
    const Config::CosmeticAbilityConfigData* ability = kind ? Tier(*kind, tier) : nullptr;
    GameUtilities::SetText(abilityText, ability ? TierAbilityItemUI::Describe(*ability) : "No Extra Ability");
    abilityText->color = config->SpriteDataAssets().GetCosmeticRarityColor(ability ? result.Rarity : CosmeticRarity::Common);
}

// Works as a toggle for list cells and filled food slots alike: a picked copy is taken out, a new
// one goes into the first free slot. Tapping the kept item returns to the first stage.
void CosmeticUI::SelectFoodCosmetic(const Data::CosmeticData& food) {
    if (!mainData) return;
    if (food.Id == mainData->Id) {
        OpenPopup(true);
        return;
    }
    std::optional<Data::CosmeticData>* slots[] = {&food1Data, &food2Data};
    CosmeticItemUI* slotCells[] = {food1Item, food2Item};
    // Stops the second loop after a removal; otherwise the same tap would put the item straight
    // back. With A and B picked, tapping A empties slot 1, and tapping C then fills slot 1 while B
    // stays in slot 2. With both slots full, a further copy is ignored.
    bool freed = false;
    for (int s = 0; s < 2 && !freed; ++s)
        if (*slots[s] && (*slots[s])->Id == food.Id) {
            if (CosmeticItemUI* cell = ListCellOf(food.Id)) cell->SetPicked(false);
            ShowPlaceholder(slotCells[s]);
            slots[s]->reset();
            freed = true;
        }
    for (int s = 0; s < 2 && !freed; ++s)
        if (!*slots[s]) {
            *slots[s] = food;
            slotCells[s]->SetData(food, false, [this](const Data::CosmeticData& d) { SelectFoodCosmetic(d); }, true, true);
            // Takes off the faint tint that ShowPlaceholder gave the icon.
            slotCells[s]->icon->color = Engine::Color::White();
            if (CosmeticItemUI* cell = ListCellOf(food.Id)) cell->SetPicked(true);
            break;
        }
    // A Mystic item has no grade above it: nothing to merge into.
    combineBtn->SetInteractable(food1Data && food2Data && mainData->Rarity != CosmeticRarity::Mystic);
}

void CosmeticUI::OnCombineConfirm() {
    auto* cm = Manager::CosmeticManager::Instance();
    if (!cm || !mainData || !food1Data || !food2Data) return;
    // The callback runs later, when the player confirms, so it takes copies by value. The member
    // picks may have been cleared by then.
    const Data::CosmeticData main = *mainData, food1 = *food1Data, food2 = *food2Data;
    const Data::CosmeticData result = cm->GetMergeCosmetic(main);
    mergeConfirm->Show(main, food1, food2, result, [this, main, food1, food2, result](int refund) {
        // Manager and inventory are fetched again because the callback runs at a later time than
        // the lines above it.
        auto* manager = Manager::CosmeticManager::Instance();
        Data::PlayerCosmeticData* inv = Inventory();
        if (!manager || !inv) return;
        // A merge turns three items into one, so a collection of 10 shrinks to 8. An unchanged
        // size means that the merge was refused.
        const size_t before = inv->Cosmetics.size();
        manager->MergeCosmetic(main, food1, food2);
        // The result is announced only when the merge really happened.
        if (inv->Cosmetics.size() < before) mergeResult->Show(result, refund);
        // Runs whether or not the merge went through: the picks are cleared and the list is drawn
        // from the inventory as it now stands. The result dialog is not touched by it.
        OpenPopup(true);
    });
}

// Fills the statistics panel and fits its height to the number of rows. Rows from earlier openings
// are used again, and the layout is worked out from the inside outwards: rows, box, bottom part,
// panel.
void CosmeticUI::OpenStatInfo() {
    SetShown(statsInfoObj, true);
    auto* cm = Manager::CosmeticManager::Instance();
    auto* config = Manager::LocalDataManager::Instance();
    if (!cm || !config) return;
    GameUtilities::SetText(totalIncomeText, Bonus(cm->TotalIncom()));
    // The totals list what the worn items really give: an ability without effect is left out.
    const size_t n = static_cast<size_t>(std::count_if(cm->cosmeticAbilities.begin(), cm->cosmeticAbilities.end(), [](const auto& entry) {
        return Manager::CosmeticManager::AbilityTakesEffect(entry.second.ability);
    }));
    // With nothing to list, one line says how to get an ability.
    const float shown = static_cast<float>(std::max<size_t>(n, 1));
    // One gap fewer than there are rows: with rows 70 high and the spacing of 12, three rows need
    // 3 * 70 + 2 * 12 = 234. Counting at least one row leaves room for the line about having no
    // ability.
    abilityBoxMiddle->SetSizeDelta({abilityBoxMiddle->SizeDelta().x, itemSize.y * shown + layout->Spacing() * (shown - 1)});
    SetShown(noAbilityRow, n == 0);
    Engine::GameObject* middle = &abilityBoxMiddle->gameObject();
    const Data::SpriteDataAssets& sprites = config->SpriteDataAssets();
    size_t row = 0;
    for (const auto& [key, ability] : cm->cosmeticAbilities) {
        // Skipped abilities do not advance the row counter, so the visible rows follow each other
        // without holes.
        if (!Manager::CosmeticManager::AbilityTakesEffect(ability.ability)) continue;
        // Row 0 of the box is the "nothing yet" line; ability rows follow it.
        Engine::GameObject* r = middle->Child(row + 1);
        // Rows are created when first needed and added at the end. Since they are filled in order,
        // a new one lands at exactly the child index that was just asked for.
        if (!r) {
            Engine::Image* bg = Img(middle, fmt::format("Row{}", row), "", {0, 0}, itemSize, {0.5f, 0.5f}, true);
            bg->raycastTarget = false;
            Txt(&bg->gameObject(), "AttText", "", 36, {0, 0}, {itemSize.x - 40, itemSize.y - 10}, kCream);
            r = &bg->gameObject();
        }
        // A row used again may have been hidden by an earlier opening with fewer abilities.
        r->SetActive(true);
        // Found by name, so the string has to match the one given when the row was created.
        Engine::Text* text = GameUtilities::GetComponentByName<Engine::Text>(r, "AttText");
        GameUtilities::SetText(text, TierAbilityItemUI::Describe(ability));
        // The row's dark tag is rimmed in the rarity's colour, and its words are written in it.
        text->color = sprites.GetCosmeticRarityColor(ability.rarity);
        r->GetComponent<Engine::Image>()->SetSprite(sprites.GetCosmeticRaritySprite(ability.rarity, 1));
        ++row;
    }
    // After the loop the last used child has index row, so hiding begins one further. If four rows
    // were shown before and two are now, children 3 and 4 are hidden. Child 0 is left alone, as
    // its state was set above.
    for (size_t i = row + 1; i < middle->ChildCount(); ++i) middle->Child(i)->SetActive(false);
    const Engine::Vec2 middlePos = abilityBoxMiddle->AnchoredPosition();
    // With the middle part at -24 and 234 high, the bottom strip moves to -258 and the box becomes
    // 24 + 234 + 24 = 282 high. The order of the following steps matters, as each reads a size set
    // by the one before.
    abilityBoxBottom->SetAnchoredPosition({abilityBoxBottom->AnchoredPosition().x, middlePos.y - abilityBoxMiddle->SizeDelta().y});
    abilityBox->SetSizeDelta({abilityBox->SizeDelta().x,
                              abilityBoxTop->SizeDelta().y + abilityBoxMiddle->SizeDelta().y + abilityBoxBottom->SizeDelta().y});
    popupMiddle->SetSizeDelta({popupMiddle->SizeDelta().x, abilityBox->SizeDelta().y});
    // Continuing that example, the middle section starts at -200 and is 282 high, so the bottom
    // part goes to -482. The panel's height is then 482 plus the bottom's own 170, which makes
    // 652; the minus sign below turns the downward position into a length.
    popupBottom->SetAnchoredPosition({0, popupMiddle->AnchoredPosition().y - popupMiddle->SizeDelta().y});
    // The panel behind grows with its parts.
    if (auto* panel = popupMiddle->gameObject().Parent()->GetComponent<Engine::RectTransform>())
        panel->SetSizeDelta({panel->SizeDelta().x, -popupBottom->AnchoredPosition().y + popupBottom->SizeDelta().y});
}

}  // namespace Quill::Whiskerdom::UI
