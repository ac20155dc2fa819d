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

    void SetEdgePoint(Engine::Vec3 topPoint, Engine::Vec3 bottomPoint);
    void SetCameraPos(Engine::Vec3 pos);
    bool IsPointerOverUIElement();

    void Awake() override;
    void LateUpdate() override;

private:
    bool pressOnUI_ = false;
};

}  // namespace Quill::Whiskerdom::Manager
