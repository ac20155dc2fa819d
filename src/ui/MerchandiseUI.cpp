/*
 * Shows the goods list by matching the configured entries against the owned ones, one row per
 * configured entry. SetData activates the screen, rebuilds the wrappers and reuses the row objects
 * already under the container, adding rows when there are too few. Hide just deactivates the
 * screen, so the rows remain for the next SetData.
 */
#include "ui/MerchandiseUI.h"

#include <algorithm>

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(MerchandiseUI)

using Utils::GameUtilities;
using namespace UILayout;

MerchandiseUI* MerchandiseUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "MerchandiseUI")->gameObject();
    auto* ui = screen->AddComponent<MerchandiseUI>();
    // Named as on the HUD button that opens it.
    ListPopup list = BuildListPopup(screen, "Goods");
    ui->bgClose = list.bgClose;
    ui->closeBtn = list.closeBtn;
    ui->container = list.container;
    ui->scrollRect = list.scrollRect;

    // The first row; the others are built alike as the list needs them.
    ui->itemObj = MerchandiseItem::CreateRow(ui->container);
    screen->SetActive(false);
    return ui;
}

void MerchandiseUI::Start() {
    // One handler serves both the background and the close button, so either way out sounds and
    // acts alike.
    auto close = [this] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonClose);
        Hide();
    };
    GameUtilities::AddListener(bgClose, close);
    GameUtilities::AddListener(closeBtn, close);
}

void MerchandiseUI::SetData(const std::vector<Config::MerchandiseConfigData>& configList,
                            const std::vector<Data::MerchandiseData>& dataList, MerchandiseItem::Callback callback) {
    gameObject().SetActive(true);
    // Destroys the old wrappers, so pointers to them end here. The row objects stay under the
    // container and are wrapped anew below.
    items.clear();
    lastUnlock = true;
    for (size_t i = 0; i < configList.size(); ++i) {
        canUnlock = false;
        Engine::GameObject* row = container->ChildCount() < i + 1 ? MerchandiseItem::CreateRow(container) : container->Child(i);
        row->SetActive(true);
        auto item = std::make_unique<MerchandiseItem>(row);
        const Config::MerchandiseConfigData& config = configList[i];
        auto owned = std::find_if(dataList.begin(), dataList.end(), [&](const auto& m) { return m.Type == config.type; });
        const Data::MerchandiseData* unlockData = owned != dataList.end() ? &*owned : nullptr;
        // Only the first merchandise not owned yet, in list order, can be bought.
        if (!unlockData && lastUnlock) {
            // The flag stays true until the first entry not owned, which uses it up. For owned,
            // missing, missing, canUnlock becomes false, true, false.
            lastUnlock = false;
            canUnlock = true;
        }
        // The callback is copied, not moved, because the following rows need it too.
        item->SetData(config, unlockData, canUnlock, callback);
        items.push_back(std::move(item));
    }
    // Surplus rows from a longer list are hidden, not destroyed: with five rows and three entries,
    // children 3 and 4 go dark until a longer list activates them again.
    for (size_t i = configList.size(); i < container->ChildCount(); ++i) container->Child(i)->SetActive(false);
    StartRoutine(GameUtilities::ScrollToTop(scrollRect));
    auto* gm = Manager::GameManager::Instance();
    if (gm && gm->GameData().TutorialStep == 1013)
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0.75f);
}

void MerchandiseUI::Hide() { gameObject().SetActive(false); }

}  // namespace Quill::Whiskerdom::UI
