#pragma once

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/World.h"

namespace TestSupport {

inline std::string CoreFixtures() { return std::string(WK_TEST_FIXTURES_DIR) + "/core"; }

// A quiet world over the game-core fixtures with a manual clock.
inline std::unique_ptr<Engine::World> MakeCoreWorld(int64_t now = 1767225600, std::string contentDir = CoreFixtures()) {
    Engine::WorldOptions o;
    o.seed = 7;
    o.contentDir = std::move(contentDir);
    o.clock = std::make_unique<Engine::ManualClock>(now);
    o.echoLog = false;
    return std::make_unique<Engine::World>(std::move(o));
}

}  // namespace TestSupport
