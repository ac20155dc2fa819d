/*
 * Keeps a table from type names to factories, which static registrar objects fill and Create looks
 * up.
 */
#include "engine/ComponentRegistry.h"

#include "engine/Component.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so registrars in other source files can use it in whatever order
    // they initialize.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : factories_) out.push_back(k);
    return out;
}

}  // namespace Engine
