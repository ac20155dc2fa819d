#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/NumberText.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CameraManager.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(TutorialManager)

namespace {

constexpr Engine::Vec2 kCentre{0.5f, 0.5f};

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

bool ParseFloat(std::string_view text, float& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    return Engine::ParseNumber(text, out) && std::isfinite(out) && out >= 0;
}

Engine::GameObject* FindIn(Engine::GameObject& root, std::string_view name, bool activeOnly) {
    if (root.Name() == name && (!activeOnly || root.ActiveInHierarchy())) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (Engine::GameObject* hit = FindIn(*root.Child(i), name, activeOnly)) return hit;
    return nullptr;
}

void Show(Engine::RectTransform* rect, bool shown) {
    if (rect) rect->gameObject().SetActive(shown);
}

// An image's picture; null without one. The overlay only reads its shape,
// so a missing file is no reason to stop.
const Engine::Sprite* PictureOf(const Engine::Image* image) {
    if (!image) return nullptr;
    const std::string& path = image->overrideSprite.empty() ? image->sprite : image->overrideSprite;
    if (path.empty()) return nullptr;
    Engine::World& w = image->world();
    return Engine::SpriteLibrary::Of(w).TryGet(w, path);
}

// The radius of an element's rounded corners as drawn, in its own units;
// negative when its picture names none.
float CornerRadius(Engine::GameObject& g) {
    auto* image = g.GetComponent<Engine::Image>();
    auto* rect = g.GetComponent<Engine::RectTransform>();
    if (!image || !rect || !image->IsActiveAndEnabled()) return -1;
    const Engine::Sprite* s = PictureOf(image);
    if (!s || s->cornerRadius < 0 || s->pixelSize.x <= 0 || s->pixelSize.y <= 0) return -1;
    const Engine::Rect r = rect->GetRect();
    if (image->type == Engine::ImageType::Sliced && s->HasBorder()) {
        // Corners a unit to the pixel, shrunk together where they would not fit.
        const float across = s->borderLeft + s->borderRight, up = s->borderBottom + s->borderTop;
        float k = 1;
        if (across > r.w && across > 0) k = std::min(k, r.w / across);
        if (up > r.h && up > 0) k = std::min(k, r.h / up);
        return s->cornerRadius * k;
    }
    // Stretched over the rectangle (or fitted in it): the lesser stretch bounds the corner.
    return s->cornerRadius * std::min(r.w / s->pixelSize.x, r.h / s->pixelSize.y);
}

}  // namespace

void TutorialManager::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("cameraTr", cameraTr);
    v.Ref("tutorialSceneFocus", tutorialSceneFocus);
    v.Ref("tutorialUIFocus", tutorialUIFocus);
    v.Ref("blockUI", blockUI);
    v.Ref("topBlock", topBlock);
    v.Ref("bottomBlock", bottomBlock);
    v.Ref("leftBlock", leftBlock);
    v.Ref("rightBlock", rightBlock);
    v.Ref("avoidTouch", avoidTouch);
    v.Ref("pointerPaw", pointerPaw);
    v.Ref("holeRim", holeRim);
    v.Ref("holeFrame", holeFrame);
    v.Ref("hintBox", hintBox);
    v.Ref("hintText", hintText);
    v.Field("hints", hints);
}

void TutorialManager::Awake() {
    // A restart inside a sequence goes back to where that sequence begins; the
    // save catches up with the next write.
    if (GameManager* gm = GameManager::Instance()) {
        int32_t& step = gm->GameData().TutorialStep;
        step = ResumeStep(step);
    }
    camera_ = cameraTr;
    if (auto* paw = pointerPaw ? pointerPaw->GetComponent<Engine::RectTransform>() : nullptr) pawAnchor_ = paw->AnchorMin();
    SetOverlayShown(false);
}

void TutorialManager::OnDestroy() {
    StopPending();
    SingletonMonoDontDestroy<TutorialManager>::OnDestroy();
}

int32_t TutorialManager::ResumeStep(int32_t saved) {
    switch (saved) {
        // The new-product popup is gone after a restart: frame the label that opens it.
        case 1003: return 1002;
        case 1004:
        case 1006: return 1005;
        case 1008: return 1007;
        case 1009:
        case 1011: return 1010;
        case 1013: return 1012;
        case 1015:
        case 1016: return 1014;
        case 1017:
        case 1019:
        case 1020: return 1018;
        default: return saved;
    }
}

int32_t TutorialManager::SavedStep() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameData().TutorialStep : 0;
}

Engine::GameObject* TutorialManager::FindTarget(Engine::World& world, std::string_view root, std::string_view name) {
    if (root.empty()) return world.Find(name);
    // A screen that is hidden now is still where its element lives.
    for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (Engine::GameObject* top = FindIn(*scene->Root(i), root, false)) return FindIn(*top, name, false);
    return nullptr;
}

bool TutorialManager::CameraMoving() const {
    Engine::GameObject* cam = movingCamera_.Get();
    return cameraMoving_ && cam && Engine::Tweens::Of(world()).IsTweening(cam);
}

Engine::GameObject* TutorialManager::SceneCamera() {
    // The camera belongs to the game scene and goes with it; the manager stays.
    if (Engine::GameObject* cam = camera_.Get(); cam && !cam->IsDestroyed()) return cam;
    Engine::Camera* main = Engine::Camera::Main(world());
    cameraTr = main ? &main->gameObject() : nullptr;
    camera_ = cameraTr;
    return cameraTr;
}

void TutorialManager::TriggerTutorial(float delayBlock) {
    GameManager* gm = GameManager::Instance();
    LocalDataManager* config = LocalDataManager::Instance();
    if (!gm || !config) return;
    const Data::GameData& data = gm->GameData();
    const Config::TutorialConfig* step = config->GetTutorialConfig(data.TutorialStep);
    if (!step) {
        currentStep.reset();
        return;
    }
    currentStep = *step;
    if (step->stageId != data.StageId) return;
    // An overlay whose target went since (the HUD set for the stage hid it,
    // the stage was replaced) is taken down here rather than a frame later,
    // so that the trigger that comes with the change is not lost to it.
    if (IsShowTutorial && TargetGone()) DropOverlay();
    // A step already on screen stays; a second trigger never replaces it.
    if (IsShowTutorial || CameraMoving()) return;

    const std::vector<std::string_view> fields = Split(step->param);
    const size_t needed = Config::TutorialConfig::FieldsFor(step->type);
    if (step->type == Config::TutorialType::UIInteraction)
        if (UIManager* hud = UIManager::Instance()) hud->ActiveUIForTutorial();
    Engine::Log& log = world().GetLog();
    if (fields.size() < needed) {
        log.Error(fmt::format("Tutorial: step {} param \"{}\" needs {} fields separated by '|'", step->id, step->param, needed));
        return;
    }
    Engine::GameObject* target = FindTarget(world(), fields[0], fields[1]);
    if (!target) {
        // Nothing to point at: show nothing rather than an overlay with no way out.
        log.Warning(fmt::format("Tutorial: step {} finds no \"{}\"{}", step->id, fields[1],
                                fields[0].empty() ? std::string() : fmt::format(" under \"{}\"", fields[0])));
        return;
    }

    switch (step->type) {
        case Config::TutorialType::CameraFocus:
            RunCameraStep(*step, *target);
            break;
        case Config::TutorialType::ObjectInteraction: {
            float w = 0, h = 0;
            if (!ParseFloat(fields[2], w) || !ParseFloat(fields[3], h)) {
                log.Error(fmt::format("Tutorial: step {} param \"{}\": width and height must be numbers", step->id, step->param));
                return;
            }
            if (!target->ActiveInHierarchy()) {
                log.Warning(fmt::format("Tutorial: step {} target \"{}\" is hidden", step->id, target->Path()));
                return;
            }
            ShowBlockUI(delayBlock, target, {w, h}, kOffset);
            break;
        }
        case Config::TutorialType::UIInteraction: {
            if (!fields[0].empty() && !target->ActiveSelf()) target->SetActive(true);
            auto* rect = target->GetComponent<Engine::RectTransform>();
            if (!rect) {
                log.Error(fmt::format("Tutorial: step {} target \"{}\" is not a UI element", step->id, target->Path()));
                return;
            }
            if (!target->ActiveInHierarchy()) {
                log.Warning(fmt::format("Tutorial: step {} target \"{}\" is hidden", step->id, target->Path()));
                return;
            }
            ShowBlockUI(delayBlock, step->setParent, rect, kOffset);
            break;
        }
    }
}

void TutorialManager::RunCameraStep(const Config::TutorialConfig& step, Engine::GameObject& target) {
    Engine::GameObject* cam = SceneCamera();
    if (!cam) {
        world().GetLog().Warning(fmt::format("Tutorial: step {} has no camera to move", step.id));
        return;
    }
    Engine::Vec3 to = cam->transform().Position();
    to.y = target.transform().Position().y;
    // Kept inside the edges the player can drag to, so the view never shows
    // the empty ground beyond the shop.
    if (!CameraManager::IsNull()) to.y = CameraManager::Instance()->ClampY(to.y);
    const int32_t id = step.id;
    cameraMoving_ = true;
    movingCamera_ = cam;
    Engine::Tweens::Of(world()).Move(cam->transform(), to, kCameraSeconds).OnComplete([this, id] {
        cameraMoving_ = false;
        // The move belongs to its step: a save that moved on meanwhile is not moved again.
        if (SavedStep() != id) return;
        CompleteStep();
        TriggerTutorial(0);
    });
}

void TutorialManager::ShowBlockUI(float delayShow, bool setParent, Engine::RectTransform* pointer, float offset) {
    if (IsShowTutorial || !pointer || !tutorialUIFocus || !blockUI) return;
    IsShowTutorial = true;
    placed_ = false;
    target_ = &pointer->gameObject();
    if (avoidTouch) avoidTouch->SetActive(true);
    Engine::Weak<Engine::RectTransform> weak(pointer);
    pendingCall_ = Engine::DelayedCalls::Of(world()).After(delayShow + 0.1f, [this, weak, setParent, offset] {
        pendingCall_ = 0;
        Engine::RectTransform* p = weak.Get();
        if (!p || !p->gameObject().ActiveInHierarchy()) {
            HideBlockUI(false);
            return;
        }
        PlaceAroundUI(setParent, *p, offset);
    }, this, true);
}

void TutorialManager::ShowBlockUI(float delayShow, Engine::GameObject* pointer, Engine::Vec2 size, float offset) {
    if (IsShowTutorial || !pointer || !tutorialUIFocus || !blockUI) return;
    IsShowTutorial = true;
    placed_ = false;
    target_ = pointer;
    if (avoidTouch) avoidTouch->SetActive(true);
    Engine::Weak<Engine::GameObject> weak(pointer);
    pendingCall_ = Engine::DelayedCalls::Of(world()).After(delayShow, [this, weak, size, offset] {
        pendingCall_ = 0;
        Engine::GameObject* p = weak.Get();
        if (!p || !p->ActiveInHierarchy()) {
            HideBlockUI(false);
            return;
        }
        PlaceAroundObject(*p, size, offset);
    }, this, true);
}

std::optional<TutorialManager::HoleSpot> TutorialManager::MeasureUI(Engine::RectTransform& pointer, bool setParent, float offset) {
    // The element may sit on the screen overlay or on a canvas in the shop
    // (the product popups); either way the hole goes where it is drawn.
    Engine::Canvas* canvas = nullptr;
    for (Engine::GameObject* g = &pointer.gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Engine::Canvas>()) canvas = c;
    Engine::Camera* camera = Engine::Camera::Main(world());
    const bool inShop = canvas && !canvas->IsOverlay();
    if (inShop && !camera) return std::nullopt;
    auto toScreen = [&](Engine::Vec2 p) { return inShop ? camera->WorldToScreenPoint(p) : p; };

    // Centred on the element's rectangle, or at its pivot when not parented to it.
    const Engine::Rect r = pointer.GetRect();
    const Engine::Vec2 centre = setParent ? pointer.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2}) : pointer.transform().Position().xy();
    // The size as drawn, in the overlay's units: a popup still scaling in or
    // a scaled list row gets a hole that fits.
    auto corners = pointer.WorldCorners();
    const Engine::Vec2 a = blockUI->WorldToLocal(toScreen(corners[0]));
    const Engine::Vec2 b = blockUI->WorldToLocal(toScreen(corners[2]));
    // The gap stands an offset and a half off the element all round; its
    // corners keep that distance from the element's own.
    const float corner = CornerRadius(pointer.gameObject());
    const float drawnScale = r.w > 0 ? std::fabs(b.x - a.x) / r.w : 0;
    const float radius = (corner < 0 ? kPlainRadius : corner * drawnScale) + 1.5f * offset;
    return HoleSpot{toScreen(centre), {std::fabs(b.x - a.x) + offset, std::fabs(b.y - a.y) + offset}, radius};
}

std::optional<TutorialManager::HoleSpot> TutorialManager::MeasureObject(Engine::GameObject& pointer, Engine::Vec2 size, float offset) {
    Engine::Camera* camera = Engine::Camera::Main(world());
    if (!camera) return std::nullopt;
    // 100 canvas units to the world unit at the reference screen; other
    // aspects scale the canvas and the camera differently, so measure it.
    const float canvasScale = std::max(1e-6f, blockUI->transform().LossyScale().x);
    const float perUnit = camera->PixelsPerUnit(world().GetInput().ScreenSize().y) / canvasScale;
    // A scene object's gap stands an offset off the size it is given.
    const float corner = CornerRadius(pointer);
    const float radius = (corner < 0 ? kPlainRadius : corner * std::fabs(pointer.transform().LossyScale().x) * perUnit) + offset;
    return HoleSpot{camera->WorldToScreenPoint(pointer.transform().Position().xy()), size * perUnit, radius};
}

void TutorialManager::PlaceHole(const HoleSpot& spot, float offset) {
    Engine::GameObject& focus = tutorialUIFocus->gameObject();
    if (focus.Parent() != &blockUI->gameObject()) focus.SetParent(&blockUI->gameObject(), false);
    focus.transform().SetLocalScale({1, 1, 1});
    focus.transform().SetLocalRotation(0);
    tutorialUIFocus->SetAnchors(kCentre, kCentre);
    focus.transform().SetPosition({spot.screen.x, spot.screen.y, 0});
    holeCentre_ = tutorialUIFocus->AnchoredPosition();
    holeRadius_ = spot.radius;
    offset_ = offset;
}

void TutorialManager::PlaceAroundUI(bool setParent, Engine::RectTransform& pointer, float offset) {
    Engine::Weak<Engine::RectTransform> weak(&pointer);
    measure_ = [this, weak, setParent, offset]() -> std::optional<HoleSpot> {
        Engine::RectTransform* p = weak.Get();
        return p ? MeasureUI(*p, setParent, offset) : std::nullopt;
    };
    std::optional<HoleSpot> spot = measure_();
    if (!spot) {
        HideBlockUI(false);
        return;
    }
    PlaceHole(*spot, offset);
    tutorialUIFocus->SetSize({spot->size.x + kShrink, spot->size.y + kShrink});
    ShrinkHole(spot->size, offset);
}

void TutorialManager::PlaceAroundObject(Engine::GameObject& pointer, Engine::Vec2 size, float offset) {
    if (Engine::GameObject* marker = tutorialSceneFocus) {
        marker->SetParent(&pointer, false);
        marker->transform().SetLocalPosition({0, 0, 0});
        marker->SetParent(&gameObject(), true);
    }
    Engine::Weak<Engine::GameObject> weak(&pointer);
    measure_ = [this, weak, size, offset]() -> std::optional<HoleSpot> {
        Engine::GameObject* p = weak.Get();
        return p ? MeasureObject(*p, size, offset) : std::nullopt;
    };
    std::optional<HoleSpot> spot = measure_();
    if (!spot) {
        HideBlockUI(false);
        return;
    }
    PlaceHole(*spot, offset);
    tutorialUIFocus->SetSize({spot->size.x + kShrink, spot->size.y + kShrink});
    ShrinkHole(spot->size, offset);
}

void TutorialManager::FollowTarget() {
    // A settled hole keeps framing its target when the window is resized or
    // the target's list is scrolled under it.
    if (!measure_ || Engine::Tweens::Of(world()).IsTweening(tutorialUIFocus)) return;
    std::optional<HoleSpot> spot = measure_();
    if (!spot) return;
    PlaceHole(*spot, offset_);
    // Against where the panels were laid out, not the last frame: a slow
    // drift (the camera easing in) adds up.
    const Engine::Vec2 moved = holeCentre_ - laidCentre_;
    const Engine::Vec2 grown = spot->size - laidSize_;
    if (std::fabs(moved.x) + std::fabs(moved.y) + std::fabs(grown.x) + std::fabs(grown.y) < 0.5f) return;
    tutorialUIFocus->SetSize(spot->size);
    const Engine::Vec2 mirror = pawMirror_;
    PlacePaw(spot->size);
    if (mirror.x != pawMirror_.x || mirror.y != pawMirror_.y) TapPaw();
    LayoutBlocks(offset_);
}

void TutorialManager::ShrinkHole(Engine::Vec2 finalSize, float offset) {
    placed_ = true;
    if (hintText) hintText->SetText(HintFor(currentStep ? currentStep->id : 0));
    Engine::RectTransform* hole = tutorialUIFocus;
    PlacePaw(finalSize);
    LayoutBlocks(offset);
    Engine::Tweens::Of(world())
        .Vector2(hole, [hole] { return hole->Size(); },
                 [this, hole, offset](Engine::Vec2 v) {
                     hole->SetSize(v);
                     LayoutBlocks(offset);
                 },
                 finalSize, kHoleSeconds)
        .SetUnscaled()
        .OnComplete([this] {
            if (avoidTouch) avoidTouch->SetActive(false);
            TapPaw();
        });
}

std::optional<Engine::Rect> TutorialManager::PawRect(Engine::Vec2 holeSize, Engine::Vec2 mirror) const {
    auto* paw = pointerPaw ? pointerPaw->GetComponent<Engine::RectTransform>() : nullptr;
    if (!paw) return std::nullopt;
    // Mirrored, the paw hangs from the opposite point of the hole and grows
    // the other way from its pivot.
    const Engine::Vec2 anchor{mirror.x < 0 ? 1 - pawAnchor_.x : pawAnchor_.x, mirror.y < 0 ? 1 - pawAnchor_.y : pawAnchor_.y};
    const Engine::Vec2 at = holeCentre_ + Engine::Vec2{(anchor.x - 0.5f) * holeSize.x, (anchor.y - 0.5f) * holeSize.y};
    const Engine::Vec2 size = paw->Size();
    const float left = mirror.x < 0 ? (1 - paw->Pivot().x) * size.x : paw->Pivot().x * size.x;
    const float below = mirror.y < 0 ? (1 - paw->Pivot().y) * size.y : paw->Pivot().y * size.y;
    return Engine::Rect{at.x - left, at.y - below, size.x, size.y};
}

void TutorialManager::PlacePaw(Engine::Vec2 holeSize) {
    auto* paw = pointerPaw ? pointerPaw->GetComponent<Engine::RectTransform>() : nullptr;
    if (!paw || !blockUI) return;
    const Engine::Vec2 half = blockUI->Size() * 0.5f;
    const Engine::Rect as = *PawRect(holeSize, {1, 1});
    // A target at the right edge (the next-stage button) or the bottom (the
    // feature bar) gets the paw from the side that has room.
    pawMirror_ = {as.x + as.w > half.x ? -1.0f : 1.0f, as.y < -half.y ? -1.0f : 1.0f};
    const Engine::Vec2 anchor{pawMirror_.x < 0 ? 1 - pawAnchor_.x : pawAnchor_.x, pawMirror_.y < 0 ? 1 - pawAnchor_.y : pawAnchor_.y};
    paw->SetAnchors(anchor, anchor);
    paw->SetAnchoredPosition({0, 0});
    pointerPaw->transform().SetLocalScale({pawMirror_.x, pawMirror_.y, 1});
}

void TutorialManager::TapPaw() {
    if (!pointerPaw) return;
    Engine::Transform& paw = pointerPaw->transform();
    Engine::Tweens::Of(world()).Kill(pointerPaw);
    paw.SetLocalScale({pawMirror_.x, pawMirror_.y, 1});
    Engine::Tweens::Of(world())
        .Scale(paw, Engine::Vec3{0.86f * pawMirror_.x, 0.86f * pawMirror_.y, 1}, 0.45f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, true)
        .SetUnscaled();
}

void TutorialManager::LayoutBlocks(float offset) {
    const Engine::Vec2 p = holeCentre_;
    const Engine::Vec2 f = tutorialUIFocus->Size();
    laidCentre_ = p;
    laidSize_ = f;
    Show(tutorialUIFocus, true);
    Show(topBlock, true);
    Show(bottomBlock, true);
    Show(leftBlock, true);
    Show(rightBlock, true);
    Show(holeRim, true);
    // The gap's edges on whole pixels: panels that meet between two pixels
    // would round apart and draw a seam darker or lighter than the rest.
    auto snap = [this](Engine::Vec2 local) {
        const Engine::Vec2 w = blockUI->LocalToWorld(local);
        return blockUI->WorldToLocal({std::round(w.x), std::round(w.y)});
    };
    const Engine::Vec2 half{f.x / 2 + offset, f.y / 2 + offset};
    const Engine::Vec2 lo = snap(p - half), hi = snap(p + half);
    if (topBlock) topBlock->SetAnchoredPosition({p.x, hi.y + topBlock->Size().y / 2});
    if (bottomBlock) bottomBlock->SetAnchoredPosition({p.x, lo.y - bottomBlock->Size().y / 2});
    if (leftBlock) {
        leftBlock->SetHeight(hi.y - lo.y);
        leftBlock->SetAnchoredPosition({lo.x - leftBlock->Size().x / 2, (lo.y + hi.y) / 2});
    }
    if (rightBlock) {
        rightBlock->SetHeight(hi.y - lo.y);
        rightBlock->SetAnchoredPosition({hi.x + rightBlock->Size().x / 2, (lo.y + hi.y) / 2});
    }
    RoundHole(lo, hi);
    PlaceHint(offset);
}

void TutorialManager::RoundHole(Engine::Vec2 lo, Engine::Vec2 hi) {
    const Engine::Vec2 gap = hi - lo, mid = (lo + hi) * 0.5f;
    const float radius = std::clamp(holeRadius_, 0.0f, std::min(gap.x, gap.y) / 2);
    // A sliced picture keeps the size of its corners however large it is
    // drawn; scaled by k, its corners take the hole's radius.
    auto place = [](Engine::RectTransform* rt, Engine::Vec2 size, float k, Engine::Vec2 at) {
        rt->SetAnchors(kCentre, kCentre);
        rt->SetSize(size * (1 / k));
        rt->SetAnchoredPosition(at);
        rt->transform().SetLocalScale({k, k, 1});
    };
    auto radiusOf = [](Engine::RectTransform* rt) {
        const Engine::Sprite* s = rt ? PictureOf(rt->GetComponent<Engine::Image>()) : nullptr;
        return s ? s->cornerRadius : -1.0f;
    };
    if (const float own = radiusOf(holeRim); own > 0 && radius > 0) place(holeRim, gap, radius / own, mid);
    else Show(holeRim, false);
    // The ring's inside on the hole's edge; placed by the gap, not by the
    // unsnapped centre, so the two stay concentric.
    if (const float own = radiusOf(holeFrame) - kFrameWidth; own > 0 && radius > 0) {
        const float k = radius / own;
        place(holeFrame, gap + Engine::Vec2{2, 2} * (kFrameWidth * k), k, mid - holeCentre_);
    }
}

void TutorialManager::PlaceHint(float offset) {
    if (!hintBox) return;
    const bool hasText = hintText && !hintText->GetText().empty();
    Show(hintBox, hasText);
    if (!hasText) return;
    // Under the hole where it fits (a popup's title and text sit above its
    // buttons), else over it; always inside the screen.
    const Engine::Vec2 screen = blockUI->Size();
    const Engine::Vec2 box = hintBox->Size();
    const Engine::Vec2 p = holeCentre_;
    const Engine::Vec2 hole = tutorialUIFocus->Size();
    // Clear of the paw as well, where it hangs on the hint's side.
    const std::optional<Engine::Rect> paw = PawRect(hole, pawMirror_);
    const float holeGap = hole.y / 2 + offset + 30;
    const float gapBelow = std::max(holeGap, paw ? p.y - paw->y + 16 : 0.0f) + box.y / 2;
    const float gapAbove = std::max(holeGap, paw ? paw->y + paw->h - p.y + 16 : 0.0f) + box.y / 2;
    const bool fitsBelow = p.y - gapBelow - box.y / 2 >= -screen.y / 2 + 20;
    const float y = fitsBelow ? p.y - gapBelow : p.y + gapAbove;
    const float halfRoom = std::max(0.0f, (screen.x - box.x) / 2 - 20);
    hintBox->SetAnchoredPosition({std::clamp(p.x, -halfRoom, halfRoom), y});
}

std::string TutorialManager::HintFor(int32_t step) const {
    for (const TutorialHint& h : hints)
        if (h.step == step) return h.text;
    return {};
}

void TutorialManager::SetOverlayShown(bool shown) {
    Show(tutorialUIFocus, shown);
    Show(topBlock, shown);
    Show(bottomBlock, shown);
    Show(leftBlock, shown);
    Show(rightBlock, shown);
    Show(holeRim, shown);
    Show(hintBox, shown);
    if (avoidTouch) avoidTouch->SetActive(shown);
}

void TutorialManager::StopPending() {
    if (pendingCall_) Engine::DelayedCalls::Of(world()).Cancel(pendingCall_);
    pendingCall_ = 0;
    if (tutorialUIFocus) Engine::Tweens::Of(world()).Kill(tutorialUIFocus);
    if (pointerPaw) {
        Engine::Tweens::Of(world()).Kill(pointerPaw);
        pointerPaw->transform().SetLocalScale({1, 1, 1});
    }
}

void TutorialManager::HideBlockUI(bool completeStep) {
    if (!IsShowTutorial) return;
    StopPending();
    SetOverlayShown(false);
    IsShowTutorial = false;
    placed_ = false;
    coveredSeconds_ = 0;
    target_ = nullptr;
    measure_ = nullptr;
    if (completeStep) CompleteStep();
}

void TutorialManager::CompleteStep() {
    if (!currentStep) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const Config::TutorialConfig step = *currentStep;
    // One completion per step: the next trigger reads the step afresh.
    currentStep.reset();
    UIManager* hud = UIManager::Instance();
    if (step.toHomeScreen && hud) hud->HidePopups();
    gm->GameData().TutorialStep = step.nextId;
    gm->SaveGameData();
    world().GetLog().Info(fmt::format("Tutorial: step {} done, next {}", step.id, step.nextId));
    if (step.nextId == 1018) TriggerTutorial(0);
    if (step.nextId == 1021 && hud) {
        // The end of the tutorial opens every feature; the ones a stage start
        // decides stay hidden until then.
        hud->ActiveAllUI();
        hud->DisableFeature();
    }
}

bool TutorialManager::TargetGone() const {
    Engine::GameObject* target = target_.Get();
    return !target || target->IsDestroyed() || !target->ActiveInHierarchy();
}

void TutorialManager::DropOverlay() {
    world().GetLog().Warning(fmt::format("Tutorial: step {} lost its target; overlay removed", currentStep ? currentStep->id : 0));
    HideBlockUI(false);
}

Engine::GameObject* TutorialManager::CoveredBy() {
    Engine::GameObject* target = target_.Get();
    Engine::Canvas* own = nullptr;
    for (Engine::GameObject* g = blockUI ? &blockUI->gameObject() : nullptr; g; g = g->Parent())
        if (auto* c = g->GetComponent<Engine::Canvas>()) own = c;
    if (!target || !own || !tutorialUIFocus) return nullptr;
    const bool uiTarget = target->GetComponent<Engine::RectTransform>() != nullptr;
    auto under = [](const Engine::GameObject* g, const Engine::GameObject* ancestor) {
        for (; g; g = g->Parent())
            if (g == ancestor) return true;
        return false;
    };
    const auto corners = tutorialUIFocus->WorldCorners();
    for (const Engine::UIRaycastHit& hit : Engine::EventSystem::Of(world()).RaycastAll((corners[0] + corners[2]) * 0.5f)) {
        if (!hit.canvas || hit.canvas == own) continue;
        // The loading screen and adverts above the overlay end by themselves.
        if (hit.canvas->IsOverlay() && hit.canvas->sortingOrder > own->sortingOrder) continue;
        if (uiTarget) {
            // The target's own graphic, or the button it is drawn on.
            return under(hit.gameObject, target) || under(target, hit.gameObject) ? nullptr : hit.gameObject;
        }
        // A scene object takes the tap through the shop's own canvases, not
        // through the screen's.
        if (hit.canvas->IsOverlay()) return hit.gameObject;
    }
    return nullptr;
}

void TutorialManager::Update() {
    // An overlay whose target went away (a popup closed under it, a stage
    // change) would leave the player with nothing to touch: take it down and
    // let the step run again on its next trigger.
    if (!IsShowTutorial || !placed_) return;
    if (TargetGone()) {
        DropOverlay();
        return;
    }
    FollowTarget();
    // So would one whose hole shows something else: a screen opened over the
    // target under the overlay. A moment's cover (a screen sliding past) is
    // let be.
    Engine::GameObject* cover = Engine::Tweens::Of(world()).IsTweening(tutorialUIFocus) ? nullptr : CoveredBy();
    coveredSeconds_ = cover ? coveredSeconds_ + world().GetTime().UnscaledDeltaTime() : 0;
    if (coveredSeconds_ < kCoveredSeconds) return;
    world().GetLog().Warning(fmt::format("Tutorial: step {} target is covered by \"{}\"; overlay removed",
                                         currentStep ? currentStep->id : 0, cover->Name()));
    HideBlockUI(false);
}

}  // namespace Quill::Whiskerdom::Manager
