#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/Clock.h"
#include "host/GameHost.h"

namespace TestSupport {

// The options of a quiet headless game on a save folder, on a manual clock
// (New Year's Day 2026 unless told).
inline Host::HostOptions HeadlessOptions(const std::filesystem::path& dir, std::int64_t now = 1767225600) {
    Host::HostOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    o.clock = std::make_unique<Engine::ManualClock>(now);
    o.echoLog = false;
    return o;
}

inline std::unique_ptr<Host::GameHost> HeadlessGame(const std::filesystem::path& dir) {
    return std::make_unique<Host::GameHost>(HeadlessOptions(dir));
}

}  // namespace TestSupport
