#pragma once

#include <string>

#include "core/CosmeticConfigData.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// One ability row of a cosmetic: its text, and a lock while the item's rarity
// is below the row's tier.
class TierAbilityItemUI {
public:
    Engine::GameObject* lockObj = nullptr;  // descendant "LockIcon"
    Engine::Text* abilityText = nullptr;    // descendant "AttText"

    explicit TierAbilityItemUI(Engine::GameObject* row);
    void SetData(const Config::CosmeticAbilityConfigData& data, bool unlocked, Engine::Color color);

    // A fraction as a percent number for the screen: 0.002 reads "0.2", 0.05 reads "5".
    static std::string Percent(float fraction);
    // The ability's description with its value in percent.
    static std::string Describe(const Config::CosmeticAbilityConfigData& data);
    // A row under parent with the children the wrapper looks for.
    static Engine::GameObject* CreateRow(Engine::GameObject* parent, const std::string& name, Engine::Vec2 pos, Engine::Vec2 size);
};

}  // namespace Quill::Whiskerdom::UI
