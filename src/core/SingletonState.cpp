/*
 * Finds the one SingletonState of a given world, adding it on the first request.
 */
#include "core/SingletonState.h"

namespace Quill::Whiskerdom::Utils {

SingletonState& SingletonState::Of(Engine::World& world) {
    if (auto* s = world.GetSystem<SingletonState>()) return *s;
    return world.AddSystem(std::make_unique<SingletonState>());
}

}  // namespace Quill::Whiskerdom::Utils
