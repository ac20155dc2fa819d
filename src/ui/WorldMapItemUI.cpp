/*
 * Binds one map node's picture, name, bubble and tag to a stage. The constructor looks the parts
 * up once and wires the button; SetData then fills them for a given stage and can be called again
 * with another. The tap handler reads stageId when it runs, so it reports the id set last, or 0
 * before any SetData.
 */
#include "ui/WorldMapItemUI.h"

#include "audio/GameAudioManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quill::Whiskerdom::UI {

using Utils::GameUtilities;

WorldMapItemUI::WorldMapItemUI(Engine::GameObject* node, std::function<void(int)> onTap) {
    itemIcon = node->GetComponent<Engine::Image>();
    if (Engine::GameObject* name = node->FindDeep("NameText")) itemName = name->GetComponent<Engine::Text>();
    bubbleObj = node->FindDeep("Bubble");
    soonObj = node->FindDeep("SoonTag");
    btn = node->GetComponent<Engine::Button>();
    GameUtilities::AddListener(btn, [this, onTap = std::move(onTap)] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonOpen);
        if (onTap) onTap(stageId);
    });
}

void WorldMapItemUI::SetData(int id, bool active, const std::string& name, bool beyondReach) {
    stageId = id;
    if (bubbleObj) bubbleObj->SetActive(active);
    // Moving on never leads here: the map must not promise the road does.
    if (soonObj) soonObj->SetActive(beyondReach && !active);
    if (itemIcon)
        if (auto* config = Manager::LocalDataManager::Instance()) {
            itemIcon->sprite = config->SpriteDataAssets().GetStageIconById(id, !active);
            // The native size comes from the sprite, so this has to follow the assignment.
            itemIcon->SetNativeSize();
        }
    GameUtilities::SetText(itemName, name);
}

}  // namespace Quill::Whiskerdom::UI
