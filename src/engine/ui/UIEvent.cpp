/*
 * Lets layouts name a component method as text and call it later. UIActions keeps functions keyed
 * by component type and method name, VisitFields reads a bound call and checks its names against
 * that table, and Invoke looks both up again each time it runs.
 */
#include "engine/ui/UIEvent.h"

#include <map>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Engine {

namespace {
// A function-local static, so the map exists even when a registrar in another .cpp file runs first
// during static initialisation.
std::map<std::pair<std::string, std::string>, UIActions::Fn>& Registry() {
    static std::map<std::pair<std::string, std::string>, UIActions::Fn> r;
    return r;
}

Component* FindByType(GameObject& g, const std::string& type) {
    for (auto& c : g.Components())
        if (type == c->TypeName()) return c.get();
    return nullptr;
}
}  // namespace

void UIActions::Register(const std::string& type, const std::string& method, Fn fn) { Registry()[{type, method}] = std::move(fn); }

const UIActions::Fn* UIActions::Find(const std::string& type, const std::string& method) {
    // The pointer returned here survives later registrations, because std::map never moves its
    // nodes.
    auto it = Registry().find({type, method});
    return it == Registry().end() ? nullptr : &it->second;
}

void UIActionCall::VisitFields(FieldVisitor& v) {
    v.Field("component", component);
    v.Field("method", method);
    // The lambdas keep this address, so the call object must not move or die before they have run.
    UIActionCall* self = this;
    // Checked once the tree exists, so a layout bound to a missing method fails to load.
    v.Reference("target", "GameObject",
                [self](GameObject* g) -> std::string {
                    self->target = g;
                    if (!g) return "a bound call needs a target";
                    if (!FindByType(*g, self->component)) return "object '" + g->Path() + "' has no " + self->component;
                    if (!UIActions::Find(self->component, self->method))
                        return self->component + " has no bindable method '" + self->method + "'";
                    return {};
                },
                [self] { return DescribePath(self->target); });
}

void UIActionCall::Invoke(const std::string& owner) const {
    // A destroyed target counts as missing and ends in the log line below.
    Component* c = target && !target->IsDestroyed() ? FindByType(*target, component) : nullptr;
    const UIActions::Fn* fn = UIActions::Find(component, method);
    if (!c || !fn) {
        LogError(owner + ": bound call " + component + "." + method + " has no target");
        return;
    }
    (*fn)(*c);
}

}  // namespace Engine
