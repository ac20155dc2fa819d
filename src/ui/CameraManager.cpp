#include "ui/CameraManager.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(CameraManager)

void CameraManager::Awake() {
    if (!RegisterInstance()) return;
    if (auto* cam = GetComponent<Engine::Camera>()) {
        authoredHalfHeight_ = cam->orthographicSize;
        camHalfHeight = cam->orthographicSize;
    }
    FitView();
}

float CameraManager::HalfHeightFor(float authored, Engine::Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return authored;
    const float aspect = screen.x / screen.y;
    const float width = std::clamp(2 * authored * aspect, kMinViewWidth, kMaxViewWidth);
    return width / aspect / 2;
}

void CameraManager::FitView() {
    auto* cam = GetComponent<Engine::Camera>();
    const Engine::Vec2 screen = world().GetInput().ScreenSize();
    if (!cam || (screen.x == fittedFor_.x && screen.y == fittedFor_.y)) return;
    const bool first = fittedFor_.x == 0;
    fittedFor_ = screen;
    SetHalfHeight(HalfHeightFor(authoredHalfHeight_, screen));
    // A resized window frames the floor again, or at least keeps the view inside the stage.
    if (framed_)
        ApplyFrame();
    else if (!first)
        SetCameraPos(transform().Position());
}

void CameraManager::SetHalfHeight(float half) {
    camHalfHeight = half;
    if (auto* cam = GetComponent<Engine::Camera>()) cam->orthographicSize = half;
}

void CameraManager::SetEdgePoint(Engine::Vec3 topPoint, Engine::Vec3 bottomPoint) {
    TopPoint = topPoint;
    BottomPoint = bottomPoint;
    framed_ = false;
    SetHalfHeight(HalfHeightFor(authoredHalfHeight_, world().GetInput().ScreenSize()));
    // Until the stage frames its floor: the back wall, where the products are.
    SetCameraPos({0, TopPoint.y - camHalfHeight, -10});
}

void CameraManager::FrameOn(float bottom, float top) {
    frameBottom_ = bottom;
    frameTop_ = std::max(top, bottom);
    framed_ = true;
    ApplyFrame();
}

void CameraManager::ApplyFrame() {
    const Engine::Vec2 screen = world().GetInput().ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    // Asked, never made: a camera without a HUD frames on the whole screen.
    const auto* ui = world().GetSingleton<UIManager>();
    const Engine::Vec2 bands = ui ? ui->HudBands(screen) : Engine::Vec2{};
    const float h = screen.y;
    // Never less than a third of the screen, whatever the HUD takes.
    const float free = std::max(h - bands.x - bands.y, h / 3);
    const float aspect = screen.x / screen.y;
    const float least = HalfHeightFor(authoredHalfHeight_, screen);
    const float most = std::max(least, kMaxViewWidth / aspect / 2);
    const float wanted = (frameTop_ - frameBottom_) * h / (2 * free);
    SetHalfHeight(std::clamp(wanted, least, most));
    const float band = 2 * camHalfHeight * free / h;
    const float shownTop = std::min(frameTop_, frameBottom_ + band);
    // The middle of the free part of the screen lies off the view's centre by
    // half the difference between the bands.
    framedY_ = (frameBottom_ + shownTop) / 2 - camHalfHeight * (bands.y - bands.x) / h;
    SetCameraPos({0, framedY_, -10});
}

float CameraManager::ClampY(float y) const {
    const float low = BottomPoint.y + camHalfHeight, high = TopPoint.y - camHalfHeight;
    // A stage shorter than the view shows whole wherever the camera stands
    // between the two limits: it stays where its floor was framed, or rests
    // on its bottom (its top limit lies below the bottom one, and going there
    // would show the empty ground under the shop).
    if (high < low) return framed_ ? std::clamp(framedY_, high, low) : low;
    if (y <= low) return low;
    return std::min(y, high);
}

void CameraManager::SetCameraPos(Engine::Vec3 pos) {
    const float y = ClampY(pos.y);
    transform().SetPosition({pos.x, y, y == pos.y ? pos.z : -10.0f});
}

bool CameraManager::IsPointerOverUIElement() {
    for (const auto& hit : Engine::EventSystem::Of(world()).RaycastAll(world().GetInput().PointerPosition()))
        if (hit.gameObject && hit.gameObject->Layer() == UILayer) return true;
    return false;
}

void CameraManager::LateUpdate() {
    FitView();
    Engine::Input& in = world().GetInput();
    // A press that began on the interface never turns into a drag, even once
    // the finger slides off the button onto the shop.
    if (in.PointerDown()) pressOnUI_ = IsPointerOverUIElement();
    if (!in.PointerHeld()) pressOnUI_ = false;
    // Released with no drag running, nothing can change: skip the UI raycast,
    // by far the dearest thing on an idle frame.
    // A release ends the drag wherever it happens: one let go over the
    // interface would otherwise make the next press jump the view.
    if (!in.PointerHeld()) {
        drag = false;
        return;
    }
    auto* tutorial = TutorialManager::Instance();
    if (pressOnUI_ || IsPointerOverUIElement() || (tutorial && tutorial->IsShowTutorial)) return;
    auto* cam = GetComponent<Engine::Camera>();
    if (!cam) {
        drag = false;
        return;
    }
    const Engine::Vec2 w = cam->ScreenToWorldPoint(in.PointerPosition());
    const Engine::Vec3 p{w.x, w.y, 0};
    difference = p - transform().Position();
    if (!drag) {
        drag = true;
        origin = p;
    }
    SetCameraPos({0, origin.y - difference.y, -10});
}

}  // namespace Quill::Whiskerdom::Manager
