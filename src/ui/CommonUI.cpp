/*
 * Writes the gold of the current stage and the diamond count into the HUD, shrinking a number that
 * is too wide for its counter.
 */
#include "ui/CommonUI.h"

#include <string>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include <utility>
#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CommonUI)

namespace {
void ShowFitted(Engine::Text* text, std::string value, float size, float width) {
    if (!text) return;
    // The width is measured at the full size, not the current one, so repeated refreshes do not
    // keep shrinking the text. A value 500 wide at size 56 in a width of 250 gets 56 * 250 / 500 =
    // 28.
    const float wide = Engine::TextMetrics::Of(text->world()).Measurer().Width(value, size, text->Bold());
    text->SetFontSize(wide > width ? size * width / wide : size);
    Utils::GameUtilities::SetText(text, std::move(value));
}
}  // namespace

void CommonUI::RefreshCurrency() {
    auto* gm = Manager::GameManager::Instance();
    if (!gm) return;
    const Data::GameData& data = gm->GameData();
    ShowFitted(goldText, Utils::GameUtilities::ConvertGold(data.CurrentStage.Gold), textSize, textWidth);
    ShowFitted(diamondText, std::to_string(data.Diamond), textSize, textWidth);
}

}  // namespace Quill::Whiskerdom::UI
