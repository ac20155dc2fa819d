#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// Orthographic camera: orthographicSize is half the view's height in world
// units (9.6 shows 19.2 units, i.e. 100 canvas px per unit at 1080×1920).
class Camera : public Component {
    WK_COMPONENT(Camera)
public:
    float orthographicSize = 9.6f;
    Color backgroundColor{0.96f, 0.90f, 0.80f, 1};

    // Screen points are pixels with the origin at the bottom-left; screen is
    // the screen's size in the same pixels.
    Vec2 ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreenPoint(Vec2 world, Vec2 screenSize) const;
    // Using the input's current screen size.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Pixels per world unit on a screen of this height.
    float PixelsPerUnit(float screenHeight) const { return screenHeight / (2 * orthographicSize); }
    // World-space half extents of the view.
    Vec2 HalfExtents(Vec2 screenSize) const;

    void VisitFields(FieldVisitor& v) override;

    // The camera tagged "MainCamera", else the first active camera; may be null.
    static Camera* Main(World& world);
};

}  // namespace Engine
