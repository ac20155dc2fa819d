#pragma once

#include <string>
#include <vector>

#include "core/StoreConfigData.h"
#include "engine/Component.h"
#include "ui/StoreItemUI.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

class StoreChestItem;

// The store: three cosmetic chests and the boosters. A chest shows what it
// costs and what it may give before it is opened; every purchase goes
// through the one buy callback.
class StoreUI final : public Engine::Component {
    WK_COMPONENT(StoreUI)
public:
    Engine::ScrollRect* scrollView = nullptr;
    std::vector<StoreChestItem*> chestItems;
    std::vector<StoreItemUI*> boosterItems;
    std::vector<std::string> chestSprs;  // wooden, iron, diamond
    // The key each keyed chest opens with (iron, diamond); the panel's price shows it.
    std::vector<std::string> keySprs;
    Engine::GameObject* chestInfoObj = nullptr;
    Engine::Image* chestImg = nullptr;
    Engine::Text* titleText = nullptr;
    std::vector<Engine::GameObject*> rateObjs;
    Engine::Text* costText = nullptr;
    Engine::Image* iconKey = nullptr;
    Engine::GameObject* iconDiamond = nullptr;
    Engine::GameObject* iconAds = nullptr;
    Engine::Text* specialText = nullptr;
    Engine::Button* openChestBtn = nullptr;
    Engine::Button* closeChestInfoBtn = nullptr;
    Engine::Button* closeChestInfoBg = nullptr;
    Engine::Button* backBtn = nullptr;
    Engine::Button* bgClose = nullptr;  // the dimmed background around the store
    StoreItemUI::Callback callback;
    Config::StoreConfigData chestData;

    void Show(StoreItemUI::Callback cb);
    void OpenChestInfo(const Config::StoreConfigData& data, bool showChestInfo);
    void RefreshChests();
    void Hide();
    bool ChestInfoOpen() const;
    void CloseChestInfo();

    void Start() override;

    // Lays the screen out under the canvas, hidden.
    static StoreUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
