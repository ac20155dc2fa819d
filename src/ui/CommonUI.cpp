#include "ui/CommonUI.h"

#include <string>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(CommonUI)

void CommonUI::RefreshCurrency() {
    auto* gm = Manager::GameManager::Instance();
    if (!gm) return;
    const Data::GameData& data = gm->GameData();
    Utils::GameUtilities::SetText(goldText, Utils::GameUtilities::ConvertGold(data.CurrentStage.Gold));
    Utils::GameUtilities::SetText(diamondText, std::to_string(data.Diamond));
}

}  // namespace Quill::Whiskerdom::UI
