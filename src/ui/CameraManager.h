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
    void SetCameraPos(Engine::Vec3 pos);
    // The height the view may take between the stage's edges.
    float ClampY(float y) const;
    bool IsPointerOverUIElement();

    void Awake() override;
    void LateUpdate() override;

private:
    // Follows the window: a desktop window can be resized.
    void FitView();
    bool pressOnUI_ = false;
    float authoredHalfHeight_ = 9.6f;
    Engine::Vec2 fittedFor_{};
};

}  // namespace Quill::Whiskerdom::Manager
