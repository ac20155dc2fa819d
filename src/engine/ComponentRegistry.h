#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;

// Component types that templates may name. Type data, not game state, so one
// registry serves every world.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();
    void Register(const std::string& name, Factory factory);
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return factories_.count(name) > 0; }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() {
        static_assert(std::is_same_v<typename T::WkComponentType, T>, "a component class declares WK_COMPONENT itself");
        ComponentRegistry::Instance().Register(T::kTypeName, [] { return std::make_unique<T>(); });
    }
};

#define WK_CONCAT_INNER(a, b) a##b
#define WK_CONCAT(a, b) WK_CONCAT_INNER(a, b)
// Put in the component's .cpp file.
#define WK_REGISTER_COMPONENT(Type) \
    static const ::Engine::ComponentRegistrar<Type> WK_CONCAT(wk_component_registrar_, __LINE__);

}  // namespace Engine
