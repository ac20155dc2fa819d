#include "ui/TierAbilityItemUI.h"

#include <cmath>
#include <fmt/format.h>

#include "core/GameUtilities.h"
#include "progression/CosmeticManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

using Utils::GameUtilities;
using namespace UILayout;

TierAbilityItemUI::TierAbilityItemUI(Engine::GameObject* row) {
    lockObj = GameUtilities::GetGameObjectByName(row, "LockIcon");
    abilityText = GameUtilities::GetComponentByName<Engine::Text>(row, "AttText");
}

void TierAbilityItemUI::SetData(const Config::CosmeticAbilityConfigData& data, bool unlocked, Engine::Color color) {
    if (lockObj) lockObj->SetActive(!unlocked);
    GameUtilities::SetText(abilityText, Describe(data));
    // A locked tier shows, paler, as something to aim for; still readable on the dark row.
    const Engine::Color pale{(color.r + 1) / 2, (color.g + 0.95f) / 2, (color.b + 0.88f) / 2, 0.8f};
    if (abilityText) abilityText->color = unlocked ? color : pale;
}

std::string TierAbilityItemUI::Percent(float fraction) {
    // Floats carry noise (0.002 × 100 is 0.20000002); one decimal is all a player reads.
    return GameUtilities::FormatPercent(fraction);
}

std::string TierAbilityItemUI::Describe(const Config::CosmeticAbilityConfigData& data) {
    // An ability nothing reads (a configuration may still carry one) is not shown as a bonus.
    if (!Manager::CosmeticManager::AbilityTakesEffect(data.ability)) return "No bonus";
    return GameUtilities::FormatText(data.description, Percent(data.value));
}

Engine::GameObject* TierAbilityItemUI::CreateRow(Engine::GameObject* parent, const std::string& name, Engine::Vec2 pos, Engine::Vec2 size) {
    Engine::Image* bg = Img(parent, name, "Sprites/UI/InkRow", pos, size, {0.5f, 0.5f}, true);
    bg->raycastTarget = false;
    Engine::GameObject* row = &bg->gameObject();
    Txt(row, "AttText", "", 34, {30, 0}, {size.x - 150, size.y - 10}, kCream, true, 3);
    Engine::Image* lock = Img(row, "LockIcon", "Sprites/UI/IconLock", {-size.x / 2 + 50, 0}, {50, 58});
    lock->raycastTarget = false;
    return row;
}

}  // namespace Quill::Whiskerdom::UI
