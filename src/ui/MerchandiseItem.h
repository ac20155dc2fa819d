#pragma once

#include <functional>
#include <string>

#include "core/MerchandiseConfigData.h"
#include "core/MerchandiseData.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// One row of the merchandise list; its parts are found by name.
class MerchandiseItem {
public:
    using Callback = std::function<void(Utils::MerchandiseType)>;

    explicit MerchandiseItem(Engine::GameObject* row);

    // unlockData: the owned entry of this type, or none.
    void SetData(const Config::MerchandiseConfigData& configData, const Data::MerchandiseData* unlockData, bool canUnlock,
                 Callback callback);

    Utils::MerchandiseType merchandiseType = Utils::MerchandiseType::IncreaseTipRate;
    Callback callback;

    Engine::GameObject* LockObj() const { return lockObj; }
    Engine::GameObject* UnlockObj() const { return unlockObj; }
    Engine::Button* Button() const { return button; }

    // A value as the row shows it: a percentage in its shortest form.
    static std::string Percent(float value);
    // The description with the value set in.
    static std::string Description(const std::string& format, float value);

    // The row's look, built once per row object.
    static Engine::GameObject* CreateRow(Engine::GameObject* container);

private:
    Engine::GameObject* rootObj = nullptr;
    Engine::GameObject* lockObj = nullptr;
    Engine::GameObject* unlockObj = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Text* levelText = nullptr;
    Engine::Text* lockText = nullptr;
    Engine::Text* descriptionText = nullptr;
    Engine::Text* nextText = nullptr;
    Engine::Button* button = nullptr;
    Engine::Text* costText = nullptr;
    Engine::GameObject* diamond = nullptr;

    void ShowPrice(const std::string& text, bool diamondMark);
};

}  // namespace Quill::Whiskerdom::UI
