/*
 * Presents a finished merge on a full screen that closes with a tap. Create builds the layout once
 * and hides it; Show then fills it from the new item, the sprite tables and the cosmetic's
 * configuration. It only displays: the refund arrives as a ready number, and closing reports
 * nothing back. Since the same widgets serve one merge after another, parts that do not apply to
 * the current item have to be switched off explicitly.
 */
#include "ui/CosmeticMergeResult.h"

#include <fmt/format.h>

#include "audio/GameAudioManager.h"
#include "core/EnumNames.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/SpriteDataAssets.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CosmeticMergeConfirm.h"
#include "ui/TierAbilityItemUI.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CosmeticMergeResult)

using Utils::CosmeticRarity;
using Utils::GameUtilities;
using namespace UILayout;

CosmeticMergeResult* CosmeticMergeResult::Create(Engine::GameObject* parent) {
    Engine::GameObject* screen = &Fill(parent, "CosmeticMergeResult")->gameObject();
    auto* ui = screen->AddComponent<CosmeticMergeResult>();
    screen->AddComponent<Engine::Image>()->color = Hex("#2a1a10d0");
    // The button is on the screen object, so the whole surface takes the tap. The images laid over
    // it are mostly excluded from hit testing for that reason.
    ui->button = screen->AddComponent<Engine::Button>();
    ui->button->transition = Engine::ButtonTransition::None;
    Txt(screen, "Title", "Merged!", 72, {0, 700}, {900, 110}, kCream);
    Img(screen, "Glow", "Sprites/UI/Glow", {0, 330}, {720, 720})->raycastTarget = false;
    ui->imgRarityBox = Img(screen, "ImgRarityBox", "Sprites/UI/RarityBox0", {0, 330}, {420, 420}, {0.5f, 0.5f}, true);
    ui->imgRarityBox->raycastTarget = false;
    Engine::GameObject* box = &ui->imgRarityBox->gameObject();
    ui->imgIcon = Img(box, "ImgIcon", "", {0, 14}, {300, 300});
    ui->imgRarityIcon = Img(box, "ImgRarityIcon", "", {150, 150}, {80, 86});
    ui->imgQuality = Img(box, "ImgQuality", "", {150, -140}, {80, 80});
    // The four stars are centred under the picture at x = -90, -30, 30 and 90.
    for (int i = 0; i < 4; ++i) ui->dots.push_back(&Img(box, fmt::format("Dot{}", i), "Sprites/UI/Star", {-90.0f + 60.0f * i, -150}, {60, 60})->gameObject());
    // Inside the frame's rim, clear of its border.
    ui->txtLevel = Txt(box, "TxtLevel", "Lv.1", 46, {-100, 132}, {160, 60}, kInk, true, 3);
    for (Engine::Image* i : {ui->imgIcon, ui->imgRarityIcon, ui->imgQuality}) i->raycastTarget = false;

    Engine::Image* plate = Img(screen, "NamePlate", "Sprites/UI/Bubble", {0, -20}, {760, 250}, {0.5f, 0.5f}, true);
    plate->raycastTarget = false;
    ui->txtName = Txt(&plate->gameObject(), "TxtName", "", 58, {0, 60}, {700, 80});
    // The rarity in its colour on the dark tag that colour rims, as in the item's panel.
    ui->rarityBand = Img(&plate->gameObject(), "RarityBand", "Sprites/UI/RarityTag0", {0, -4}, {340, 66}, {0.5f, 0.5f}, true);
    ui->rarityBand->raycastTarget = false;
    ui->txtRarity = Txt(&ui->rarityBand->gameObject(), "TxtRarity", "", 42, {0, 2}, {320, 60});
    Txt(&plate->gameObject(), "RevenueLabel", "Income", 40, {-160, -70}, {300, 60}, "#6b3f22", true, 5);
    ui->txtRevenue = Txt(&plate->gameObject(), "TxtRevenue", "", 44, {150, -70}, {300, 60}, kIncomeGreen, true, 3);

    ui->imgNewAbil = Img(screen, "NewAbil", "Sprites/UI/RarityTag2", {0, -250}, {820, 130}, {0.5f, 0.5f}, true);
    ui->imgNewAbil->raycastTarget = false;
    // The banner's object is kept as well as its image, so that hiding it takes the label and the
    // ability text along.
    ui->newAbilObj = &ui->imgNewAbil->gameObject();
    Txt(ui->newAbilObj, "Label", "New ability", 32, {0, 36}, {760, 46}, kCream);
    ui->txtNewAbil = Txt(ui->newAbilObj, "TxtNewAbil", "", 38, {0, -18}, {780, 60}, kCream);

    Txt(screen, "RefundLabel", "Paid back:", 42, {-60, -400}, {400, 64}, kCream, true, 5);
    ui->refundIcon = Img(screen, "RefundIcon", "Sprites/UI/IconDiamond", {180, -400}, {60, 60});
    ui->refundIcon->raycastTarget = false;
    ui->txtRefund = Txt(screen, "TxtRefund", "0", 46, {290, -400}, {180, 64}, kCream, true, 3);
    Txt(screen, "TapHint", "Tap to continue", 44, {0, -760}, {900, 70}, kCream);
    screen->SetActive(false);
    return ui;
}

void CosmeticMergeResult::Start() {
    // One listener is enough for the life of the screen, because it depends on nothing that Show
    // changes.
    GameUtilities::AddListener(button, [this] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonClose);
        Hide();
    });
}

void CosmeticMergeResult::Show(const Data::CosmeticData& item, int resetCost) {
    // The screen is activated before the configuration is looked up, so it opens, and can be
    // tapped away, even when there is none.
    gameObject().SetActive(true);
    auto* config = Manager::LocalDataManager::Instance();
    if (!config) return;
    const Data::SpriteDataAssets& sprites = config->SpriteDataAssets();
    // The same lookup serves three places by its second argument: 2 for the box, 1 for the tag
    // behind text, 0 for the small icon.
    imgRarityBox->SetSprite(sprites.GetCosmeticRaritySprite(item.Rarity, 2));
    // The wording comes straight from EnumName, so a change to the names there shows up on this
    // screen.
    GameUtilities::SetText(txtRarity, std::string(Utils::EnumName(item.Rarity)));
    // The rarity colour reads on the cream plate; Common's own white would not.
    txtRarity->color = sprites.GetCosmeticRarityColor(item.Rarity);
    rarityBand->SetSprite(sprites.GetCosmeticRaritySprite(item.Rarity, 1));
    const std::string& quality = sprites.GetCosmeticQualitySprite(item.QualityLevel);
    imgQuality->SetSprite(quality);
    // With no quality sprite for this level the image is hidden, and the stars below carry the
    // level alone.
    imgQuality->gameObject().SetActive(!quality.empty());
    imgRarityIcon->SetSprite(sprites.GetCosmeticRaritySprite(item.Rarity, 0));
    GameUtilities::SetText(txtRefund, std::to_string(resetCost));
    refundIcon->SetSprite(CosmeticMergeConfirm::CostIcon(item));
    // Star i is lit while i is below the quality level, so level 3 lights the first three and
    // level 0 none.
    for (size_t i = 0; i < dots.size(); ++i) dots[i]->SetActive(static_cast<int32_t>(i) < item.QualityLevel);
    // The banner is switched off first and turned on again only when an ability is found;
    // otherwise the one from an earlier merge would stay visible.
    newAbilObj->SetActive(false);
    if (const Config::CosmeticConfigData* kind = config->GetCosmeticById(item.CosmeticId)) {
        GameUtilities::SetText(txtName, kind->name);
        imgIcon->SetSprite(sprites.GetCosmeticSprite(item.CosmeticId));
        imgIcon->gameObject().SetActive(!imgIcon->sprite.empty());
        // The level is a fixed text here and is not read from the item.
        GameUtilities::SetText(txtLevel, "Lv.1");
        // The order of this array must follow the order of the rarity enum from Rare upwards,
        // because the index below is the distance from Rare.
        const Config::CosmeticAbilityConfigData* tiers[] = {&kind->rare_ability, &kind->epic_ability, &kind->legendary_ability,
                                                            &kind->mystic_ability};
        // Rare gives 0 and so rare_ability; the next rarity gives 1 and so epic_ability. A rarity
        // just below Rare gives -1, which fails the range check, so no ability is shown and the
        // array is not read out of bounds.
        const int tier = static_cast<int>(item.Rarity) - static_cast<int>(CosmeticRarity::Rare);
        if (tier >= 0 && tier < 4) {
            newAbilObj->SetActive(true);
            imgNewAbil->SetSprite(sprites.GetCosmeticRaritySprite(item.Rarity, 1));
            // Describe turns the configured ability into text, and the banner takes its sprite and
            // text colour from the same rarity, so the three change together.
            GameUtilities::SetText(txtNewAbil, TierAbilityItemUI::Describe(*tiers[tier]));
            txtNewAbil->color = sprites.GetCosmeticRarityColor(item.Rarity);
        }
    } else {
        // The cosmetic has no configuration record, so its name is cleared and its picture hidden
        // instead of showing those of the previous item.
        GameUtilities::SetText(txtName, "");
        imgIcon->gameObject().SetActive(false);
    }
    // Income depends on rarity and quality level, not on the cosmetic's kind, so it is looked up
    // even when the kind has no record. Percent supplies the number; the plus and percent signs
    // are added here.
    if (const Config::CosmeticIncomeQuality* q = config->GetCosmeticIncome(item.Rarity, item.QualityLevel))
        GameUtilities::SetText(txtRevenue, "+" + TierAbilityItemUI::Percent(q->base_value) + "%");
}

// The flag is true from Show until Hide, so other code can tell whether the result is still
// waiting for its tap.
bool CosmeticMergeResult::IsOpen() const { return gameObject().ActiveSelf(); }

// Hiding only deactivates the screen; its widgets stay in place for the next Show to fill.
void CosmeticMergeResult::Hide() { gameObject().SetActive(false); }

}  // namespace Quill::Whiskerdom::UI
