#pragma once
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class FieldVisitor;

// Declares the registered type name of a component class.
#define WK_COMPONENT(Type)                                   \
public:                                                      \
    static constexpr const char* kTypeName = #Type;          \
    const char* TypeName() const override { return kTypeName; }

// Behaviour attached to a GameObject. The engine calls the hooks below in
// frame order; see World for the order within a frame.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual const char* TypeName() const = 0;
    // One description of the fields a template may set.
    virtual void VisitFields(FieldVisitor&) {}

    // Starts a routine owned by this component; it stops when the component is
    // disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

    // Once, as the component joins its object (Awake waits for the object to
    // be active).
    virtual void OnAttach() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // enabled and in an active hierarchy: receives frame calls
    bool destroyed_ = false;
    int32_t updateIndex_ = -1;
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

}  // namespace Engine

#include "engine/GameObject.h"
