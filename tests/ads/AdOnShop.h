/*
 * Boots the game from a small save in a fresh folder, waits until the loading screen is gone and a
 * reward video is ready, then shows that video. Tests move time on with Seconds and Tap and read
 * the two counters, which the show callbacks raise. Those callbacks capture this, so the object
 * has to stay where it was built.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdOverlay.h"
#include "ads/AdsManager.h"
#include "ads/SimulatedAdNetwork.h"
#include "engine/Clock.h"
#include "engine/PlayScript.h"
#include "host/GameHost.h"
#include "support/RunCommand.h"
#include "ui/UIManager.h"

namespace TestSupport {

// The shipped game with its shop open and an advert loaded, shown over it.
struct AdOnShop {
    std::filesystem::path dir = TestSupport::FreshTempDir("adlook");
    std::unique_ptr<Host::GameHost> host;
    int rewarded = 0, closed = 0;

    explicit AdOnShop(std::function<std::unique_ptr<Engine::Backend>(Engine::World&)> makeBackend = nullptr) {
        std::ofstream(dir / "data.json") << R"({"StageId":1,"TutorialStep":1010,"CurrentStage":{"Gold":10}})";
        Host::HostOptions o;
        o.dataDir = dir.string();
        // Read before the next line moves the factory out and leaves the parameter unspecified.
        o.headless = !makeBackend;
        o.makeBackend = std::move(makeBackend);
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        host = std::make_unique<Host::GameHost>(std::move(o));
        Ads::SimulatedAdNetwork::Of(W()).GetSettings().countdownSeconds = 5;
        // At 70 frames a second this waits at most 1050 frames, or 15 seconds of game time.
        W().RunUntil(70 * 15, [&] {
            auto* ui = W().GetSingleton<Quill::Whiskerdom::Manager::UIManager>();
            auto* ads = W().GetSingleton<AdsManager>();
            return ui && ui->LoadingUI() && !ui->LoadingUI()->ActiveSelf() && ads && ads->isRewardVideoAvaiable();
        });
        W().GetSingleton<AdsManager>()->ShowRewardVideo("", "", [this] { ++rewarded; }, [this] { ++closed; }, nullptr);
        W().RunFrames(1);
    }
    ~AdOnShop() {
        // The host goes before its data folder does. The error code overload keeps a failed
        // removal from throwing out of the destructor.
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Engine::World& W() { return host->World(); }
    Ads::AdOverlay* Overlay() { return Ads::SimulatedAdNetwork::Of(W()).CurrentOverlay(); }
    // Rounds to the nearest frame: 2.5 s gives 175 frames.
    void Seconds(float s) { W().RunFrames(static_cast<int>(s * 70.0f + 0.5f)); }
    // A press and release where the player would put a finger on it.
    bool Tap(const std::string& name, std::string& why) {
        Engine::Vec2 at;
        if (!Engine::PlayScript::TapPoint(W(), name, at, why)) return false;
        W().GetInput().PressPointer(at);
        W().RunFrames(1);
        W().GetInput().ReleasePointer(at);
        W().RunFrames(2);
        return true;
    }
};

}  // namespace TestSupport
