/*
 * Converts between local values and world space by walking up the parent chain on each call, with
 * nothing cached, so a change to an ancestor shows at once. The world setters turn the wanted
 * value into a local one and pass it to the local setters, which notify the listener.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* p = owner_.Parent();
    return p ? &p->transform() : nullptr;
}

// Scales, then rotates, then offsets. With scale 2, rotation 90 and offset (5, 0), the point (1,
// 0) becomes (2, 0), then (0, 2), then (5, 2).
static Vec3 Apply(Vec3 p, float rotDeg, Vec3 scale, Vec3 offset) {
    float sx = p.x * scale.x, sy = p.y * scale.y;
    if (rotDeg != 0) {
        float r = rotDeg * Deg2Rad, c = std::cos(r), s = std::sin(r);
        return {sx * c - sy * s + offset.x, sx * s + sy * c + offset.y, p.z * scale.z + offset.z};
    }
    return {sx + offset.x, sy + offset.y, p.z * scale.z + offset.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = Apply(local, localRotation_, localScale_, localPosition_);
    for (Transform* t = Parent(); t; t = t->Parent()) p = Apply(p, t->localRotation_, t->localScale_, t->localPosition_);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The recursion undoes the outermost ancestor first, the reverse of TransformPoint.
    Vec3 p = Parent() ? Parent()->InverseTransformPoint(world) : world;
    p = p - localPosition_;
    if (localRotation_ != 0) {
        float r = -localRotation_ * Deg2Rad, c = std::cos(r), s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    // An axis with zero scale is divided by 1, which keeps the result finite.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {p.x / safe(localScale_.x), p.y / safe(localScale_.y), p.z / safe(localScale_.z)};
}

Vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
    float r = localRotation_;
    for (Transform* t = Parent(); t; t = t->Parent()) r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) {
    Transform* p = Parent();
    SetLocalRotation(p ? degrees - p->Rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation between the levels.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* t = Parent(); t; t = t->Parent()) s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

}  // namespace Engine
