/*
 * Creates the game world from the host's options, starts its first scene and sums up the run as
 * JSON. The constructor sets up the backend, data folder and scenes in turn before loading
 * SplashScene. When GameScene is built, OnGameSceneStarted checks that the game could start; a
 * failure only sets exitCode_ and quit_, and the caller learns of it through ShouldQuit.
 */
#include "host/GameHost.h"

#include "stage/StageController.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "core/DataFolder.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Backend.h"
#include "engine/Template.h"
#include "host/GreedyBot.h"
#include "host/RunRecorder.h"
#include "ui/DeveloperMode.h"

namespace Host {

std::string GameHost::DefaultDataDir() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset, so the search moves on to HOME and finally
    // to the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "whiskerdom").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / "whiskerdom").string();
    return (fs::current_path() / "whiskerdom-data").string();
}

// Returns an empty string when the folder can be used, otherwise the reason as a phrase to put
// into a message. Missing parent folders are created too.
std::string GameHost::PrepareDataDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(dir, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return "it is not a folder";
    } else if (fs::create_directories(dir, ec); ec) {
        return "cannot make the folder (" + ec.message() + ")";
    }
    // Permission bits do not tell the whole story (read-only mounts, root), so write a file.
    const fs::path probe = fs::path(dir) / fmt::format("{}{}", Quill::Whiskerdom::Data::SaveFile::kProbePrefix, static_cast<long>(::getpid()));
    // O_EXCL makes the open fail rather than touch a file that already has this name, and the
    // process id keeps two running copies from sharing a probe.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot write in the folder (") + std::strerror(errno) + ")";
    ::close(fd);
    fs::remove(probe, ec);
    return {};
}

GameHost::GameHost(HostOptions options) {
    dataDir_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    Engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.contentDir = options.contentDir;
    wo.clock = std::move(options.clock);
    wo.echoLog = options.echoLog;
    world_ = std::make_unique<Engine::World>(std::move(wo));
    headless_ = options.headless;
    if (options.makeBackend) world_->SetBackend(options.makeBackend(*world_));
    // The data folder and developer mode are set before the first scene loads, so objects created
    // by that scene already find them.
    Quill::Whiskerdom::Data::DataFolder::Set(*world_, dataDir_);
    if (options.developer) Quill::Whiskerdom::UI::DeveloperMode::Set(*world_, true);
    RegisterScenes();
    world_->LoadSceneNow("SplashScene");
}

void GameHost::RegisterScenes() {
    world_->RegisterScene("SplashScene", [](Engine::World& w) { Engine::Template::Instantiate(w, "Scenes/SplashScene"); });
    // The lambda holds this host's address, so the host must stay in place for as long as the
    // world can load the scene.
    world_->RegisterScene("GameScene", [this](Engine::World& w) {
        if (Engine::Template::Exists(w, "Scenes/GameScene")) Engine::Template::Instantiate(w, "Scenes/GameScene");
        // Runs even when the scene template does not exist, so the check for a game manager is
        // made either way.
        OnGameSceneStarted();
    });
}

void GameHost::OnGameSceneStarted() {
    using Quill::Whiskerdom::Manager::GameManager;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        fmt::print(stderr, "whiskerdom: the game manager template Managers/GameManager is missing from {}\n",
                   world_->GetResources().Root());
        exitCode_ = 1;
        quit_ = true;
        return;
    }
    if (!headless_) return;  // the window shows these on the loading screen
    // Without a window the messages go to stderr. They are printed even if startup went on; only
    // StartupStopped turns them into a failed run.
    for (const std::string& message : gm->PlayerMessages()) fmt::print(stderr, "whiskerdom: {}\n", message);
    if (gm->StartupStopped()) {
        exitCode_ = 1;
        quit_ = true;
    }
}

GameHost::~GameHost() = default;

bool GameHost::ShouldQuit() const { return quit_ || world_->GetBackend().QuitRequested(); }

// Adds to the report the caller passes in. Both bot and recorder may be null: without a recorder
// there is no timeline, and without a bot stagesCompleted is an empty array. The sales figures
// appear only when a StageManager exists.
void GameHost::FillReport(nlohmann::ordered_json& report, const GreedyBot* bot, const RunRecorder* recorder) const {
    report["liveComponents"] = world_->LiveComponentCount();
    report["activeRoutines"] = world_->Routines().ActiveCount();
    using Quill::Whiskerdom::Manager::StageManager;
    if (StageManager* stages = world_->GetSingleton<StageManager>()) {
        report["stageLoaded"] = stages->CurrentStageObject() != nullptr;
        if (!stages->LastLoadError().empty()) report["stageError"] = stages->LastLoadError();
        Quill::Whiskerdom::Controller::StageController::Stats st;
        // Totals cover the whole run: 40 customers served in the bot's earlier stages and 12 in
        // the current one are reported as 52. Without a bot only the current stage counts.
        if (bot) st.Add(bot->EarlierStages());
        if (auto* stage = stages->CurrentStage) st.Add(stage->GetStats());
        report["customersSpawned"] = st.customersSpawned;
        report["customersServed"] = st.customersServed;
        report["unitsSold"] = st.unitsSold;
        report["unitsDeliveredByCashers"] = st.unitsDeliveredByCashers;
        report["goldFromSales"] = st.goldFromSales;
        report["tipsPaid"] = st.tipsPaid;
        report["tipGold"] = st.tipGold;
        report["productsUnlocked"] = st.productsUnlocked;
        if (auto* stage = stages->CurrentStage) report["totalProductLevel"] = stage->TotalProductLevel();
        report["upgradesBought"] = st.upgradesBought;
        auto completed = nlohmann::ordered_json::array();
        if (bot)
            for (const auto& c : bot->StagesCompleted()) completed.push_back({{"stageId", c.stageId},
                                     {"atSeconds", c.atSeconds},
                                     {"stageSeconds", c.stageSeconds},
                                     {"purchases", c.purchases},
                                     {"longestWaitSeconds", c.longestWaitSeconds}});
        report["stagesCompleted"] = completed;
    } else {
        report["stageLoaded"] = false;
    }
    if (auto* gm = world_->GetSingleton<Quill::Whiskerdom::Manager::GameManager>()) {
        report["stageId"] = gm->GameData().StageId;
        report["gold"] = gm->GameData().CurrentStage.Gold;
        report["diamonds"] = gm->GameData().Diamond;
    }
    // The lines themselves tell a designer what broke; the first few are enough.
    constexpr size_t kErrorLinesKept = 20;
    int64_t errors = 0;
    auto lines = nlohmann::ordered_json::array();
    // The level is tested first so that only errors raise the count, and the count goes on past
    // the limit: 25 errors give errors = 25 with 20 lines.
    for (const auto& e : world_->GetLog().Entries())
        if (e.level == Engine::LogLevel::Error && ++errors <= static_cast<int64_t>(kErrorLinesKept)) lines.push_back(e.text);
    report["errors"] = errors;
    report["errorLines"] = std::move(lines);
    if (recorder) report["timeline"] = recorder->ToJson();
}

}  // namespace Host
