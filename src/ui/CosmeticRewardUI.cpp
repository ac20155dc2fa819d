/*
 * Builds and plays the full-screen reveal of a won cosmetic. Create lays out the hidden screen,
 * Start hooks up the tap, and Show fills in the prize and then starts two things side by side: a
 * delayed scale tween on the card and the chest's "open" animation. The button's interactable flag
 * is the gate they share: Show turns it off, the end of the chest animation turns it on, and Close
 * refuses to act while it is off.
 */
#include "ui/CosmeticRewardUI.h"

#include "audio/GameAudioManager.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/SpriteDataAssets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/CosmeticItemUI.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CosmeticRewardUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {
// The lid is off this long after the chest starts to open: the prize rises then.
constexpr float kLidOff = 0.85f;
constexpr float kRise = 0.45f;
}  // namespace

CosmeticRewardUI* CosmeticRewardUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "CosmeticRewardUI")->gameObject();
    auto* ui = screen->AddComponent<CosmeticRewardUI>();
    Engine::Image* dim = screen->AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10d0");
    // The whole screen is the button: a tap anywhere takes the prize.
    ui->button = screen->AddComponent<Engine::Button>();
    ui->button->transition = Engine::ButtonTransition::None;

    // The last pair puts the pivot at the bottom centre, so -620 is where the chest's base stands
    // and a change of height grows it upwards.
    Engine::RectTransform* chest = Rect(screen, "Chest", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -620}, {520, 420}, {0.5f, 0.0f});
    ui->skeleton = chest->gameObject().AddComponent<Engine::SkeletonGraphic>();
    ui->skeleton->skeleton = "Skeletons/Chest";
    ui->skeleton->unitSize = 220;
    ui->skeleton->loop = false;

    // Everything parented to the card takes on its scale, so the single tween in PlayClip brings
    // up title, glow, box and plate together. The tap hint hangs on the screen instead, because it
    // follows the button and not the card.
    Engine::GameObject* card = &Rect(screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {760, 860})->gameObject();
    ui->anim = card;
    // On the card, so it shows with the prize once the lid is off, not over a closed chest.
    Txt(card, "Title", "You found", 64, {0, 520}, {900, 100}, kCream, true);
    Img(card, "Glow", "Sprites/UI/Glow", {0, 90}, {760, 760})->raycastTarget = false;
    ui->rarityBoxImg = Img(card, "RarityBox", "Sprites/UI/RarityBox0", {0, 90}, {460, 460}, {0.5f, 0.5f}, true);
    ui->rarityBoxImg->raycastTarget = false;
    ui->cosmeticUI = CosmeticItemUI::Create(&ui->rarityBoxImg->gameObject(), "CosmeticItem", {0, 0}, 380);
    // The prize is a picture here, not a cell to pick: a tap on it takes it
    // like a tap anywhere else on the screen.
    for (Engine::Image* part : ui->cosmeticUI->gameObject().GetComponentsInChildren<Engine::Image>(true)) part->raycastTarget = false;
    Engine::Image* plate = Img(card, "NamePlate", "Sprites/UI/Bubble", {0, -275}, {700, 210}, {0.5f, 0.5f}, true);
    plate->raycastTarget = false;
    ui->nameText = Txt(&plate->gameObject(), "NameText", "", 60, {0, 34}, {650, 80}, kInk, true);
    // The rarity on a band of its colour, so even Common's grey reads on the plate.
    ui->rarityBand = Img(&plate->gameObject(), "RarityBand", "Sprites/UI/RarityTag0", {0, -42}, {360, 72}, {0.5f, 0.5f}, true);
    ui->rarityBand->raycastTarget = false;
    ui->rarityText = Txt(&ui->rarityBand->gameObject(), "RarityText", "", 46, {0, 2}, {340, 64}, kCream, true);
    ui->tapHint = &Txt(screen, "TapHint", "Tap to continue", 44, {0, -760}, {900, 70}, kCream, true)->gameObject();
    screen->SetActive(false);
    return ui;
}

void CosmeticRewardUI::Start() {
    GameUtilities::AddListener(button, [this] { Close(); });
}

bool CosmeticRewardUI::IsOpen() const { return gameObject().ActiveSelf(); }

bool CosmeticRewardUI::Close() {
    // The flag is tested here as well, so a direct call is held back just like a tap. True means
    // that this very call closed the screen.
    if (!IsOpen() || !button || !button->Interactable()) return false;
    if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->HideBlockUI(true);
    if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
    gameObject().SetActive(false);
    return true;
}

void CosmeticRewardUI::RewindClip() {
    if (!anim) return;
    // A tween left from an earlier Show would go on writing the scale, so it has to be stopped
    // before the card is set to zero.
    Engine::Tweens::Of(world()).Kill(&anim->transform());
    anim->transform().SetLocalScale({0, 0, 1});
}

void CosmeticRewardUI::PlayClip() {
    if (!anim) return;
    // OutBack carries the card a little past full size before it settles at 1. Unscaled time keeps
    // the reveal running when the game's time scale is changed.
    Engine::Tweens::Of(world()).Scale(anim->transform(), 1.0f, kRise).SetDelay(kLidOff).SetEase(Engine::Ease::OutBack).SetUnscaled();
}

void CosmeticRewardUI::Show(const Data::CosmeticData& item, int fromType) {
    // Rewinding comes before activation, so the card is already at zero size when the screen
    // appears.
    RewindClip();
    gameObject().SetActive(true);
    if (button) button->SetInteractable(false);
    if (tapHint) tapHint->SetActive(false);
    auto* config = Manager::LocalDataManager::Instance();
    // The number picks the kind of picture for a rarity: 2 is the box behind the item, 1 further
    // down is the band under the rarity name.
    if (config && rarityBoxImg) rarityBoxImg->SetSprite(config->SpriteDataAssets().GetCosmeticRaritySprite(item.Rarity, 2));
    GameUtilities::SetText(rarityText, std::string(Utils::EnumName(item.Rarity)));
    if (config && rarityBand) rarityBand->SetSprite(config->SpriteDataAssets().GetCosmeticRaritySprite(item.Rarity, 1));
    if (cosmeticUI) cosmeticUI->SetData(item, false, nullptr, false, true);
    const Config::CosmeticConfigData* kind = config ? config->GetCosmeticById(item.CosmeticId) : nullptr;
    GameUtilities::SetText(nameText, kind ? kind->name : std::string());
    PlayClip();
    if (!skeleton) return;
    // Values other than 1 and 2 fall through to the gold skin.
    skeleton->SetSkin(fromType == 1 ? "wood" : fromType == 2 ? "silver" : "gold");
    // Changing the skin alone can leave slots with attachments from the previous one or from the
    // end of the last animation, so they are put back to their setup pose first.
    if (auto* sk = skeleton->GetSkeleton()) sk->SetSlotsToSetupPose();
    // The animation may finish after this component is gone. The weak handle lets the callback
    // notice that before it touches a member.
    Engine::Weak<Engine::Component> self(this);
    auto entry = skeleton->SetAnimation("open", false);
    auto opened = [this, self] {
        if (!self) return;
        skeleton->SetAnimation("idle", true);
        if (button) button->SetInteractable(true);
        if (tapHint) tapHint->SetActive(true);
        auto* gm = Manager::GameManager::Instance();
        if (gm && gm->GameData().TutorialStep == 1017)
            if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0);
    };
    if (entry) entry->onComplete = [opened](Engine::TrackEntry&) { opened(); };
    else opened();  // no chest to wait for: the prize can be taken at once
}

}  // namespace Quill::Whiskerdom::UI
