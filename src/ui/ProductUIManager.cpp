/*
 * Runs the two product popups on one shared world-space canvas. Showing either one moves the whole
 * canvas to the given position, sets the popup's side and hides the other, so the two are not open
 * together. RefreshProductUI refills the upgrade popup only while it is open, and Update closes
 * whatever is open on a tap outside. The Show methods use both popups without a null check, so
 * Build must have run before them.
 */
#include "ui/ProductUIManager.h"

#include "engine/DelayedCalls.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/TutorialManager.h"
#include "ui/LevelUpProductUI.h"
#include "ui/NewProductUI.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(ProductUIManager)

void ProductUIManager::Awake() {
    // An instance that fails to register builds no canvas and no popups.
    if (!RegisterInstance()) return;
    Build();
}

void ProductUIManager::Build() {
    Engine::GameObject& root = gameObject();
    // Each part is added only when it is missing, so a canvas or popup that is already set up
    // keeps its settings.
    if (!root.GetComponent<Engine::RectTransform>()) root.AddComponent<Engine::RectTransform>()->SetSizeDelta({10, 10});
    if (!root.GetComponent<Engine::Canvas>()) {
        auto* canvas = root.AddComponent<Engine::Canvas>();
        canvas->renderMode = Engine::CanvasRenderMode::WorldSpace;
        canvas->sortingLayer = "Effects";
        canvas->sortingOrder = 100;
    }
    // 100 canvas units to the world unit, like every label.
    root.transform().SetLocalScale({0.01f, 0.01f, 1});
    if (!newProductUI) newProductUI = UI::NewProductUI::Create(&root);
    if (!levelProductUI) levelProductUI = UI::LevelUpProductUI::Create(&root);
}

Engine::GameObject* ProductUIManager::iconGem() const { return levelProductUI ? levelProductUI->GemIcon() : nullptr; }

namespace {
void Place(Engine::GameObject& popup, Engine::GameObject* background, float x, float bgScale) {
    auto* rt = popup.GetComponent<Engine::RectTransform>();
    // The popup grows away from the label: its pivot sits on the label's side.
    rt->SetPivot({x < 0 ? 1.0f : 0.0f, 0.5f});
    // For x = -65 the pivot is the popup's right edge, which lands 65 canvas units, or 0.65 world
    // units, left of the label, and the popup extends further left from there.
    rt->SetAnchoredPosition({x, 0});
    if (background) background->transform().SetLocalScale({bgScale, 1, 1});
}
}  // namespace

void ProductUIManager::ShowUpgradeProductUI(Engine::Vec2 pos, const Data::ProductData& productData) {
    transform().SetPosition({pos.x, pos.y, 0});
    // A label right of x = 0 gets its popup on the left and the others on the right, so it opens
    // towards the middle. A background scale of -1 mirrors the picture; the two popups use
    // opposite signs for the same side.
    const bool right = pos.x > 0;
    Place(levelProductUI->gameObject(), levelProductUI->BackGround(), right ? -65.0f : 65.0f, right ? -1.0f : 1.0f);
    newProductUI->gameObject().SetActive(false);
    levelProductUI->Show(&productData);
    // Comes after the popup's own Show, so that the hold on the gem has the last word on whether
    // it is visible.
    ShowGem();
}

void ProductUIManager::ShowNewProductUI(Engine::Vec2 pos, const Config::StageProductConfigData& productConfig) {
    transform().SetPosition({pos.x, pos.y, 0});
    const bool right = pos.x > 0;
    Place(newProductUI->gameObject(), newProductUI->BackGround(), right ? -50.0f : 50.0f, right ? 1.0f : -1.0f);
    levelProductUI->gameObject().SetActive(false);
    newProductUI->Show(productConfig);
}

void ProductUIManager::RefreshProductUI(const Data::ProductData& productData) {
    if (levelProductUI && levelProductUI->gameObject().ActiveSelf()) {
        levelProductUI->Show(&productData);
        ShowGem();
    }
}

void ProductUIManager::ShowGem() {
    if (Engine::GameObject* gem = iconGem()) gem->SetActive(!gemHeld_ && !levelProductUI->MaxLevel());
}

void ProductUIManager::HoldGem() {
    gemHeld_ = true;
    if (Engine::GameObject* gem = iconGem()) gem->SetActive(false);
}

void ProductUIManager::ReleaseGem() {
    // The hold lasts through the delay, so a refresh in that time still keeps the gem hidden. The
    // popup may have been closed by the time the call runs, hence the second look at it.
    Engine::DelayedCalls::Of(world()).After(kGemBackSeconds, [this] {
        gemHeld_ = false;
        if (levelProductUI && levelProductUI->gameObject().ActiveSelf()) ShowGem();
    }, this);
}

void ProductUIManager::HideProductUI() {
    if (newProductUI) newProductUI->gameObject().SetActive(false);
    if (levelProductUI) levelProductUI->gameObject().SetActive(false);
}

void ProductUIManager::UpdateButtonState() {
    if (newProductUI) newProductUI->UpdateButtonState();
    if (levelProductUI) levelProductUI->UpdateButtonState();
}

bool ProductUIManager::AnyOpen() const {
    return (newProductUI && newProductUI->gameObject().ActiveSelf()) || (levelProductUI && levelProductUI->gameObject().ActiveSelf());
}

void ProductUIManager::Update() {
    // A tap anywhere but on the open popup closes it (a tap on a label opens that one's).
    Engine::Input& in = world().GetInput();
    if (!in.PointerDown() || !AnyOpen()) return;
    // While a tutorial is showing, a tap elsewhere leaves the popup open.
    if (auto* tutorial = TutorialManager::Instance(); tutorial && tutorial->IsShowTutorial) return;
    auto hits = Engine::EventSystem::Of(world()).RaycastAll(in.PointerPosition());
    // Only the frontmost hit counts. Its parents are climbed, and meeting this object on the way
    // means the tap landed inside a popup; a tap that hits nothing closes the popup as well.
    if (!hits.empty())
        for (const Engine::GameObject* g = hits.front().gameObject; g; g = g->Parent())
            if (g == &gameObject()) return;
    HideProductUI();
}

}  // namespace Quill::Whiskerdom::Manager
