#pragma once

#include <memory>
#include <vector>

#include "core/MerchandiseConfigData.h"
#include "core/MerchandiseData.h"
#include "engine/Component.h"
#include "ui/MerchandiseItem.h"

namespace Engine {
class Button;
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// The list of permanent buffs, bought one after another and levelled with diamonds.
class MerchandiseUI final : public Engine::Component {
    WK_COMPONENT(MerchandiseUI)
public:
    Engine::GameObject* container = nullptr;
    Engine::GameObject* itemObj = nullptr;
    Engine::Button* bgClose = nullptr;
    Engine::Button* closeBtn = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    std::vector<std::unique_ptr<MerchandiseItem>> items;
    bool lastUnlock = true;
    bool canUnlock = false;

    // Shows the screen with one row per configured merchandise; dataList is what the player owns.
    void SetData(const std::vector<Config::MerchandiseConfigData>& configList, const std::vector<Data::MerchandiseData>& dataList,
                 MerchandiseItem::Callback callback);
    void Hide();

    void Start() override;

    // Lays the screen out under the canvas, hidden.
    static MerchandiseUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
