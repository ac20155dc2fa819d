/*
 * Converts between screen pixels and world units around the camera's position; its rotation and
 * scale play no part. Both directions pass through a range of -1 to 1 across the view and share
 * HalfExtents, which makes them inverses when the sizes are positive.
 */
#include "engine/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

WK_REGISTER_COMPONENT(Camera)

Vec2 Camera::HalfExtents(Vec2 screen) const {
    // A 1080 by 1920 screen at size 9.6 gives an aspect of 0.5625 and half extents of 5.4 by 9.6.
    float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    return {orthographicSize * aspect, orthographicSize};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 s, Vec2 screen) const {
    Vec2 half = HalfExtents(screen);
    Vec2 c = transform().Position().xy();
    // Pixel 810 of 1080 gives 0.5, half way from centre to right edge. An axis without size maps
    // to the centre.
    float nx = screen.x > 0 ? s.x / screen.x * 2 - 1 : 0;
    float ny = screen.y > 0 ? s.y / screen.y * 2 - 1 : 0;
    return {c.x + nx * half.x, c.y + ny * half.y};
}

Vec2 Camera::WorldToScreenPoint(Vec2 w, Vec2 screen) const {
    Vec2 half = HalfExtents(screen);
    Vec2 c = transform().Position().xy();
    float nx = half.x > 0 ? (w.x - c.x) / half.x : 0;
    float ny = half.y > 0 ? (w.y - c.y) / half.y : 0;
    return {(nx + 1) / 2 * screen.x, (ny + 1) / 2 * screen.y};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 s) const { return ScreenToWorldPoint(s, world().GetInput().ScreenSize()); }
Vec2 Camera::WorldToScreenPoint(Vec2 w) const { return WorldToScreenPoint(w, world().GetInput().ScreenSize()); }

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("orthographicSize", orthographicSize);
    v.Field("backgroundColor", backgroundColor);
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        // A disabled camera is passed over even when it carries the tag.
        if (!c->Enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace Engine
