#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class FieldVisitor;
class Component;

// The per-frame hooks, as bits: a hook is in a class's set unless the class
// inherits it unchanged from Component.
enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };
inline constexpr int kFrameHookCount = 3;

template <class Fixed, class Update, class Late>
constexpr uint8_t FrameHooksOf() {
    using Inherited = void (Component::*)();
    return (std::is_same_v<Fixed, Inherited> ? 0 : kFixedUpdateHook) | (std::is_same_v<Update, Inherited> ? 0 : kUpdateHook) |
           (std::is_same_v<Late, Inherited> ? 0 : kLateUpdateHook);
}

// Declares the registered type name of a component class, and which frame
// hooks it overrides (the world calls only those).
#define WK_COMPONENT(Type)                                                                                \
public:                                                                                                   \
    using WkComponentType = Type;                                                                         \
    static constexpr const char* kTypeName = #Type;                                                       \
    const char* TypeName() const override { return kTypeName; }                                           \
    uint8_t FrameHooks() const override {                                                                 \
        return ::Engine::FrameHooksOf<decltype(&Type::FixedUpdate), decltype(&Type::Update), decltype(&Type::LateUpdate)>(); \
    }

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
    // Which of FixedUpdate, Update and LateUpdate this class overrides.
    virtual uint8_t FrameHooks() const { return kAllFrameHooks; }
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
    int32_t hookIndex_[kFrameHookCount] = {-1, -1, -1};  // place in the world's list of each hook it overrides
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

}  // namespace Engine

#include "engine/GameObject.h"
