#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class FieldVisitor;
class GameObject;

// A list of callbacks a widget raises (a button's click, a scrollbar's value).
// A listener may add or remove listeners while being called; the change
// applies from the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Id = uint64_t;
    Id AddListener(std::function<void(Args...)> fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(Id id) { std::erase_if(listeners_, [id](auto& l) { return l.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<Id, std::function<void(Args...)>>> listeners_;
    Id nextId_ = 0;
};

// A call bound in a screen layout: a method (registered below) of a component
// on another object of the template, e.g.
//   "onClick": [ { "target": "HUD", "component": "UIManager", "method": "GetInstantGold" } ]
struct UIActionCall {
    GameObject* target = nullptr;
    std::string component;  // registered type name
    std::string method;

    void VisitFields(FieldVisitor& v);
    // Runs the call; a missing target, component or method is logged, not thrown.
    void Invoke(const std::string& owner) const;
};

// Methods that layouts may bind, by component type name and method name.
class UIActions {
public:
    using Fn = std::function<void(Component&)>;
    static void Register(const std::string& type, const std::string& method, Fn fn);
    static const Fn* Find(const std::string& type, const std::string& method);
};

template <class T>
struct UIActionRegistrar {
    UIActionRegistrar(const char* method, void (T::*fn)()) {
        UIActions::Register(T::kTypeName, method, [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
    }
};

// Put in the component's .cpp file: WK_REGISTER_UI_ACTION(UIManager, GetInstantGold)
#define WK_REGISTER_UI_ACTION(Type, Method)                                                        \
    static const ::Engine::UIActionRegistrar<Type> WK_UI_ACTION_CONCAT(wk_ui_action_, __LINE__)( \
        #Method, &Type::Method);
#define WK_UI_ACTION_CONCAT_INNER(a, b) a##b
#define WK_UI_ACTION_CONCAT(a, b) WK_UI_ACTION_CONCAT_INNER(a, b)

}  // namespace Engine
