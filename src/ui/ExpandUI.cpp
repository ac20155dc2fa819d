/*
 * Builds and runs the popup that offers the move to the next shop. Create lays out the widgets
 * once and leaves them hidden, Start attaches the button actions, and Show fills in the content
 * from the current stage each time it opens. Show tries to load the following stage's
 * configuration, and whether that yields anything decides between the "next shop" and "start
 * afresh" wording. The move itself is handed to StageManager, after which the popup hides.
 */
#include "ui/ExpandUI.h"

#include <fmt/format.h>

#include "audio/GameAudioManager.h"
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
#include "ui/UIManager.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(ExpandUI)

using Utils::GameUtilities;
using namespace UILayout;

// Builds the whole tree in code and stores the widgets that Show or Start need later. Pictures and
// texts created with an empty string are placeholders for Show to fill. Static parts, such as the
// arrow and the "Reward" label, are not kept.
ExpandUI* ExpandUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "ExpandUI")->gameObject();
    auto* ui = screen->AddComponent<ExpandUI>();
    Engine::Image* dim = Fill(screen, "CloseBg")->gameObject().AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10a0");
    ui->closeBg = dim->gameObject().AddComponent<Engine::Button>();
    // The backdrop is a button just to catch clicks for closing, so it should not change its look
    // when pressed.
    ui->closeBg->transition = Engine::ButtonTransition::None;
    Engine::Image* panel = Img(screen, "Panel", "Sprites/UI/Panel", {0, 0}, {960, 1160}, {0.5f, 0.5f}, true);
    Engine::GameObject* p = &panel->gameObject();
    Engine::Image* header = Img(p, "Header", "Sprites/UI/PanelHeader", {0, 480}, {600, 130}, {0.5f, 0.5f}, true);
    ui->titleText = Txt(&header->gameObject(), "Title", "Next Shop", 60, {0, 4}, {560, 90}, kCream);
    ui->closeBtn = Btn(p, "CloseBtn", "Sprites/UI/IconClose", {395, 480}, {110, 114}, {0.5f, 0.5f}, false);

    // The current shop sits at x -250 and the next one at 250, with the arrow at 0 between them,
    // so the row reads from left to right.
    ui->currentImg = Img(p, "CurrentImg", "", {-250, 250}, {300, 280});
    ui->currentNameText = Txt(p, "CurrentNameText", "", 44, {-250, 75}, {400, 70});
    Img(p, "Arrow", "Sprites/UI/ArrowNext", {0, 250}, {130, 108});
    ui->nextImg = Img(p, "NextImg", "", {250, 250}, {300, 280});
    ui->nextNameText = Txt(p, "NextNameText", "", 44, {250, 75}, {400, 70});

    Engine::Image* reward = Img(p, "Reward", "Sprites/UI/BarSlot", {0, -70}, {560, 170}, {0.5f, 0.5f}, true);
    Txt(&reward->gameObject(), "Label", "Reward", 38, {-150, 0}, {200, 60}, "#6b3f22");
    ui->rewardIcon = Img(&reward->gameObject(), "RewardIcon", "", {40, 0}, {100, 100});
    ui->rewardCountText = Txt(&reward->gameObject(), "RewardCountText", "", 54, {170, 0}, {160, 70});

    Engine::Image* require = Img(p, "Require", "Sprites/UI/CounterBg", {0, -240}, {820, 100}, {0.5f, 0.5f}, true);
    ui->requireText = Txt(&require->gameObject(), "RequireText", "", 38, {0, 0}, {780, 80}, "#ffe9b8");

    ui->expandBtn = Btn(p, "ExpandBtn", "Sprites/UI/ButtonGreen", {110, -420}, {440, 150});
    // The grey disabledSprite set below depends on this mode. It is what the player sees when Show
    // turns the button off.
    ui->expandBtn->transition = Engine::ButtonTransition::SpriteSwap;
    ui->expandBtn->disabledSprite = "Sprites/UI/ButtonGrey";
    ui->expandText = Txt(&ui->expandBtn->gameObject(), "Text", "Move on!", 58, {0, 6}, {400, 90}, kCream);
    ui->worldMapBtn = Btn(p, "WorldMapBtn", "Sprites/UI/ButtonBlue", {-250, -420}, {200, 150});
    Img(&ui->worldMapBtn->gameObject(), "Icon", "Sprites/UI/IconMap", {0, 6}, {100, 100});
    screen->SetActive(false);
    return ui;
}

// Attaches the actions to widgets that Create has already stored, so it relies on those pointers
// being set.
void ExpandUI::Start() {
    GameUtilities::AddListener(expandBtn, [this] {
        // The tutorial's block is lifted before the stage changes. A missing tutorial or stage
        // manager skips its own step, and the popup still hides.
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        if (auto* stages = Manager::StageManager::Instance()) stages->NextStage();
        Hide();
    });
    // One action serves both the backdrop and the close button, so the two ways out stay
    // identical.
    auto close = [this] { Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose); Hide(); };
    GameUtilities::AddListener(closeBg, close);
    GameUtilities::AddListener(closeBtn, close);
    // Unlike the other handlers, this one does not call Hide, so it leaves the popup active itself
    // when the map opens.
    GameUtilities::AddListener(worldMapBtn, [] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        if (auto* ui = Manager::UIManager::Instance()) ui->OpenWorldMap();
    });
}

// The object is activated and the tutorial triggered before any data is looked up, so both happen
// even if the stage turns out to be missing.
void ExpandUI::Show() {
    gameObject().SetActive(true);
    // Every showing at the step, not only the first: a player who peeked at
    // this screen early must still be led through it.
    if (Manager::TutorialManager::SavedStep() == 1011)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
    auto* stages = Manager::StageManager::Instance();
    Controller::StageController* stage = stages ? stages->CurrentStage : nullptr;
    auto* config = Manager::LocalDataManager::Instance();
    // Without a stage, its configuration or the data manager there is nothing to fill in. The
    // popup stays open with whatever its widgets held before.
    if (!stage || !stage->stageConfig || !config) return;
    const Config::StageConfigData& c = *stage->stageConfig;
    const auto& sprites = config->SpriteDataAssets();
    currentImg->sprite = sprites.GetStageIconById(c.id, false);
    GameUtilities::SetText(currentNameText, c.name);
    rewardIcon->sprite = sprites.GetRewardSprite(c.expandReward.type);
    GameUtilities::SetText(rewardCountText, fmt::format("x{}", c.expandReward.value));
    // Moving on from the last shop it reaches opens this one afresh: the
    // screen says so rather than naming a shop the move never opens.
    const bool last = c.id >= Manager::StageManager::kLastStageByMovingOn;
    // Stays null both when this is the last shop and when loading throws, so a single test further
    // down covers the two cases.
    std::unique_ptr<Config::StageConfigData> next;
    if (!last) try {
            next = config->LoadStageConfig(c.id + 1);
        } catch (const std::exception& e) {
            world().GetLog().Error(std::string("Expand screen: ") + e.what());
        }
    // Picks the wording and the second picture together. It also guards next, which is
    // dereferenced below just when this is false.
    const bool afresh = !next;
    nextImg->sprite = sprites.GetStageIconById(afresh ? c.id : next->id, false);
    GameUtilities::SetText(nextNameText, afresh ? fmt::format("{}, afresh", c.name) : next->name);
    GameUtilities::SetText(titleText, afresh ? "Start Afresh" : "Next Shop");
    GameUtilities::SetText(expandText, afresh ? "Start again" : "Move on!");
    // completeLevel is a total over all products, so the text shows each product's share: 100 over
    // 4 products reads as level 25. The empty check prevents a division by zero, and the cast
    // keeps the division signed.
    const int perProduct = c.products.empty() ? 0 : c.completeLevel / static_cast<int32_t>(c.products.size());
    GameUtilities::SetText(requireText, afresh ? fmt::format("Level <color=white>{}</color> on all worktops, then this shop starts over from 2 gold", perProduct)
                                               : fmt::format("Reach <color=white>Level {}</color> on all worktops", perProduct));
    // Compares the sum over all products with completeLevel, not the per-product figure in the
    // text. With 4 products and a completeLevel of 100, levels 25, 25, 25 and 24 give 99 and the
    // button stays off.
    expandBtn->SetInteractable(stage->TotalProductLevel() == c.completeLevel);
}

}  // namespace Quill::Whiskerdom::UI
