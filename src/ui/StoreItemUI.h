#pragma once

#include <functional>

#include "core/StoreConfigData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// One row of the store: a name, a price and a buy button. Boosters are plain
// rows; what an entry costs and gives is the buy callback's business.
class StoreItemUI : public Engine::Component {
    WK_COMPONENT(StoreItemUI)
public:
    using Callback = std::function<void(const Config::StoreConfigData&, bool)>;

    Engine::Text* costText = nullptr;
    Engine::Text* nameText = nullptr;  // optional
    Engine::Button* buyBtn = nullptr;
    Config::StoreConfigData configData;
    Callback callback;

    virtual void SetData(const Config::StoreConfigData& data, Callback cb);
    // SetData again with what it was last given.
    void Refresh() { SetData(configData, callback); }

    void Start() override { Wire(); }

    // A booster row under container.
    static StoreItemUI* CreateBoosterRow(Engine::GameObject* container);

protected:
    virtual void Wire();
};

}  // namespace Quill::Whiskerdom::UI
