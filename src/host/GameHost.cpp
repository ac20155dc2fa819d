#include "host/GameHost.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Backend.h"

namespace Host {

std::string GameHost::DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "whiskerdom").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / "whiskerdom").string();
    return (fs::current_path() / "whiskerdom-data").string();
}

GameHost::GameHost(HostOptions options) {
    dataDir_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    Engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.contentDir = options.contentDir;
    wo.clock = std::move(options.clock);
    wo.echoLog = options.echoLog;
    world_ = std::make_unique<Engine::World>(std::move(wo));
}

GameHost::~GameHost() = default;

bool GameHost::ShouldQuit() const { return world_->GetBackend().QuitRequested(); }

void GameHost::FillReport(nlohmann::ordered_json& report) const {
    report["liveComponents"] = world_->LiveComponentCount();
    report["activeRoutines"] = world_->Routines().ActiveCount();
}

}  // namespace Host
