#include "ui/OfflineEarningUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "audio/GameAudioManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "progression/MerchandiseManager.h"
#include "ui/UILayout.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(OfflineEarningUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {

constexpr const char* kBrown = "#6b3f22";
constexpr int kLeft = 3, kRight = 5;  // middle left, middle right

// A factor as the player reads it: "x1.15", never "x1.1500001".
std::string Factor(float f) { return "x" + GameUtilities::FormatNumber(static_cast<double>(f), 15, 2); }

// The cap in whole seconds: the time factor's share of three hours, kept
// inside the integer range whatever a save's merchandise says.
std::int32_t LimitOf(float timeFactor) {
    const float limit = timeFactor * static_cast<float>(Utils::Constants::OFFLINE_TIME);
    if (!(limit > 0)) return 0;
    if (limit >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(limit);
}

float Merchandise(Utils::MerchandiseType type) {
    auto* merchandise = Manager::MerchandiseManager::Instance();
    return merchandise ? merchandise->GetMerchandiseAtt(type) : 1.0f;
}

}  // namespace

OfflineEarningUI* OfflineEarningUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "OfflineEarningUI")->gameObject();
    auto* ui = screen->AddComponent<OfflineEarningUI>();
    Engine::Image* dim = Fill(screen, "CloseBg")->gameObject().AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10a0");
    ui->closeBg = dim->gameObject().AddComponent<Engine::Button>();
    ui->closeBg->transition = Engine::ButtonTransition::None;
    Engine::Image* panel = Img(screen, "Panel", "Sprites/UI/Panel", {0, 0}, {940, 1180}, {0.5f, 0.5f}, true);
    Engine::GameObject* p = &panel->gameObject();
    Engine::Image* header = Img(p, "Header", "Sprites/UI/PanelHeader", {0, 520}, {760, 130}, {0.5f, 0.5f}, true);
    Txt(&header->gameObject(), "Title", "While you were away", 58, {0, 4}, {720, 90}, kCream);

    // The cat kept the shop open, beside what it took in.
    Engine::Image* shadow = Img(p, "Shadow", "Sprites/UI/CounterBg", {-150, 170}, {240, 50}, {0.5f, 0.5f}, true);
    shadow->color = {1, 1, 1, 0.3f};
    Engine::RectTransform* cat = Rect(p, "Cat", {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 170}, {300, 300}, {0.5f, 0.0f});
    ui->cat_ = cat->gameObject().AddComponent<Engine::SkeletonGraphic>();
    ui->cat_->skeleton = "Skeletons/Cat";
    ui->cat_->unitSize = 200;
    Img(p, "Coin1", "Sprites/UI/IconGold", {90, 215}, {110, 115});
    Img(p, "Coin2", "Sprites/UI/IconGold", {190, 240}, {110, 115});
    Img(p, "Coin3", "Sprites/UI/IconGold", {140, 310}, {110, 115});

    // Time away against the limit, the time bonus that raised the limit.
    Img(p, "ClockIcon", "Sprites/UI/IconClock", {-330, 70}, {84, 84});
    Txt(p, "TimeLabel", "Time away", 40, {-130, 70}, {300, 60}, kBrown, true, kLeft);
    ui->timeText = Txt(p, "TimeText", "", 52, {200, 70}, {360, 70}, kInk, true, kRight);
    Engine::Image* bar = Img(p, "TimeBar", "Sprites/UI/ProgressBg", {0, -10}, {760, 60}, {0.5f, 0.5f}, true);
    ui->progressTime = Img(&bar->gameObject(), "Fill", "Sprites/UI/ProgressFill", {}, {});
    auto* fillRect = ui->progressTime->GetComponent<Engine::RectTransform>();
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({-16, -14});
    fillRect->SetAnchoredPosition({0, 0});
    ui->progressTime->preserveAspect = false;
    ui->progressTime->type = Engine::ImageType::Filled;
    ui->progressTime->fillMethod = Engine::FillMethod::Horizontal;
    ui->progressTime->fillAmount = 0;
    Txt(p, "TimeBonusLabel", "Time bonus", 36, {-250, -80}, {260, 56}, kBrown, false, kLeft);
    ui->offlineTimeIncreaseText = Txt(p, "OfflineTimeIncreaseText", "", 38, {-110, -80}, {120, 56}, kInk, true, kLeft);
    Txt(p, "LimitLabel", "Up to", 36, {70, -80}, {160, 56}, kBrown, false, kRight);
    ui->limitTextTime = Txt(p, "LimitTextTime", "", 38, {270, -80}, {220, 56}, kInk, true, kRight);

    // The amount, with the gold bonus that went into it.
    Engine::Image* amount = Img(p, "Amount", "Sprites/UI/BarSlot", {0, -225}, {700, 170}, {0.5f, 0.5f}, true);
    Engine::GameObject* a = &amount->gameObject();
    Img(a, "GoldIcon", "Sprites/UI/IconGold", {-250, 4}, {110, 115});
    ui->revenueText = Txt(a, "RevenueText", "", 70, {-10, 4}, {340, 100});
    TextFitter::On(ui->revenueText);
    Txt(a, "GoldBonusLabel", "Gold bonus", 32, {245, 30}, {180, 44}, kBrown, false);
    ui->offlineGoldIncreaseText = Txt(a, "OfflineGoldIncreaseText", "", 40, {245, -16}, {170, 56}, kInk);

    ui->exitBtn = Btn(p, "ExitBtn", "Sprites/UI/ButtonGreen", {-200, -440}, {380, 150});
    Txt(&ui->exitBtn->gameObject(), "Text", "Collect", 58, {0, 6}, {340, 90}, kCream);
    // The doubled collection asks for nothing more, so no advert mark on it.
    ui->x2RevenueBtn = Btn(p, "X2RevenueBtn", "Sprites/UI/ButtonOrange", {200, -440}, {380, 150});
    Txt(&ui->x2RevenueBtn->gameObject(), "Text", "Collect x2", 52, {0, 6}, {340, 90}, kCream);
    screen->SetActive(false);
    return ui;
}

void OfflineEarningUI::Start() {
    auto once = [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        GetOfflineRevenue(false);
    };
    GameUtilities::AddListener(exitBtn, once);
    GameUtilities::AddListener(closeBg, once);
    GameUtilities::AddListener(x2RevenueBtn, [this] {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen);
        GetOfflineRevenue(true);
    });
}

bool OfflineEarningUI::IsOpen() const { return gameObject().ActiveSelf(); }

void OfflineEarningUI::Show() {
    const bool wasOpen = IsOpen();
    gameObject().SetActive(true);
    PlayCat();
    Manager::GameManager* gm = Manager::GameManager::Instance();
    if (!gm) return;
    Data::GameData& save = gm->GameData();
    const float g = Merchandise(Utils::MerchandiseType::IncreaseGoldOffline);
    const float t = Merchandise(Utils::MerchandiseType::IncreaseOfflineTime);
    GameUtilities::SetText(offlineGoldIncreaseText, Factor(g));
    GameUtilities::SetText(offlineTimeIncreaseText, Factor(t));

    limit_ = LimitOf(t);
    GameUtilities::SetText(limitTextTime, GameUtilities::LeftTimeToString(limit_));
    const std::int64_t now = world().GetClock().UnixNow();
    // A clock set back since then counts nothing; one set far ahead, no more than the limit.
    const std::int64_t away = std::max<std::int64_t>(0, now - save.LastTime);
    counted_ = static_cast<std::int32_t>(std::min<std::int64_t>(limit_, away + (wasOpen ? counted_ : 0)));
    GameUtilities::SetText(timeText, GameUtilities::LeftTimeToString(counted_));
    if (progressTime) progressTime->SetFillAmount(limit_ > 0 ? static_cast<float>(counted_) / static_cast<float>(limit_) : 0.0f);

    double perMinute = 0;
    for (const Data::ProductData& product : save.CurrentStage.CurrentProducts) perMinute += product.ProductCost;
    // The offline-gold merchandise is bought to raise this amount, so it does.
    offlineRevenue = std::nearbyint(perMinute / 60.0 * counted_ * static_cast<double>(g));
    GameUtilities::SetText(revenueText, GameUtilities::ConvertGold(offlineRevenue));
    // What is counted is on the screen now; a second absence counts from here.
    save.LastTime = now;
}

void OfflineEarningUI::PlayCat() {
    if (!cat_ || !cat_->gameObject().ActiveSelf()) return;
    try {
        cat_->SetSkin("Seller_cat");
        if (auto* sk = cat_->GetSkeleton()) sk->SetSlotsToSetupPose();
        cat_->SetAnimation("Idle", true);
    } catch (const std::exception& e) {
        // A broken cat must not keep the player from the gold.
        world().GetLog().Error(std::string("Offline earnings: ") + e.what());
        cat_->gameObject().SetActive(false);
    }
}

void OfflineEarningUI::GetOfflineRevenue(bool isDouble) {
    // Closed means paid: a second tap, the back key or a late advert reward finds nothing.
    if (!IsOpen()) return;
    if (isDouble) offlineRevenue *= 2;
    gameObject().SetActive(false);
    counted_ = 0;
    if (Manager::GameManager* gm = Manager::GameManager::Instance()) {
        gm->AddPlayerCurrency(Utils::CurrencyType::Gold, offlineRevenue);
        gm->SaveGameData();
    }
}

}  // namespace Quill::Whiskerdom::UI
