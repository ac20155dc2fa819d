#pragma once

#include "support/SavedGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PlayScript.h"
#include "host/GameHost.h"
#include "stage/StageController.h"
#include "support/HeadlessGame.h"
#include "support/RunCommand.h"
#include "ui/UIManager.h"

namespace TestSupport {

// The shipped game on a save folder of our choosing, on a manual clock, run
// until its shop is open.
struct ShippedGame {
    static constexpr std::int64_t kNow = 1767225600;
    std::filesystem::path dir;
    std::unique_ptr<Host::GameHost> host;

    explicit ShippedGame(const std::filesystem::path& folder, bool developer = false, std::int64_t now = kNow)
        : ShippedGame(folder, [developer](Host::HostOptions& o) { o.developer = developer; }, now) {}
    // With the host's options changed first (a backend that draws, for one).
    ShippedGame(const std::filesystem::path& folder, const std::function<void(Host::HostOptions&)>& adjust, std::int64_t now = kNow)
        : dir(folder) {
        Host::HostOptions o = HeadlessOptions(dir, now);
        adjust(o);
        host = std::make_unique<Host::GameHost>(std::move(o));
        WaitForShop();
    }
    void WaitForShop() {
        W().RunUntil(70 * 10, [&] {
            auto* ui = W().GetSingleton<Quill::Whiskerdom::Manager::UIManager>();
            return Stage() && ui && ui->LoadingUI() && !ui->LoadingUI()->ActiveSelf();
        });
    }
    Engine::World& W() { return host->World(); }
    Engine::ManualClock& Clock() { return static_cast<Engine::ManualClock&>(W().GetClock()); }
    Quill::Whiskerdom::Manager::UIManager& Ui() { return *W().GetSingleton<Quill::Whiskerdom::Manager::UIManager>(); }
    Quill::Whiskerdom::Data::GameData& Save() { return Quill::Whiskerdom::Manager::GameManager::Instance()->GameData(); }
    Quill::Whiskerdom::Controller::StageController* Stage() {
        auto* stages = W().GetSingleton<Quill::Whiskerdom::Manager::StageManager>();
        return stages ? stages->CurrentStage : nullptr;
    }
    nlohmann::json OnDisk() {
        return nlohmann::json::parse(TestSupport::SavedText(dir));
    }
    // A press and release where the player would put a finger on it.
    void Tap(const std::string& name) {
        Engine::Vec2 at;
        std::string why;
        ASSERT_TRUE(Engine::PlayScript::TapPoint(W(), name, at, why)) << why;
        TapAt(at);
    }
    void TapAt(Engine::Vec2 at) {
        W().GetInput().PressPointer(at);
        W().RunFrames(1);
        W().GetInput().ReleasePointer(at);
        W().RunFrames(2);
    }
    void Run(float seconds) { W().RunFrames(static_cast<int>(seconds * 70)); }
};

// A save folder removed with the test.
struct Folder {
    std::filesystem::path dir;
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The shipped game on a fresh folder holding this save text, the folder
// removed with the test once the game is gone.
struct SavedShop : Folder, ShippedGame {
    using ShippedGame::dir;
    SavedShop(const std::string& tag, const std::string& saveJson, bool developer = false)
        : Folder{WithSave(FreshTempDir(tag), saveJson)}, ShippedGame(Folder::dir, developer) {}

private:
    static std::filesystem::path WithSave(const std::filesystem::path& folder, const std::string& saveJson) {
        std::ofstream(folder / "data.json") << saveJson;
        return folder;
    }
};

}  // namespace TestSupport
