#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class GameObject;

// A shape that point ray casts hit; offset and size are in the object's local units.
class Collider2D : public Component {
public:
    Vec2 offset{};
    // True when the world point lies inside the shape (transform applied).
    virtual bool OverlapPoint(Vec2 world) const = 0;
    void VisitFields(FieldVisitor& v) override;
};

class BoxCollider2D : public Collider2D {
    WK_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
    void VisitFields(FieldVisitor& v) override;
};

// A circle; under non-uniform scale it uses the larger axis, like the engines we imitate.
class CircleCollider2D : public Collider2D {
    WK_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
    void VisitFields(FieldVisitor& v) override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    std::string tag;
    Vec2 point{};
};

namespace Physics2D {
// Every enabled collider in an active object under a world point, nearest to
// the camera first (lower z), then in scene order.
std::vector<RaycastHit2D> RaycastAll(World& world, Vec2 point);
}  // namespace Physics2D

}  // namespace Engine
