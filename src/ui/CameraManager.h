#pragma once

#include "core/SingletonMono.h"
#include "engine/Math.h"

namespace Quill::Whiskerdom::Manager {

// Drags the shop view up and down, clamped to the stage's top and bottom edges.
class CameraManager final : public Utils::SingletonMono<CameraManager> {
    WK_COMPONENT(CameraManager)
public:
    Engine::Vec3 origin{};
    Engine::Vec3 difference{};
    bool drag = false;
    Engine::Vec3 BottomPoint{0, -9.6f, 0};
    Engine::Vec3 TopPoint{0, 9.6f, 0};
    float camHalfHeight = 9.6f;
    int UILayer = 5;

    // The shops are laid out for a view 10.8 units wide (9:16 at the authored
    // size) and their ground reaches 12 across: taller phones see more of the
    // height instead of losing the sides, wider screens come closer instead of
    // looking past the ground.
    static constexpr float kMinViewWidth = 10.8f;
    static constexpr float kMaxViewWidth = 12.0f;
    // Half the view's height for a screen, from the authored half height.
    static float HalfHeightFor(float authored, Engine::Vec2 screen);

    void SetEdgePoint(Engine::Vec3 topPoint, Engine::Vec3 bottomPoint);
    // Opens the view on a stage's working floor, from `bottom` (the counter
    // with its customers) up to `top` (the workstations and their labels),
    // in the part of the screen the HUD leaves free. A floor taller than that
    // part keeps its counter and the stations nearest it; a wide screen may
    // step back as far as the ground is wide to show it all.
    void FrameOn(float bottom, float top);
    void SetCameraPos(Engine::Vec3 pos);
    // The height the view may take between the stage's edges.
    float ClampY(float y) const;
    bool IsPointerOverUIElement();

    void Awake() override;
    void LateUpdate() override;

private:
    // Follows the window: a desktop window can be resized.
    void FitView();
    void ApplyFrame();
    void SetHalfHeight(float half);
    bool pressOnUI_ = false;
    bool framed_ = false;
    float frameBottom_ = 0, frameTop_ = 0, framedY_ = 0;
    float authoredHalfHeight_ = 9.6f;
    Engine::Vec2 fittedFor_{};
};

}  // namespace Quill::Whiskerdom::Manager
