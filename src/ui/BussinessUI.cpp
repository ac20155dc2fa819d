/*
 * Builds a popup for one stage and refills it each time it is shown. Create lays the widgets out
 * and leaves the screen inactive, Start connects both ways of closing to Hide, and Show loads the
 * stage before it activates the screen and fills in name, picture and products. The product cells
 * are the shared state: they stay under itemContainer between calls, and Show matches them to
 * products by index.
 */
#include "ui/BussinessUI.h"

#include "audio/GameAudioManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(BussinessUI)

using Utils::GameUtilities;
using namespace UILayout;

BussinessUI* BussinessUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "BussinessUI")->gameObject();
    auto* ui = screen->AddComponent<BussinessUI>();
    Engine::Image* dim = Fill(screen, "BgClose")->gameObject().AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10a0");
    ui->bgClose = dim->gameObject().AddComponent<Engine::Button>();
    // Without a transition the full-screen dim keeps its look while it is pressed.
    ui->bgClose->transition = Engine::ButtonTransition::None;

    // The stage's name on the title bar, its picture, then what it sells.
    Engine::Image* panel = Img(screen, "Panel", "Sprites/UI/Panel", {0, 0}, {900, 1010}, {0.5f, 0.5f}, true);
    Engine::GameObject* p = &panel->gameObject();
    Engine::Image* header = Img(p, "Header", "Sprites/UI/PanelHeader", {0, 415}, {620, 130}, {0.5f, 0.5f}, true);
    ui->txtStageName = Txt(&header->gameObject(), "TxtStageName", "", 56, {0, 4}, {580, 90}, kCream);
    ui->closeBtn = Btn(p, "CloseBtn", "Sprites/UI/IconClose", {365, 415}, {110, 114}, {0.5f, 0.5f}, false);

    ui->imgStageIcon = Img(p, "ImgStageIcon", "", {0, 180}, {330, 308});
    ui->imgStageIcon->raycastTarget = false;
    Engine::Image* caption = Img(p, "Caption", "Sprites/UI/CounterBg", {0, -30}, {560, 80}, {0.5f, 0.5f}, true);
    Txt(&caption->gameObject(), "Text", "On the shelves", 40, {0, 0}, {520, 64}, "#ffe9b8");

    // Up to eight products: two rows of four.
    Engine::RectTransform* grid = Rect(p, "ItemContainer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {760, 360}, {0.5f, 1});
    auto* layout = grid->gameObject().AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({170, 170});
    layout->SetSpacing({26, 20});
    layout->SetConstraint(Engine::GridConstraint::FixedColumnCount);
    layout->SetConstraintCount(4);
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    ui->itemContainer = &grid->gameObject();
    screen->SetActive(false);
    return ui;
}

void BussinessUI::Start() {
    auto close = [this] {
        // The sound is optional: without an audio manager the popup still hides.
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonClose);
        Hide();
    };
    GameUtilities::AddListener(bgClose, close);
    GameUtilities::AddListener(closeBtn, close);
}

void BussinessUI::Hide() { gameObject().SetActive(false); }

void BussinessUI::Show(int stageId) {
    auto* config = Manager::LocalDataManager::Instance();
    if (!config) return;
    std::unique_ptr<Config::StageConfigData> stage;
    try {
        stage = config->LoadStageConfig(stageId);
    } catch (const std::exception& e) {
        // A map node of a stage this build does not have: the popup stays shut.
        world().GetLog().Warning(std::string("Stage information: ") + e.what());
    }
    // Both a thrown error and a null result end here, before any widget is touched, so a popup
    // already open on another stage keeps its contents.
    if (!stage) return;
    gameObject().SetActive(true);
    const auto& sprites = config->SpriteDataAssets();
    imgStageIcon->sprite = sprites.GetStageIconById(stageId, false);
    GameUtilities::SetText(txtStageName, stage->name);
    const size_t count = stage->products.size();
    for (size_t i = 0; i < count; ++i) {
        // A null child means the cells have run out. With four cells left from an earlier stage
        // and six products, cells 0 to 3 are reused and two more are made.
        Engine::GameObject* cell = itemContainer->Child(i);
        if (!cell) {
            try {
                cell = Engine::Template::Instantiate(world(), itemPref, itemContainer);
            } catch (const std::exception& e) {
                // A broken cell template shows the cells there are, not a crash.
                world().GetLog().Error(std::string("Stage information: ") + e.what());
                // Later cells would come from the same template, so filling stops here and the
                // cells already filled stay visible.
                break;
            }
        }
        // A reused cell may have been switched off by a stage with fewer products.
        cell->SetActive(true);
        if (Engine::GameObject* icon = cell->Child(0))
            if (auto* img = icon->GetComponent<Engine::Image>()) img->sprite = sprites.GetProductSprite(stage->products[i].product);
    }
    // With three products and eight cells, cells 3 to 7 are hidden but kept for a later stage.
    for (size_t i = count; i < itemContainer->ChildCount(); ++i) itemContainer->Child(i)->SetActive(false);
}

}  // namespace Quill::Whiskerdom::UI
