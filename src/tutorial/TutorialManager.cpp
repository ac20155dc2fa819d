#include "tutorial/TutorialManager.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(TutorialManager)

using namespace UI::UILayout;

namespace {

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, '|')) out.push_back(part);
    if (!s.empty() && s.back() == '|') out.emplace_back();
    return out;
}

constexpr float kBlockSize = 4000;  // each panel covers the screen on its own

}  // namespace

int32_t TutorialManager::ResumeStep(int32_t saved) {
    switch (saved) {
        case 1004: case 1006: return 1005;
        case 1008: return 1007;
        case 1009: case 1011: return 1010;
        case 1013: return 1012;
        case 1015: case 1016: return 1014;
        case 1017: case 1019: case 1020: return 1018;
        default: return saved;
    }
}

void TutorialManager::Awake() {
    Build();
    if (auto* gm = GameManager::Instance()) gm->GameData().TutorialStep = ResumeStep(gm->GameData().TutorialStep);
}

void TutorialManager::Build() {
    Engine::GameObject& root = gameObject();
    if (!root.GetComponent<Engine::RectTransform>()) root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = 30;  // above the HUD and its popups
    root.AddComponent<Engine::CanvasScaler>();
    blockUI = Fill(&root, "BlockUI");
    auto block = [&](const char* name) {
        Engine::RectTransform* r = Rect(&blockUI->gameObject(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBlockSize, kBlockSize});
        r->gameObject().AddComponent<Engine::Image>()->color = Hex("#1a0f08b0");
        r->gameObject().SetActive(false);
        return r;
    };
    topBlock = block("TopBlock");
    bottomBlock = block("BottomBlock");
    leftBlock = block("LeftBlock");
    rightBlock = block("RightBlock");
    tutorialUIFocus = Rect(&blockUI->gameObject(), "Focus", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* frame = tutorialUIFocus->gameObject().AddComponent<Engine::Image>();
    frame->sprite = "Sprites/UI/FocusFrame";
    frame->type = Engine::ImageType::Sliced;
    frame->raycastTarget = false;
    Engine::Image* hand = Img(&tutorialUIFocus->gameObject(), "Hand", "Sprites/UI/Hand", {40, -40}, {110, 130}, {0.5f, 0.5f});
    hand->raycastTarget = false;
    auto& ht = hand->gameObject().transform();
    const Engine::Vec3 hp = ht.LocalPosition();
    Engine::Tweens::Of(world()).MoveLocal(ht, {hp.x + 18, hp.y - 18, hp.z}, 0.5f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, true).SetUnscaled();
    tutorialUIFocus->gameObject().SetActive(false);
    Engine::RectTransform* avoid = Fill(&root, "AvoidTouch");
    avoid->gameObject().AddComponent<Engine::Image>()->color = Hex("#00000000");
    avoidTouch = &avoid->gameObject();
    avoidTouch->SetActive(false);
    tutorialSceneFocus = world().CreateObject("TutorialSceneFocus", &root);
}

Engine::GameObject* TutorialManager::FindTarget(const std::string& rootName, const std::string& name, bool activate) const {
    if (rootName.empty()) return world().Find(name);
    Engine::GameObject* root = nullptr;
    for (Engine::Scene* s : {&world().ActiveScene(), &world().PersistentScene()}) {
        for (size_t i = 0; i < s->RootCount() && !root; ++i) root = Utils::GameUtilities::GetGameObjectByName(s->Root(i), rootName);
        if (root) break;
    }
    if (!root) return nullptr;
    Engine::GameObject* target = Utils::GameUtilities::GetGameObjectByName(root, name);
    if (target && activate && !target->ActiveSelf()) target->SetActive(true);
    return target;
}

void TutorialManager::TriggerTutorial(float delayBlock) {
    GameManager* gm = GameManager::Instance();
    auto* config = LocalDataManager::Instance();
    if (!gm || !config) return;
    currentStep = config->GetTutorialConfig(gm->GameData().TutorialStep);
    if (!currentStep || currentStep->stageId != gm->GameData().StageId) return;
    const std::vector<std::string> f = Split(currentStep->param);
    if (f.size() < 2) {
        world().GetLog().Warning("Tutorial: step " + std::to_string(currentStep->id) + " has no target in '" + currentStep->param + "'");
        return;
    }
    const bool ui = currentStep->type == Config::TutorialType::UIInteraction;
    if (ui)
        if (auto* hud = UIManager::Instance()) hud->ActiveUIForTutorial();
    Engine::GameObject* target = FindTarget(f[0], f[1], ui);
    if (!target) {
        // The player must never wait behind an overlay whose target is missing.
        world().GetLog().Warning("Tutorial: step " + std::to_string(currentStep->id) + " target '" + currentStep->param + "' not found");
        return;
    }
    switch (currentStep->type) {
        case Config::TutorialType::CameraFocus: {
            Engine::GameObject* cam = cameraTr;
            if (!cam)
                if (Engine::Camera* main = Engine::Camera::Main(world())) cam = &main->gameObject();
            if (!cam) return;
            const Engine::Vec3 p = cam->transform().Position();
            Engine::Tweens::Of(world()).Move(cam->transform(), {p.x, target->transform().Position().y, p.z}, 0.5f).OnComplete([this] {
                CompleteStep();
                TriggerTutorial(0);
            });
            break;
        }
        case Config::TutorialType::ObjectInteraction: {
            const float w = f.size() > 2 ? std::strtof(f[2].c_str(), nullptr) : 1.0f;
            const float h = f.size() > 3 ? std::strtof(f[3].c_str(), nullptr) : 1.0f;
            ShowBlockUI(delayBlock, target, {w, h}, 10);
            break;
        }
        case Config::TutorialType::UIInteraction:
            if (auto* rect = target->GetComponent<Engine::RectTransform>()) ShowBlockUI(delayBlock, currentStep->setParent, rect, 10);
            break;
    }
}

void TutorialManager::ShowBlockUI(float delayShow, bool setParent, Engine::RectTransform* pointer, float offset) {
    if (IsShowTutorial) return;
    IsShowTutorial = true;
    avoidTouch->SetActive(true);
    Engine::Weak<Engine::RectTransform> weakPointer(pointer);
    Engine::DelayedCalls::Of(world()).After(delayShow + 0.1f, [this, weakPointer, setParent, offset] {
        Engine::RectTransform* target = weakPointer.Get();
        if (!IsShowTutorial) return;
        if (!target || !target->gameObject().ActiveInHierarchy()) {
            // Its target went away meanwhile: let the player go on.
            HideBlockUI(false);
            return;
        }
        const Engine::Vec2 s = target->Size();
        auto& hole = *tutorialUIFocus;
        if (setParent) {
            hole.gameObject().SetParent(&target->gameObject(), false);
            hole.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            hole.SetAnchoredPosition({0, 0});
        } else {
            hole.gameObject().SetParent(target->gameObject().Parent(), false);
            const auto c = target->WorldCorners();
            const Engine::Vec2 mid = (c[0] + c[2]) * 0.5f;
            hole.transform().SetPosition({mid.x, mid.y, 0});
        }
        hole.SetSize({s.x + offset + 200, s.y + offset + 200});
        hole.gameObject().SetParent(&blockUI->gameObject(), true);
        hole.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        hole.transform().SetLocalScale({1, 1, 1});
        ShrinkHole({s.x + offset, s.y + offset}, offset);
    }, this);
}

void TutorialManager::ShowBlockUI(float delayShow, Engine::GameObject* pointer, Engine::Vec2 size, float offset) {
    if (IsShowTutorial) return;
    IsShowTutorial = true;
    avoidTouch->SetActive(true);
    Engine::Weak<Engine::GameObject> weakPointer(pointer);
    Engine::DelayedCalls::Of(world()).After(delayShow, [this, weakPointer, size, offset] {
        Engine::GameObject* target = weakPointer.Get();
        if (!IsShowTutorial) return;
        if (!target || !target->ActiveInHierarchy()) {
            HideBlockUI(false);
            return;
        }
        tutorialSceneFocus->SetParent(target, false);
        tutorialSceneFocus->transform().SetLocalPosition({0, 0, 0});
        tutorialSceneFocus->SetParent(&gameObject(), true);
        Engine::Camera* cam = Engine::Camera::Main(world());
        const Engine::Vec2 screen = cam ? cam->WorldToScreenPoint(tutorialSceneFocus->transform().Position().xy()) : Engine::Vec2{};
        auto& hole = *tutorialUIFocus;
        hole.gameObject().SetParent(&blockUI->gameObject(), true);
        hole.transform().SetPosition({screen.x, screen.y, 0});
        hole.SetSize({size.x * 100 + 200, size.y * 100 + 200});
        ShrinkHole({size.x * 100, size.y * 100}, offset);
    }, this);
}

void TutorialManager::ShrinkHole(Engine::Vec2 finalSize, float offset) {
    auto& hole = *tutorialUIFocus;
    const Engine::Vec2 p = hole.AnchoredPosition();
    LayoutBlocks(p, hole.Size(), offset);
    Engine::Tweens::Of(world())
        .Vector2(&hole, [&hole] { return hole.Size(); },
                 [this, &hole, p, offset](Engine::Vec2 v) {
                     hole.SetSize(v);
                     LayoutBlocks(p, v, offset);
                 },
                 finalSize, 0.5f)
        .OnComplete([this] { avoidTouch->SetActive(false); });
}

void TutorialManager::LayoutBlocks(Engine::Vec2 p, Engine::Vec2 f, float o) {
    tutorialUIFocus->gameObject().SetActive(true);
    for (auto* b : {topBlock, bottomBlock, leftBlock, rightBlock}) b->gameObject().SetActive(true);
    topBlock->SetAnchoredPosition({p.x, p.y + (topBlock->Size().y + f.y) / 2 + o});
    bottomBlock->SetAnchoredPosition({p.x, p.y - (bottomBlock->Size().y + f.y) / 2 - o});
    leftBlock->SetHeight(f.y + 2 * o);
    rightBlock->SetHeight(f.y + 2 * o);
    leftBlock->SetAnchoredPosition({p.x - (leftBlock->Size().x + f.x) / 2 - o, p.y});
    rightBlock->SetAnchoredPosition({p.x + (rightBlock->Size().x + f.x) / 2 + o, p.y});
}

void TutorialManager::HideBlockUI(bool completeStep) {
    if (!IsShowTutorial) return;
    Engine::Tweens::Of(world()).Kill(tutorialUIFocus);
    Engine::DelayedCalls::Of(world()).CancelTarget(this);
    tutorialUIFocus->gameObject().SetActive(false);
    tutorialUIFocus->gameObject().SetParent(&blockUI->gameObject(), true);
    for (auto* b : {topBlock, bottomBlock, leftBlock, rightBlock}) b->gameObject().SetActive(false);
    avoidTouch->SetActive(false);
    IsShowTutorial = false;
    if (completeStep) CompleteStep();
}

void TutorialManager::CompleteStep() {
    if (!currentStep) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto* hud = UIManager::Instance();
    if (currentStep->toHomeScreen && hud) hud->HidePopups();
    gm->GameData().TutorialStep = currentStep->nextId;
    gm->SaveGameData();
    const int32_t next = gm->GameData().TutorialStep;
    if (next == 1018) TriggerTutorial(0);
    if (next == 1021 && hud) {
        hud->ActiveAllUI();
        hud->DisableFeature();
    }
}

}  // namespace Quill::Whiskerdom::Manager
