#pragma once

#include <functional>

#include "core/StageConfigData.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// One row of the stage upgrade list; its parts are found by name.
class StageUpgradeItem {
public:
    StageUpgradeItem(Engine::GameObject* row, std::function<void(const Config::StageUpgradeConfigData&)> callback);

    Engine::Button* UnlockBtn() const { return unlockBtn; }
    const Config::StageUpgradeConfigData& Data() const { return data; }
    void SetActive(bool on);
    void SetData(const Config::StageUpgradeConfigData& upgrade);
    void RefreshButton();

    // The row's look, built once per row object.
    static Engine::GameObject* CreateRow(Engine::GameObject* container);

private:
    Engine::GameObject* rootObj = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Image* tagImg = nullptr;
    Engine::Text* nameText = nullptr;
    Engine::Text* descriptionText = nullptr;
    Engine::Button* unlockBtn = nullptr;
    Engine::Text* costText = nullptr;
    Config::StageUpgradeConfigData data;
    std::function<void(const Config::StageUpgradeConfigData&)> callback;
};

}  // namespace Quill::Whiskerdom::UI
