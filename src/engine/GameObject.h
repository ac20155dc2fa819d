#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace Engine {

class Component;
class World;
class Scene;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_ || destroyPending_; }

    // Hierarchy. Children are owned by their parent; roots by their scene.
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Child by name, or by a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    // First descendant (depth first) with this name.
    GameObject* FindDeep(std::string_view name) const;
    Scene* GetScene() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // Its own WK_COMPONENT tells the world which frame hooks to call.
        static_assert(std::is_same_v<typename T::WkComponentType, T>, "a component class declares WK_COMPONENT itself");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { Component* raw = c.get(); Attach(std::move(c)); return raw; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        CollectInChildren<T>(includeInactive, out);
    }
    // Components of several types in one walk, each list in tree order.
    template <class... T> void CollectInChildren(bool includeInactive, std::vector<T*>&... out) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_) (Collect<T>(c.get(), out), ...);
        for (auto& ch : children_) ch->CollectInChildren<T...>(includeInactive, out...);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Path of names from the root, for messages.
    std::string Path() const;

private:
    // Whether a component is a T, and where its T part sits, depends only on
    // its dynamic type. Tree walks ask this of every component they pass, and
    // dynamic_cast (or comparing type_info, a string compare when the types
    // differ) is slow, so each T remembers the answer per dynamic type.
    template <class T> static void Collect(Component* c, std::vector<T*>& out) {
        if (auto* t = As<T>(c)) out.push_back(t);
    }
    template <class T> static T* As(Component* c) {
        struct Answer {
            const std::type_info* type;
            std::ptrdiff_t offset;  // from the component to its T part, or kNotT
        };
        static constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
        static constexpr size_t kSlots = 256;  // open addressing, at most half full: room for every component type
        thread_local std::array<Answer, kSlots> known{};
        thread_local size_t used = 0;
        const std::type_info* type = &typeid(*c);
        size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
        for (; known[i].type; i = (i + 1) % kSlots)
            if (known[i].type == type)
                return known[i].offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + known[i].offset);
        T* t = dynamic_cast<T*>(c);
        if (used < kSlots / 2) {
            known[i] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT};
            ++used;
        }
        return t;
    }

    friend class World;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive();
    std::unique_ptr<GameObject> DetachFromParent();

    World& world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine

namespace Engine {
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
}  // namespace Engine
