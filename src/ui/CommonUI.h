#pragma once

#include "engine/Component.h"

namespace Engine {
class GameObject;
class Text;
}

namespace Quill::Whiskerdom::UI {

// The HUD's gold and diamond counters.
class CommonUI final : public Engine::Component {
    WK_COMPONENT(CommonUI)
public:
    Engine::Text* goldText = nullptr;
    Engine::Text* diamondText = nullptr;
    // The whole diamond counter, hidden on the first stage.
    Engine::GameObject* diamondObj = nullptr;

    // Long amounts shrink to stay inside their counter rather than wrap.
    float textSize = 56;
    float textWidth = 250;

    void RefreshCurrency();
};

}  // namespace Quill::Whiskerdom::UI
