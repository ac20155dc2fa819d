#pragma once
#include <cstdint>

#include "engine/Math.h"

namespace Engine {

class GameObject;

// What changed about an object that its listener (a UI rectangle) may lay out.
enum class TransformChange : uint8_t {
    Moved,   // local position
    Turned,  // local rotation or scale
    Listed,  // activity, parent or place among its siblings
};

// Told of every change to one transform and its object's place in the tree.
class TransformListener {
public:
    virtual void OnTransformChanged(TransformChange what) = 0;

protected:
    ~TransformListener() = default;
};

// Position, rotation about z (degrees) and scale of an object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (listener_ && p == localPosition_) return;
        localPosition_ = p;
        Notify(TransformChange::Moved);
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (listener_ && degrees == localRotation_) return;
        localRotation_ = degrees;
        Notify(TransformChange::Turned);
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (listener_ && s == localScale_) return;
        localScale_ = s;
        Notify(TransformChange::Turned);
    }

    // One listener at most; objects without one pay a test per write.
    void SetListener(TransformListener* l) { listener_ = l; }
    TransformListener* Listener() const { return listener_; }
    void Notify(TransformChange what) const {
        if (listener_) listener_->OnTransformChanged(what);
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float degrees);
    Vec3 LossyScale() const;

    // Local point of this transform to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const;
    GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
    TransformListener* listener_ = nullptr;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace Engine
