#pragma once

#include <mutex>

#include "engine/Component.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Utils {

// Base of the game scene's own managers: one instance per scene, made as a
// bare object on first access if the scene has none. T must declare
// WK_COMPONENT(T). A T that overrides Awake starts with
// `if (!RegisterInstance()) return;`.
template <class T>
class SingletonMono : public Engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(SyncRoot());
        Engine::World* world = Engine::World::Current();
        if (!world || world->ShuttingDown()) return nullptr;
        if (T* t = world->GetSingleton<T>()) return t;
        if (T* found = world->FindObjectOfType<T>()) {
            world->SetSingleton<T>(found);
            return found;
        }
        Engine::GameObject* obj = world->CreateObject(T::kTypeName);
        T* t = obj->AddComponent<T>();
        world->SetSingleton<T>(t);
        return t;
    }

    static bool IsNull() {
        Engine::World* world = Engine::World::Current();
        return !world || world->GetSingleton<T>() == nullptr;
    }

    void Awake() override { RegisterInstance(); }

protected:
    // Registers this component, or destroys its whole object when another
    // instance is already registered. False for the duplicate.
    bool RegisterInstance() {
        Engine::World& w = world();
        T* registered = w.GetSingleton<T>();
        T* self = static_cast<T*>(this);
        if (registered && registered != self && &registered->gameObject() != &gameObject()) {
            w.Destroy(&gameObject());
            return false;
        }
        w.SetSingleton<T>(self);
        return true;
    }

private:
    static std::recursive_mutex& SyncRoot() {
        static std::recursive_mutex lock;
        return lock;
    }
};

}  // namespace Quill::Whiskerdom::Utils
