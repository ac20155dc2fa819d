#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/World.h"

namespace Host {

class GreedyBot;
class RunRecorder;

struct HostOptions {
    uint32_t seed = 1;
    std::string dataDir;     // empty: the per-user data folder
    std::string contentDir;  // empty: the default content folder
    bool headless = true;
    std::unique_ptr<Engine::Clock> clock;  // null: the system clock
    bool echoLog = true;
    bool developer = false;  // the HUD shows the developer panel's button
    // Makes the window or offscreen backend before the first scene loads; null: headless.
    std::function<std::unique_ptr<Engine::Backend>(Engine::World&)> makeBackend;
};

// Builds the world the game runs in (headless or windowed) and its scenes.
// The command line, the tests and the benchmarks all start the game here.
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    Engine::World& World() { return *world_; }
    const std::string& DataDir() const { return dataDir_; }
    bool ShouldQuit() const;
    bool Headless() const { return headless_; }
    int ExitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }
    // Adds the figures of the running game to a simulation report; with a bot,
    // the shop figures count the stages it left behind too; with a recorder,
    // the report carries its timeline.
    void FillReport(nlohmann::ordered_json& report, const GreedyBot* bot = nullptr, const RunRecorder* recorder = nullptr) const;

    // The per-user data folder ($XDG_DATA_HOME/whiskerdom or ~/.local/share/whiskerdom).
    static std::string DefaultDataDir();
    // Makes the save folder if it is missing; empty when the game can keep its
    // save there, otherwise what is wrong (a file in the way, no permission).
    static std::string PrepareDataDir(const std::string& dir);

private:
    std::unique_ptr<Engine::World> world_;
    std::string dataDir_;
    int exitCode_ = 0;
    bool headless_ = true;
    bool quit_ = false;  // start-up stopped in a headless run
    void RegisterScenes();
    void OnGameSceneStarted();
};

}  // namespace Host
