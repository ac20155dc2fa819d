#include "ui/UIManager.h"

#include <algorithm>
#include <climits>

#include "ads/AdOverlay.h"
#include "ads/SimulatedAdNetwork.h"
#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "progression/MerchandiseManager.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"
#include "ui/AdjustCanvas.h"
#include "ui/BussinessUI.h"
#include "ui/CheatUI.h"
#include "ui/CommonUI.h"
#include "ui/DeveloperMode.h"
#include "ui/ExpandUI.h"
#include "ui/MerchandiseUI.h"
#include "ui/OfflineEarningUI.h"
#include "ui/PopCurrency.h"
#include "ui/SaleEffect.h"
#include "ui/ProductUIManager.h"
#include "ui/SettingUI.h"
#include "ui/StageUpgradeUI.h"
#include "ui/StoreUI.h"
#include "ui/CosmeticRewardUI.h"
#include "ui/CosmeticUI.h"
#include "ui/UILayout.h"
#include "ui/WorldMapUI.h"
#include "ui/TextFitter.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(UIManager)
WK_REGISTER_UI_ACTION(UIManager, GetInstantGold)

using namespace UI::UILayout;
using Utils::GameUtilities;

namespace {

GameManager* Game() { return GameManager::Instance(); }

void PopupSound() {
    if (auto* audio = GameAudioManager::Instance()) audio->PlayPopupSound();
}

// HUD buttons that lead somewhere complete a tutorial step pointing at them.
void TutorialClose() {
    if (auto* tutorial = TutorialManager::Instance()) tutorial->HideBlockUI(true);
}

void Show(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void Show(Engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// A looping nudge that makes a hint arrow hard to miss.
// Bobs about its anchored place rather than its local position, which the
// layout changes with the canvas size: an arrow keeps to its corner.
void Bob(Engine::GameObject* arrow, float dy, float dx = 0) {
    auto* rect = arrow->GetComponent<Engine::RectTransform>();
    const Engine::Vec2 p = rect->AnchoredPosition();
    Engine::Tweens::Of(arrow->world())
        .Vector2(
            rect, [rect] { return rect->AnchoredPosition(); }, [rect](Engine::Vec2 v) { rect->SetAnchoredPosition(v); },
            {p.x + dx, p.y + dy}, 0.45f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, true)
        .SetUnscaled();
}

}  // namespace

UIManager::UIManager()
    : characSkinNames{"Main_cat", "Maker_cat", "Customer_1", "Customer_2", "Customer_3", "Partime_cat", "Seller_cat"},
      characterAnims{"Walk2_Carry_Side", "Cook_Front", "Cook", "Idle", "Walk2_Side", "Walk2_Front"} {}

void UIManager::Awake() { BuildLayout(); }

void UIManager::BuildLayout() {
    Engine::GameObject& root = gameObject();
    if (!root.GetComponent<Engine::RectTransform>()) root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.GetComponent<Engine::Canvas>();
    if (!canvas) canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = 10;
    if (!root.GetComponent<Engine::CanvasScaler>()) root.AddComponent<Engine::CanvasScaler>();
    if (!root.GetComponent<Utils::AdjustCanvas>()) root.AddComponent<Utils::AdjustCanvas>();
    BuildHud(&root);
    stageUpgradeUI = UI::StageUpgradeUI::Create(&root);
    merchandiseUI = UI::MerchandiseUI::Create(&root);
    expandUI = UI::ExpandUI::Create(&root);
    worldMapUI = UI::WorldMapUI::Create(&root);
    // Above the world map it is opened from.
    bussinessUI = UI::BussinessUI::Create(&root);
    cosmeticUI = UI::CosmeticUI::Create(&root);
    storeUI = UI::StoreUI::Create(&root);
    // Over the store whose chest it opens.
    cosmeticRewardUI = UI::CosmeticRewardUI::Create(&root);
    settingUI = UI::SettingUI::Create(&root);
    cheatUI = ::CheatUI::Create(&root);
    // It may come back over a popup or a tutorial step left open; collecting it leads back to them.
    offlineCanvas = OwnCanvas("OfflineEarningCanvas", 1200);
    offlineUI = UI::OfflineEarningUI::Create(offlineCanvas);
    BuildLoading();
    BuildNotice(&root);
}

void UIManager::BuildNotice(Engine::GameObject* canvas) {
    // A note under the HUD's two rows that the shop can be played around.
    Engine::Image* card = Img(canvas, "Notice", "Sprites/UI/Bubble", {0, -400}, {940, 170}, {0.5f, 1}, true);
    card->raycastTarget = false;
    noticeText = Txt(&card->gameObject(), "Text", "", 38, {0, 0}, {860, 130}, kInk, true);
    noticeText->raycastTarget = false;
    card->gameObject().SetActive(false);
}

void UIManager::ShowNotice(const std::string& text) {
    if (!noticeText) return;
    noticeText->SetText(text);
    noticeText->gameObject().Parent()->SetActive(!text.empty());
}

void UIManager::OnDestroy() {
    SingletonMonoDontDestroy<UIManager>::OnDestroy();
    for (Engine::GameObject* own : {loadingUI, offlineCanvas})
        if (own && !world().ShuttingDown()) world().Destroy(own);
    loadingUI = nullptr;
    offlineCanvas = nullptr;
}

Engine::Vec2 UIManager::HudBands(Engine::Vec2 screen) const {
    // In reference units: the two rows down to the settings button's foot,
    // and the feature bar up to its top, each with a little air.
    constexpr float kTop = 320, kBottom = 330;
    Engine::CanvasScaler scaler;
    if (const auto* own = GetComponent<Engine::CanvasScaler>()) scaler.SetReferenceResolution(own->ReferenceResolution());
    // The match the canvas takes for this screen, even before it has taken it.
    scaler.SetMatchWidthOrHeight(Utils::AdjustCanvas::MatchFor(screen));
    const float scale = scaler.ScaleFor(screen);
    return {kTop * scale, kBottom * scale};
}

void UIManager::BuildHud(Engine::GameObject* canvas) {
    mainUI = &Fill(canvas, "MainUI")->gameObject();
    Engine::GameObject* hud = mainUI;

    // The HUD keeps to a band of two rows at the top (the room starts below
    // it on every portrait screen) and the feature bar at the bottom.
    // Row one: gold, stage progress, next stage. Row two: diamonds, the
    // instant gold offer, store and settings.
    commonUI = hud->AddComponent<UI::CommonUI>();
    auto counter = [&](const char* name, const char* icon, float y, Engine::Text*& text, Engine::Image*& iconImg) {
        Engine::Image* bg = Img(hud, name, "Sprites/UI/CounterBg", {230, y}, {360, 100}, {0, 1}, true);
        iconImg = Img(&bg->gameObject(), "Icon", icon, {-150, 0}, {110, 110});
        text = Txt(&bg->gameObject(), "Text", "0", 56, {40, 0}, {250, 80}, kCream);
        return &bg->gameObject();
    };
    Engine::Image* goldIcon = nullptr;
    Engine::Image* diamondIcon = nullptr;
    counter("GoldCounter", "Sprites/UI/IconGold", -85, commonUI->goldText, goldIcon);
    commonUI->diamondObj = counter("DiamondCounter", "Sprites/UI/IconDiamond", -215, commonUI->diamondText, diamondIcon);
    saleEffect = UI::SaleEffect::Create(hud, &goldIcon->gameObject());

    // Store and settings, top right.
    auto round = [&](Engine::GameObject* parent, const char* name, const char* icon, Engine::Vec2 pos, Engine::Vec2 anchor) {
        Engine::Button* b = Btn(parent, name, "Sprites/UI/ButtonRound", pos, {140, 144}, anchor, false);
        Img(&b->gameObject(), "Icon", icon, {0, 4}, {86, 86});
        return b;
    };
    storeBtn = round(hud, "StoreBtn", "Sprites/UI/IconStore", {-270, -236}, {1, 1});
    settingBtn = round(hud, "SettingBtn", "Sprites/UI/IconSettings", {-120, -236}, {1, 1});

    // Stage progress with the next-stage button at its end, in the top right
    // corner; the bar takes the width between it and the gold counter, so a
    // wider screen gets a longer bar rather than a gap.
    Engine::Image* bar = Img(hud, "Progress", "Sprites/UI/ProgressBg", {}, {}, {0, 1}, true);
    auto* barRect = bar->GetComponent<Engine::RectTransform>();
    barRect->SetAnchors({0, 1}, {1, 1});
    barRect->SetSizeDelta({-(430.0f + 210.0f), 60});
    barRect->SetAnchoredPosition({(430.0f - 210.0f) / 2, -85});
    progressImg = Img(&bar->gameObject(), "Fill", "Sprites/UI/ProgressFill", {}, {});
    auto* fillRect = progressImg->GetComponent<Engine::RectTransform>();
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({-16, -14});
    fillRect->SetAnchoredPosition({0, 0});
    progressImg->preserveAspect = false;
    progressImg->type = Engine::ImageType::Filled;
    progressImg->fillMethod = Engine::FillMethod::Horizontal;
    progressImg->fillAmount = 0;
    nextStageBtn = round(hud, "NextStageBtn", "Sprites/UI/ArrowNext", {-120, -85}, {1, 1});
    // On the full bar's end, pointing at the button.
    nextStageArrow = &Img(hud, "NextStageArrow", "Sprites/UI/ArrowRight", {-250, -85}, {84, 70}, {1, 1})->gameObject();
    Bob(nextStageArrow, 0, 18);
    nextStageArrow->SetActive(false);

    // Side offers.
    // Beside the diamonds, whatever the screen's width.
    instantGoldBtn = Btn(hud, "InstantGoldBtn", "Sprites/UI/ButtonOrange", {580, -220}, {250, 100}, {0, 1});
    Engine::Image* instantCoin = Img(&instantGoldBtn->gameObject(), "Icon", "Sprites/UI/IconGold", {-82, 4}, {76, 76});
    instantGoldText = Txt(&instantGoldBtn->gameObject(), "Text", "+0", 44, {0, 4}, {210, 70}, kCream);
    UI::TextFitter::On(instantGoldText, &instantCoin->gameObject());
    instantGoldBtn->persistentCalls.push_back({&gameObject(), kTypeName, "GetInstantGold"});
    marketingBtn = round(hud, "MarketingBtn", "Sprites/UI/IconMap", {100, 100}, {0, 0.5f});
    buffTimeBtn = round(hud, "BuffTimeBtn", "Sprites/UI/IconClock", {100, -60}, {0, 0.5f});
    // The time the running booster has left, on a tag under the clock.
    Engine::Image* tag = Img(&buffTimeBtn->gameObject(), "TimeTag", "Sprites/UI/CounterBg", {0, -82}, {190, 56}, {0.5f, 0.5f}, true);
    tag->raycastTarget = false;
    buffTimeText = Txt(&tag->gameObject(), "TimeText", "", 34, {0, 0}, {180, 50}, kCream, true);
    cheatBtn = round(hud, "CheatBtn", "Sprites/UI/IconDev", {-100, 0}, {1, 0.5f});

    // The bottom bar of features.
    // Kept low: it stands over the shop's front, where only the door is.
    Engine::Image* barBg = Img(hud, "BottomBar", "Sprites/UI/Panel", {0, 112}, {1000, 204}, {0.5f, 0}, true);
    bottomBar = &barBg->gameObject();
    auto feature = [&](const char* name, const char* icon, const char* label, float x) {
        Engine::Button* b = Btn(bottomBar, name, "Sprites/UI/BarSlot", {x, 0}, {290, 176});
        Engine::GameObject* content = &Fill(&b->gameObject(), "Feature")->gameObject();
        // The label keeps clear of the slot's lower rim.
        Img(content, "Icon", icon, {0, 28}, {92, 92});
        Txt(content, "Label", label, 36, {0, -42}, {270, 44});
        // A closed slot shows a padlock, not an empty frame.
        Engine::Image* lock = Img(&b->gameObject(), "Lock", "Sprites/UI/IconLock", {0, 6}, {72, 80});
        lock->raycastTarget = false;
        lock->gameObject().SetActive(false);
        return b;
    };
    upgradeBtn = feature("UpgradeBtn", "Sprites/UI/IconUpgrade", "Upgrades", -320);
    merchandiseBtn = feature("MerchandiseBtn", "Sprites/UI/IconMerchandise", "Goods", 0);
    cosmeticBtn = feature("CosmeticBtn", "Sprites/UI/IconCosmetic", "Style", 320);
    upgradeArrow = &Img(&upgradeBtn->gameObject(), "UpgradeArrow", "Sprites/UI/ArrowUp", {105, 70}, {70, 84})->gameObject();
    Bob(upgradeArrow, 16);
    upgradeArrow->SetActive(false);
    cosmeticNoti = &Img(&cosmeticBtn->gameObject(), "Noti", "Sprites/UI/NotiDot", {115, 80}, {54, 54})->gameObject();
    cosmeticNoti->SetActive(false);

    // The flying diamond.
    Engine::Image* fly = Img(hud, "PopCurrency", "Sprites/UI/IconDiamond", {}, {90, 90}, {0.5f, 0.5f});
    popCurrencyUI = fly->gameObject().AddComponent<::PopCurrency>();
    popCurrencyUI->iconGold = goldIcon;
    popCurrencyUI->iconDiamond = diamondIcon;
    popCurrencyUI->iconCurrency = fly;
    fly->raycastTarget = false;
    fly->gameObject().SetActive(false);
}

Engine::GameObject* UIManager::OwnCanvas(const char* name, int sortingOrder) {
    Engine::GameObject* root = world().CreateObject(name);
    world().DontDestroyOnLoad(root);
    root->SetLayer(5);
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Utils::AdjustCanvas>();
    return root;
}

void UIManager::BuildLoading() {
    // A canvas of its own above the tutorial's: a start-up message held on
    // the loading screen must not be covered by the first tutorial step,
    // which starts with the shop behind it.
    loadingUI = OwnCanvas("LoadingUI", 1500);
    auto* bg = loadingUI->AddComponent<Engine::Image>();
    bg->color = Hex("#f6c886");
    Engine::Button* tap = loadingUI->AddComponent<Engine::Button>();
    tap->transition = Engine::ButtonTransition::None;
    tap->onClick.AddListener([this] {
        if (!holdLoading_) return;
        holdLoading_ = false;
        ShowLoading(false);
    });
    Txt(loadingUI, "Title", "Whiskerdom", 140, {0, 560}, {1000, 180}, "#fff4e0");
    Txt(loadingUI, "TitleShade", "Whiskerdom", 140, {0, 550}, {1000, 180}, kInk)->gameObject().SetSiblingIndex(0);
    Txt(loadingUI, "Tagline", "A shop run by cats", 56, {0, 420}, {1000, 80}, "#6b3f22");
    // The cat stands on a soft shadow, big enough to see what it is doing.
    Engine::Image* shadow = Img(loadingUI, "Shadow", "Sprites/UI/CounterBg", {0, -150}, {300, 60}, {0.5f, 0.5f}, true);
    shadow->color = {1, 1, 1, 0.35f};
    Engine::RectTransform* cat = Rect(loadingUI, "Cat", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {400, 400}, {0.5f, 0.0f});
    loadingSkeleton = cat->gameObject().AddComponent<Engine::SkeletonGraphic>();
    loadingSkeleton->skeleton = "Skeletons/Cat";
    loadingSkeleton->unitSize = 260;
    loadingText = Txt(loadingUI, "LoadingText", "Opening the shop", 52, {0, -260}, {900, 80}, "#6b3f22");
    // What start-up has to say reads as a note on a card, not as loose text.
    Engine::Image* card = Img(loadingUI, "MessageCard", "Sprites/UI/Bubble", {0, -560}, {940, 420}, {0.5f, 0.5f}, true);
    loadingMessage = Txt(&card->gameObject(), "Message", "", 42, {0, 0}, {840, 340}, kInk, true);
    card->gameObject().SetActive(false);
}

void UIManager::Start() {
    GameUtilities::AddListener(upgradeBtn, [this] { TutorialClose(); Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenStageUpgrade(); });
    GameUtilities::AddListener(merchandiseBtn, [this] { TutorialClose(); Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenMerchandise(); });
    GameUtilities::AddListener(cosmeticBtn, [this] { TutorialClose(); Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenCosmetic(false); });
    GameUtilities::AddListener(nextStageBtn, [this] { TutorialClose(); Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenExpandUI(); });
    GameUtilities::AddListener(storeBtn, [this] { TutorialClose(); Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenStore(); });
    GameUtilities::AddListener(settingBtn, [this] { Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); ShowSetting(); });
    GameUtilities::AddListener(cheatBtn, [this] { Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); ShowCheat(); });
    // The map shows where the shop stands on the road; the clock, the store
    // where the running booster is bought again.
    GameUtilities::AddListener(marketingBtn, [this] { Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenWorldMap(); });
    GameUtilities::AddListener(buffTimeBtn, [this] { Manager::GameAudioManager::Play(Utils::AudioType::ButtonOpen); OpenStore(); });
    Show(instantGoldBtn, false);
    AllowBuffTime(false);
    Show(marketingBtn, false);
    Show(cheatBtn, UI::DeveloperMode::On(world()));
}

void UIManager::Update() {
    // The dots keep moving while the shop opens: the game has not hung.
    if (loadingText && loadingText->gameObject().ActiveInHierarchy()) {
        const int dots = 1 + static_cast<int>(world().GetTime().UnscaledTime() * 2.5) % 3;
        loadingText->SetText("Opening the shop" + std::string(static_cast<size_t>(dots), '.'));
    }
    Engine::Input& in = world().GetInput();
    if (in.KeyDown(Engine::Input::kEscape) || in.KeyDown(Engine::Input::kBack)) CloseTopPopup();
    if (buffTimeAllowed_) {
        buffTimeWait_ -= world().GetTime().UnscaledDeltaTime();
        if (buffTimeWait_ <= 0) RefreshBuffTime();
    }
}

void UIManager::AllowBuffTime(bool allowed) {
    buffTimeAllowed_ = allowed;
    RefreshBuffTime();
}

void UIManager::RefreshBuffTime() {
    buffTimeWait_ = kBuffTimeRefreshSeconds;
    GameManager* gm = Game();
    int64_t left = 0;
    if (gm) {
        const int64_t now = world().GetClock().UnixNow();
        for (const Data::BuffRevenueData& buff : gm->GameData().BuffRevenue) left = std::max(left, buff.EndTime - now);
    }
    // A clock with no booster running would be a button that does nothing worth pressing.
    const bool shown = buffTimeAllowed_ && left > 0;
    Show(buffTimeBtn, shown);
    if (shown) GameUtilities::SetText(buffTimeText, GameUtilities::LeftTimeToString(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX))));
}

bool UIManager::CloseTopPopup() {
    // An advert is above everything, the tutorial included.
    if (auto* ads = world().GetSystem<Ads::SimulatedAdNetwork>())
        if (Ads::AdOverlay* ad = ads->CurrentOverlay()) {
            ad->Close();
            return true;
        }
    // The earnings lie over the tutorial; closing them collects them, so
    // not while the loading screen still hides them.
    if (OfflineUIOpen()) {
        if (loadingUI && loadingUI->ActiveSelf()) return false;
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        offlineUI->GetOfflineRevenue(false);
        return true;
    }
    if (auto* tutorial = TutorialManager::Instance(); tutorial && tutorial->IsShowTutorial) return false;
    // The prize goes only once its chest has opened, as with a tap.
    if (cosmeticRewardUI && cosmeticRewardUI->IsOpen()) return cosmeticRewardUI->Close();
    if (storeUI && storeUI->ChestInfoOpen()) {
        Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
        storeUI->CloseChestInfo();
        return true;
    }
    if (cosmeticUI && cosmeticUI->CloseTop()) return true;
    // Topmost first, as they are drawn: the information popup over the map,
    // the map over the expand screen it was opened from.
    for (Engine::Component* popup : std::initializer_list<Engine::Component*>{cheatUI, settingUI, bussinessUI, worldMapUI,
                                                                              storeUI, expandUI, merchandiseUI, stageUpgradeUI})
        if (popup && popup->gameObject().ActiveSelf()) {
            Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
            popup->gameObject().SetActive(false);
            return true;
        }
    if (!ProductUIManager::IsNull())
        if (auto* products = ProductUIManager::Instance(); products && products->AnyOpen()) {
            Manager::GameAudioManager::Play(Utils::AudioType::ButtonClose);
            products->HideProductUI();
            return true;
        }
    return false;
}

namespace {
// A full screen opens alone: a product popup left open would peek out above it.
void HideProductPopups() {
    if (!ProductUIManager::IsNull())
        if (auto* products = ProductUIManager::Instance()) products->HideProductUI();
}
}  // namespace

void UIManager::OpenStageUpgrade() {
    PopupSound();
    HideProductPopups();
    auto* stages = StageManager::Instance();
    Controller::StageController* stage = stages ? stages->CurrentStage : nullptr;
    if (!stageUpgradeUI || !stage || !stage->stageConfig) return;
    stageUpgradeUI->SetData(stage->stageConfig->upgrades);
}

void UIManager::RefreshUpgradeState() {
    if (stageUpgradeUI) stageUpgradeUI->RefreshUpgradeState();
}

void UIManager::OpenMerchandise() {
    PopupSound();
    HideProductPopups();
    auto* config = LocalDataManager::Instance();
    GameManager* gm = Game();
    if (!merchandiseUI || !config || !config->MerchandiseConfig() || !gm) return;
    merchandiseUI->SetData(config->MerchandiseConfig()->dataList, gm->GameData().Merchandises, [](Utils::MerchandiseType type) {
        if (auto* merchandise = MerchandiseManager::Instance()) merchandise->MerchandiseEventHandle(type);
    });
}

void UIManager::OpenStore() {
    PopupSound();
    HideProductPopups();
    if (!storeUI) return;
    storeUI->Show([](const Config::StoreConfigData& data, bool skipShowChestInfo) {
        if (GameManager* gm = Game()) gm->BuyStoreItem(data, skipShowChestInfo);
    });
}

void UIManager::RefreshChestSate() {
    if (storeUI) storeUI->RefreshChests();
}

void UIManager::OpenCosmetic(bool showEquiped) {
    PopupSound();
    HideProductPopups();
    if (cosmeticUI) cosmeticUI->OpenPopup(showEquiped);
}

void UIManager::OpenCosmeticReward(const Data::CosmeticData& data, int fromType) {
    PopupSound();
    if (cosmeticRewardUI) cosmeticRewardUI->Show(data, fromType);
}

void UIManager::OpenExpandUI() {
    PopupSound();
    HideProductPopups();
    if (expandUI) expandUI->Show();
}

void UIManager::OpenWorldMap() {
    PopupSound();
    if (worldMapUI) worldMapUI->Show();
}

void UIManager::ShowBussinessUI(int stageId) {
    PopupSound();
    if (bussinessUI) bussinessUI->Show(stageId);
}

void UIManager::ShowSetting() {
    PopupSound();
    HideProductPopups();
    if (settingUI) settingUI->Show();
}

void UIManager::ShowCheat() {
    PopupSound();
    HideProductPopups();
    if (cheatUI) cheatUI->Show();
}

void UIManager::ShowOfflineUI() {
    if (offlineUI) offlineUI->Show();
}

bool UIManager::OfflineUIOpen() const { return offlineUI && offlineUI->IsOpen(); }

void UIManager::ShowLoading(bool show) {
    if (!loadingUI) return;
    if (!show && holdLoading_) {
        // The player has not read the message yet.
        Show(loadingText, false);
        return;
    }
    loadingUI->SetActive(show);
    if (!show || !loadingSkeleton) return;
    Engine::Rng& looks = world().GetRandom().Looks();
    const auto& skin = characSkinNames[static_cast<size_t>(looks.Range(0, static_cast<int>(characSkinNames.size())))];
    const auto& anim = characterAnims[static_cast<size_t>(looks.Range(0, static_cast<int>(characterAnims.size())))];
    try {
        loadingSkeleton->SetSkin(skin);
        if (auto* sk = loadingSkeleton->GetSkeleton()) sk->SetSlotsToSetupPose();
        loadingSkeleton->SetAnimation(anim, true);
    } catch (const std::exception& e) {
        // A broken cat must not keep the game from loading.
        world().GetLog().Error(std::string("Loading screen: ") + e.what());
        loadingSkeleton->gameObject().SetActive(false);
    }
}

void UIManager::ShowLoadingMessages(const std::vector<std::string>& messages) {
    if (messages.empty() || !loadingMessage) return;
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "\n\n") + m;
    GameManager* gm = Game();
    const bool stopped = gm && gm->StartupStopped();
    if (!stopped) all += "\n\n<color=#6b3f22>Tap to continue</color>";
    loadingMessage->SetText(all);
    // The card grows with what it has to say.
    auto* card = loadingMessage->gameObject().Parent()->GetComponent<Engine::RectTransform>();
    card->SetSizeDelta({card->SizeDelta().x, std::max(260.0f, loadingMessage->PreferredHeight() + 90)});
    auto* messageRect = loadingMessage->GetComponent<Engine::RectTransform>();
    messageRect->SetSizeDelta({messageRect->SizeDelta().x, card->SizeDelta().y - 60});
    card->SetAnchoredPosition({0, -330 - card->SizeDelta().y / 2});
    card->gameObject().SetActive(true);
    holdLoading_ = !stopped;
    ShowLoading(true);
    // A stopped start-up opens nothing: no promise that the shop is coming.
    Show(loadingText, !stopped);
}

void UIManager::PopCurrency(Engine::GameObject* from, Utils::CurrencyType type, std::function<void()> onDone) {
    if (popCurrencyUI) popCurrencyUI->Show(from, type, std::move(onDone));
}

void UIManager::ShowSale(Engine::Vec3 worldFrom, double amount) {
    if (saleEffect) saleEffect->Play(worldFrom, amount);
}

void UIManager::ShowInstantGold() {
    GameManager* gm = Game();
    if (!gm || !instantGoldBtn) return;
    auto products = gm->GameData().CurrentStage.CurrentProducts;
    if (products.empty()) return;
    std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) { return a.ProductCost < b.ProductCost; });
    Show(instantGoldBtn, true);
    instantGold = products.back().ProductCost * 5;
    GameUtilities::SetText(instantGoldText, "+" + GameUtilities::ConvertGold(instantGold));
}

void UIManager::GetInstantGold() {
    GameManager* gm = Game();
    if (!gm) return;
    gm->AddPlayerCurrency(Utils::CurrencyType::Gold, instantGold);
    // Collected once: a later stage start must not offer it again.
    instantGold = 0;
    gm->SaveGameData();
    Show(instantGoldBtn, false);
}

void UIManager::RefreshCurrency() {
    if (commonUI) commonUI->RefreshCurrency();
    GameManager* gm = Game();
    auto* stages = StageManager::Instance();
    Controller::StageController* stage = stages ? stages->CurrentStage : nullptr;
    bool hint = false;
    if (gm && stage && stage->stageConfig && !stage->stageConfig->upgrades.empty())
        hint = gm->GameData().CurrentStage.Gold >= stage->stageConfig->upgrades.front().upgradeCost;
    Show(upgradeArrow, hint);
    if (hint && Manager::GameManager::SavedTutorialStep() == 1007)
        if (auto* tutorial = TutorialManager::Instance()) tutorial->TriggerTutorial(0);
}

void UIManager::RefreshCosmeticNoti() {
    GameManager* gm = Game();
    if (!gm) return;
    const auto& c = gm->GameData().CosmeticData;
    Show(cosmeticNoti, c.BestCloth > 0 || c.BestHat > 0 || c.BestUtensil > 0);
}

void UIManager::UpdateProgress(float value) {
    if (progressImg) progressImg->SetFillAmount(value);
    // The last level is bought: the popup has nothing left to offer, and the
    // way on is at the top of the screen.
    if (value == 1.0f && nextStageArrow && !nextStageArrow->ActiveSelf()) HideProductPopups();
    Show(nextStageArrow, value == 1.0f);
}

void UIManager::SetFeature(Engine::Button* button, bool open) {
    if (!button) return;
    button->SetInteractable(open);
    if (Engine::GameObject* content = button->gameObject().Child(0)) content->SetActive(open);
    if (Engine::GameObject* lock = button->gameObject().Find("Lock")) lock->SetActive(!open);
}

bool UIManager::FeatureOpen(const Engine::Button* button) {
    if (!button || !button->Interactable()) return false;
    Engine::GameObject* content = button->gameObject().Child(0);
    return content && content->ActiveSelf();
}

void UIManager::ActiveAllUI() {
    Show(commonUI ? commonUI->diamondObj : nullptr, true);
    Show(bottomBar, true);
    SetFeature(merchandiseBtn, true);
    SetFeature(cosmeticBtn, true);
    SetFeature(upgradeBtn, true);
    for (Engine::Button* b : {storeBtn, marketingBtn, settingBtn}) Show(b, true);
    AllowBuffTime(true);
    // An offer is only worth a button once one was made: "+0" would grant nothing.
    Show(instantGoldBtn, instantGold > 0);
}

void UIManager::DisableFeature() {
    for (Engine::Button* b : {marketingBtn, instantGoldBtn}) Show(b, false);
    AllowBuffTime(false);
}

void UIManager::HidePopups() {
    if (storeUI) storeUI->Hide();
    if (cosmeticUI) cosmeticUI->Hide();
}

void UIManager::ActiveUIs(int stageId) {
    const int32_t step = Manager::GameManager::SavedTutorialStep();
    switch (stageId) {
        case 1:
            Show(commonUI ? commonUI->diamondObj : nullptr, false);
            Show(bottomBar, step >= 1010);
            SetFeature(merchandiseBtn, false);
            SetFeature(cosmeticBtn, false);
            SetFeature(upgradeBtn, step >= 1010);
            for (Engine::Button* b : {storeBtn, marketingBtn, settingBtn, instantGoldBtn}) Show(b, false);
            AllowBuffTime(false);
            break;
        case 2:
            ActiveAllUI();
            SetFeature(cosmeticBtn, false);
            SetFeature(merchandiseBtn, step > 1013);
            for (Engine::Button* b : {storeBtn, marketingBtn, instantGoldBtn}) Show(b, false);
            AllowBuffTime(false);
            break;
        case 3:
            ActiveAllUI();
            SetFeature(cosmeticBtn, false);
            for (Engine::Button* b : {storeBtn, marketingBtn, instantGoldBtn}) Show(b, false);
            AllowBuffTime(false);
            break;
        case 4:
            ActiveAllUI();
            SetFeature(cosmeticBtn, step > 1017);
            DisableFeature();
            break;
        default: ActiveAllUI(); break;
    }
}

void UIManager::ActiveUIForTutorial() {
    GameManager* gm = Game();
    if (!gm) return;
    const int32_t step = gm->GameData().TutorialStep;
    if ((step == 1007 && gm->GameData().CurrentStage.Gold >= 5) || step >= 1008) {
        Show(bottomBar, true);
        SetFeature(upgradeBtn, true);
    }
    if (step > 1011) SetFeature(merchandiseBtn, true);
    if (step > 1017) SetFeature(cosmeticBtn, true);
    if (step > 1020) ActiveAllUI();
}

}  // namespace Quill::Whiskerdom::Manager
