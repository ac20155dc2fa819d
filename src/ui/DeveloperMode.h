#pragma once

#include <memory>

#include "engine/World.h"

namespace Quill::Whiskerdom::UI {

// A developer run (play --dev): the HUD shows the developer panel's button.
// Set by whoever builds the world; players never see it.
class DeveloperMode final : public Engine::System {
public:
    bool on = false;

    static bool On(const Engine::World& world) {
        const auto* d = world.GetSystem<DeveloperMode>();
        return d && d->on;
    }
    static void Set(Engine::World& world, bool on) {
        auto* d = world.GetSystem<DeveloperMode>();
        if (!d) d = &world.AddSystem(std::make_unique<DeveloperMode>());
        d->on = on;
    }
};

}  // namespace Quill::Whiskerdom::UI
