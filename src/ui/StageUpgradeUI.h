#pragma once

#include <memory>
#include <vector>

#include "core/StageConfigData.h"
#include "engine/Component.h"
#include "ui/StageUpgradeItem.h"

namespace Engine {
class Button;
class GameObject;
class ScrollRect;
class Scrollbar;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// The list of shop upgrades the stage still offers.
class StageUpgradeUI final : public Engine::Component {
    WK_COMPONENT(StageUpgradeUI)
public:
    Engine::GameObject* container = nullptr;
    Engine::Button* bgClose = nullptr;
    Engine::Button* closeBtn = nullptr;
    Engine::Scrollbar* _Scrollbar = nullptr;
    Engine::ScrollRect* scrollView = nullptr;
    // Said in place of the rows once every upgrade is bought; the scrollbar
    // goes with it, there being nothing to scroll.
    Engine::GameObject* emptyNote = nullptr;
    std::vector<std::unique_ptr<StageUpgradeItem>> items;

    void SetData(const std::vector<Config::StageUpgradeConfigData>& dataList);
    void RefreshUpgradeState();
    void UnlockItem(const Config::StageUpgradeConfigData& data);
    void ResetScrollBar();
    void Hide();

    // Lays the screen out under the canvas, hidden.
    static StageUpgradeUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
