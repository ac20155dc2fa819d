#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "core/SingletonState.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Utils {

// Base of the managers that live for the whole run. The instance is made on
// first access from the template "Managers/<class name>" and survives scene
// changes. T must declare WK_COMPONENT(T). A T that overrides OnDestroy calls
// SingletonMonoDontDestroy<T>::OnDestroy() first.
template <class T>
class SingletonMonoDontDestroy : public Engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Engine::World* world = Engine::World::Current();
        if (!world || world->ShuttingDown()) return nullptr;
        SingletonState& state = SingletonState::Of(*world);
        const std::type_index type(typeid(T));
        if (state.IsQuitting(type)) return nullptr;
        if (T* existing = world->GetSingleton<T>()) return existing;

        auto found = world->FindObjectsOfType<T>();
        if (!found.empty()) {
            world->SetSingleton<T>(found.front());
            return found.front();
        }
        // The manager's own set-up asked for itself before it was reachable.
        if (state.IsCreating(type)) return nullptr;

        const std::string path = std::string("Managers/") + T::kTypeName;
        if (!Engine::Template::Exists(*world, path)) return nullptr;

        struct CreatingScope {
            SingletonState& s;
            std::type_index t;
            ~CreatingScope() { s.SetCreating(t, false); }
        } scope{state, type};
        state.SetCreating(type, true);

        Engine::GameObject* obj = Engine::Template::Instantiate(*world, path);
        T* instance = obj->GetComponent<T>();
        if (!instance) instance = obj->GetComponentInChildren<T>(true);
        if (!instance) {
            world->GetLog().Error(path + ": template has no " + T::kTypeName + " component");
            world->DestroyImmediate(obj);
            return nullptr;
        }
        world->SetSingleton<T>(instance);
        obj->SetName(std::string("(singleton) ") + T::kTypeName);
        world->DontDestroyOnLoad(obj);
        return instance;
    }

    void OnDestroy() override {
        // Late calls during shutdown get none instead of a fresh manager.
        Engine::World& w = world();
        if (w.GetSingleton<T>() == static_cast<T*>(this)) SingletonState::Of(w).SetQuitting(std::type_index(typeid(T)));
    }

private:
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};

}  // namespace Quill::Whiskerdom::Utils
