#pragma once

#include <string>

#include "engine/World.h"

namespace Quill::Whiskerdom::Data {

// Where the save lives in this world: set by whoever builds the world (the
// host from --data-dir, a test from its temporary folder).
class DataFolder final : public Engine::System {
public:
    std::string path;  // empty: not set, nothing is saved

    static DataFolder& Of(Engine::World& world) {
        if (auto* f = world.GetSystem<DataFolder>()) return *f;
        return world.AddSystem(std::make_unique<DataFolder>());
    }
    static void Set(Engine::World& world, std::string folder) { Of(world).path = std::move(folder); }
};

}  // namespace Quill::Whiskerdom::Data
