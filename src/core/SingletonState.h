#pragma once

#include <set>
#include <typeindex>

#include "engine/World.h"

namespace Quill::Whiskerdom::Utils {

// Bookkeeping of the singleton bases that is not the instance itself, kept per
// world so one test's managers never leak into the next.
class SingletonState final : public Engine::System {
public:
    static SingletonState& Of(Engine::World& world);

    bool IsQuitting(std::type_index t) const { return quitting_.count(t) > 0; }
    void SetQuitting(std::type_index t) { quitting_.insert(t); }
    bool IsCreating(std::type_index t) const { return creating_.count(t) > 0; }
    void SetCreating(std::type_index t, bool on) {
        if (on) creating_.insert(t);
        else creating_.erase(t);
    }

private:
    std::set<std::type_index> quitting_;
    std::set<std::type_index> creating_;
};

}  // namespace Quill::Whiskerdom::Utils
