#pragma once

#include <string>
#include <vector>

#include "core/CosmeticData.h"
#include "core/Enums.h"
#include "core/SingletonMonoDontDestroy.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class SkeletonGraphic;
}  // namespace Engine

class PopCurrency;
class CheatUI;


namespace Quill::Whiskerdom::UI {
class CommonUI;
class StageUpgradeUI;
class ExpandUI;
class WorldMapUI;
class BussinessUI;
class SettingUI;
class MerchandiseUI;
class OfflineEarningUI;
class StoreUI;
class CosmeticRewardUI;
class CosmeticUI;
class SaleEffect;
}  // namespace Quill::Whiskerdom::UI

namespace Quill::Whiskerdom::Manager {

// Owns the heads-up display and every popup of the main screen. Game logic
// asks it to open screens, refresh counters and hints, show the loading
// screen and open HUD features as the stage and the tutorial allow.
class UIManager final : public Utils::SingletonMonoDontDestroy<UIManager> {
    WK_COMPONENT(UIManager)
public:
    UIManager();

    Engine::GameObject* mainUI = nullptr;
    Engine::GameObject* bottomBar = nullptr;
    Engine::Button* upgradeBtn = nullptr;
    Engine::Button* merchandiseBtn = nullptr;
    Engine::Button* cosmeticBtn = nullptr;
    Engine::GameObject* cosmeticNoti = nullptr;
    Engine::Image* progressImg = nullptr;
    Engine::GameObject* upgradeArrow = nullptr;
    Engine::Button* nextStageBtn = nullptr;
    Engine::GameObject* nextStageArrow = nullptr;
    Engine::Button* storeBtn = nullptr;
    Engine::Button* settingBtn = nullptr;
    Engine::Button* marketingBtn = nullptr;
    Engine::Button* instantGoldBtn = nullptr;
    Engine::Text* instantGoldText = nullptr;
    Engine::Button* buffTimeBtn = nullptr;
    // The time left of the longest running booster, on the clock.
    Engine::Text* buffTimeText = nullptr;
    Engine::Button* cheatBtn = nullptr;
    UI::CommonUI* commonUI = nullptr;
    UI::StoreUI* storeUI = nullptr;
    UI::StageUpgradeUI* stageUpgradeUI = nullptr;
    UI::MerchandiseUI* merchandiseUI = nullptr;
    UI::CosmeticRewardUI* cosmeticRewardUI = nullptr;
    UI::CosmeticUI* cosmeticUI = nullptr;
    ::PopCurrency* popCurrencyUI = nullptr;
    UI::ExpandUI* expandUI = nullptr;
    UI::WorldMapUI* worldMapUI = nullptr;
    UI::BussinessUI* bussinessUI = nullptr;
    UI::SettingUI* settingUI = nullptr;
    ::CheatUI* cheatUI = nullptr;
    UI::OfflineEarningUI* offlineUI = nullptr;
    Engine::GameObject* loadingUI = nullptr;
    UI::SaleEffect* saleEffect = nullptr;
    // The offline earnings' canvas: above the product popups and the tutorial, below the loading screen.
    Engine::GameObject* offlineCanvas = nullptr;
    Engine::Text* loadingText = nullptr;
    Engine::SkeletonGraphic* loadingSkeleton = nullptr;
    // What start-up has to tell the player (a damaged save, a clock behind), on the loading screen.
    Engine::Text* loadingMessage = nullptr;
    Engine::Text* noticeText = nullptr;
    std::vector<std::string> characSkinNames;
    std::vector<std::string> characterAnims;
    double instantGold = 0;

    Engine::GameObject* LoadingUI() const { return loadingUI; }
    UI::StageUpgradeUI* _StageUpgradeUI() const { return stageUpgradeUI; }

    void OpenStageUpgrade();
    void RefreshUpgradeState();
    void OpenMerchandise();
    void OpenStore();
    void RefreshChestSate();
    // fromType: 1 wooden, 2 iron, 3 diamond chest.
    void OpenCosmetic(bool showEquiped);
    void OpenCosmeticReward(const Data::CosmeticData& data, int fromType);
    void OpenExpandUI();
    void OpenWorldMap();
    // What a stage of the world map sells.
    void ShowBussinessUI(int stageId);
    void ShowSetting();
    void ShowCheat();
    // Opens over the shop, its popups and the tutorial without the popup sound: it greets a returning player.
    void ShowOfflineUI();
    bool OfflineUIOpen() const;
    void ShowLoading(bool show);
    // Shows start-up's messages on the loading screen.
    void ShowLoadingMessages(const std::vector<std::string>& messages);
    // A note that stays under the HUD while play goes on; empty takes it down.
    void ShowNotice(const std::string& text);
    void PopCurrency(Engine::GameObject* from, Utils::CurrencyType type, std::function<void()> onDone);
    // The sale's amount rising from where it was paid and its coin flying to the gold counter.
    void ShowSale(Engine::Vec3 worldFrom, double amount);
    void ShowInstantGold();
    void GetInstantGold();
    void RefreshCurrency();
    void RefreshCosmeticNoti();
    void UpdateProgress(float value);
    void ActiveAllUI();
    void ActiveUIs(int stageId);
    void ActiveUIForTutorial();
    void DisableFeature();
    void HidePopups();

    // A feature button is open when it reacts and shows its icon and label.
    // Window pixels the HUD covers over the shop at the top and at the bottom (x, y).
    Engine::Vec2 HudBands(Engine::Vec2 screen) const;
    static void SetFeature(Engine::Button* button, bool open);
    static bool FeatureOpen(const Engine::Button* button);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildLayout();
    void BuildHud(Engine::GameObject* canvas);
    void BuildLoading();
    void BuildNotice(Engine::GameObject* canvas);
    // A canvas of its own, outside the HUD's, drawn in the given order and kept across scenes.
    Engine::GameObject* OwnCanvas(const char* name, int sortingOrder);
    // Esc and the back key close the topmost open popup.
    bool CloseTopPopup();
    // A start-up message keeps the loading screen up until the player taps it.
    bool holdLoading_ = false;
    // The booster clock: shown where the stage's HUD has it, while a booster runs.
    void AllowBuffTime(bool allowed);
    void RefreshBuffTime();
    static constexpr float kBuffTimeRefreshSeconds = 0.5f;
    bool buffTimeAllowed_ = false;
    float buffTimeWait_ = 0;
};

}  // namespace Quill::Whiskerdom::Manager
