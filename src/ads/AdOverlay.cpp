/*
 * Draws the full-screen advert and runs its countdown. Awake builds the look; after that each
 * Update takes real time off the countdown, raises onRewardEarned when it runs out, and calls
 * Refresh to bring the text, bar and buttons in line with the state. Both buttons and the
 * automatic close end in Close, which destroys the object and raises onClosed. The creator sets
 * the public fields after adding the component, so the countdown starts on the first Update and
 * not in Awake.
 */
#include "ads/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "ui/AdjustCanvas.h"
#include "ui/MyRotate.h"
#include "ui/UILayout.h"

namespace Ads {

WK_REGISTER_COMPONENT(AdOverlay)

using namespace Quill::Whiskerdom::UI::UILayout;

namespace {
// Above the interface and the tutorial's overlay: nothing may cover the close control.
constexpr int kCanvasOrder = 5000;
constexpr const char* kCatSkeleton = "Skeletons/Cat";
}  // namespace

void AdOverlay::Awake() { BuildLook(); }

void AdOverlay::BuildLook() {
    Engine::GameObject& root = gameObject();
    root.SetLayer(5);  // the "UI" layer
    // Added only when missing, so a RectTransform the object already has is kept.
    if (!root.GetComponent<Engine::RectTransform>()) root.AddComponent<Engine::RectTransform>();
    root.AddComponent<Engine::Canvas>()->sortingOrder = kCanvasOrder;
    root.AddComponent<Engine::CanvasScaler>();
    root.AddComponent<Quill::Whiskerdom::Utils::AdjustCanvas>();

    Engine::Image* dim = Fill(&root, "Dim")->gameObject().AddComponent<Engine::Image>();
    dim->color = Hex("#1c120cd9");

    Engine::Image* card = Img(&root, "Card", "Sprites/UI/Panel", {0, 0}, {900, 1240}, {0.5f, 0.5f}, true);
    Engine::GameObject* c = &card->gameObject();
    Engine::Image* header = Img(c, "Header", "Sprites/UI/PanelHeader", {0, 505}, {560, 130}, {0.5f, 0.5f}, true);
    Txt(&header->gameObject(), "Title", "Reward video", 58, {0, 4}, {520, 90}, kCream);
    closeBtn = Btn(c, "CloseBtn", "Sprites/UI/IconClose", {360, 505}, {110, 114}, {0.5f, 0.5f}, false);
    closeBtn->onClick.AddListener([this] { Close(); });

    // The "video": a cat at work on a little stage, rays turning behind it.
    Engine::Image* screen = Img(c, "Screen", "Sprites/UI/AdScreen", {0, 135}, {780, 560}, {0.5f, 0.5f}, true);
    Engine::GameObject* s = &screen->gameObject();
    Engine::Image* rays = Img(s, "Rays", "Sprites/UI/Glow", {0, 20}, {480, 480});
    rays->raycastTarget = false;
    rays->gameObject().AddComponent<MyRotate>()->speed = 25;
    Engine::Image* sign = Img(s, "Sign", "Sprites/UI/CounterBg", {-300, 210}, {110, 60}, {0.5f, 0.5f}, true);
    Txt(&sign->gameObject(), "Text", "AD", 34, {0, 0}, {100, 50}, kCream);
    // The cat is optional twice over: content without the skeleton skips it silently, and a
    // skeleton that throws while being set up is logged and its object hidden.
    if (world().GetResources().Exists(kCatSkeleton)) {
        Engine::RectTransform* cat = Rect(s, "Cat", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -235}, {300, 300}, {0.5f, 0.0f});
        try {
            auto* sk = cat->gameObject().AddComponent<Engine::SkeletonGraphic>();
            sk->skeleton = kCatSkeleton;
            sk->Initialize();
            sk->SetSkin("Maker_cat");
            if (auto* skeleton = sk->GetSkeleton()) skeleton->SetSlotsToSetupPose();
            sk->SetAnimation("Cook_Front", true);
            sk->unitSize = 240;
        } catch (const std::exception& e) {
            // An advert without its cat still counts down and pays out.
            world().GetLog().Error(std::string("Advert: ") + e.what());
            cat->gameObject().SetActive(false);
        }
    }
    Txt(c, "Caption", "Purrfect Potions: brewed by cats!", 40, {0, -205}, {760, 60}, "#6b3f22", true);

    Engine::Image* bar = Img(c, "Progress", "Sprites/UI/ProgressBg", {0, -400}, {700, 56}, {0.5f, 0.5f}, true);
    countdownFill = Img(&bar->gameObject(), "Fill", "Sprites/UI/ProgressFill", {0, 0}, {684, 42});
    countdownFill->preserveAspect = false;
    countdownFill->type = Engine::ImageType::Filled;
    countdownFill->fillMethod = Engine::FillMethod::Horizontal;
    countdownFill->fillAmount = 0;
    countdownFill->raycastTarget = false;
    countdownText = Txt(c, "Countdown", "", 52, {0, -320}, {760, 80});

    // The hint and the Continue button lie on almost the same spot of the card, so only one of
    // them may be visible; Refresh switches between them on rewarded_.
    hintText = Txt(c, "Hint", "Watch to the end for your reward", 34, {0, -500}, {760, 60}, "#8a6a4f", false);
    continueBtn = Btn(c, "ContinueBtn", "Sprites/UI/ButtonGreen", {0, -510}, {420, 130});
    Txt(&continueBtn->gameObject(), "Text", "Continue", 56, {0, 6}, {380, 90}, kCream);
    continueBtn->onClick.AddListener([this] { Close(); });
    continueBtn->gameObject().SetActive(false);
    Refresh();
}

void AdOverlay::Update() {
    if (closed_) return;
    // remaining_ starts at -1, meaning not begun. The length is taken here because Show writes
    // countdownSeconds after AddComponent; a copy made in Awake could hold the default instead.
    if (remaining_ < 0) remaining_ = countdownSeconds;
    if (!rewarded_) {
        // Adverts run on real time: pausing the game's clock must not stall them.
        remaining_ -= world().GetTime().UnscaledDeltaTime();
        if (remaining_ <= 0) {
            // Set before the callback, so code called from it already sees RewardEarned() as true,
            // and later frames skip this block: the reward is raised once. Closing comes after it,
            // so listeners get the reward before the close event.
            rewarded_ = true;
            if (onRewardEarned) onRewardEarned();
            if (autoCloseAfterReward) {
                Close();
                return;
            }
        }
    }
    Refresh();
}

void AdOverlay::Refresh() {
    if (countdownText) countdownText->SetText(CountdownText());
    if (countdownFill) {
        const float total = countdownSeconds > 0 ? countdownSeconds : 1;
        // The bar fills as time runs out: with 5 seconds in all and 2 left it stands at 1 - 2/5 =
        // 0.6. Before the first Update the full length stands in for the negative remaining_,
        // which gives 0. A length of zero is divided by 1 instead.
        countdownFill->SetFillAmount(rewarded_ ? 1.0f : 1.0f - (remaining_ < 0 ? countdownSeconds : remaining_) / total);
    }
    if (continueBtn) continueBtn->gameObject().SetActive(rewarded_);
    if (hintText) hintText->gameObject().SetActive(!rewarded_);
}

// May be called again, for instance by a second tap: closed_ lets only the first call through. The
// callback is moved to a local and run last, after the object has been handed to Destroy, so it no
// longer depends on the member.
void AdOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    auto closed = std::move(onClosed);
    world().Destroy(&gameObject());
    if (closed) closed();
}

std::string AdOverlay::CountdownText() const {
    if (rewarded_) return "Reward earned";
    float left = remaining_ < 0 ? countdownSeconds : remaining_;
    // Rounded up, so 2.1 seconds left reads 3 and 0.2 still reads 1.
    return fmt::format("Reward in {}", static_cast<int>(std::ceil(left)));
}

}  // namespace Ads
