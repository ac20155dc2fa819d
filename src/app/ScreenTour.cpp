#include "app/ScreenTour.h"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PlayScript.h"
#include "engine/ui/RectTransform.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "platform/sdl/SdlBackend.h"
#include "stage/StageController.h"
#include "tutorial/TutorialManager.h"
#include "ui/CosmeticRewardUI.h"
#include "ui/UIManager.h"

namespace App {

namespace fs = std::filesystem;
using Quill::Whiskerdom::Manager::GameManager;
using Quill::Whiskerdom::Manager::StageManager;
using Quill::Whiskerdom::Manager::UIManager;

namespace {

constexpr int64_t kNow = 1767225600;
constexpr float kFrame = 1.0f / 70.0f;
struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{540, 960}, {720, 1600}, {1024, 1366}};

// A game on a save folder: headless to play, or drawn offscreen to look at.
class Session {
public:
    Session(const fs::path& dir, uint32_t seed, const std::string& content, const Size* size, int64_t now = kNow) {
        Host::HostOptions o;
        o.contentDir = content;
        o.seed = seed;
        o.dataDir = dir.string();
        o.clock = std::make_unique<Engine::ManualClock>(now);
        o.echoLog = false;
        o.developer = true;
        if (size) {
            o.headless = false;
            o.makeBackend = [this, size](Engine::World& w) {
                auto b = Platform::SdlBackend::CreateOffscreen(w, size->w, size->h);
                backend_ = b.get();
                backend_->HoldDrawing(true);
                return std::unique_ptr<Engine::Backend>(std::move(b));
            };
        }
        host_ = std::make_unique<Host::GameHost>(std::move(o));
    }
    Engine::World& W() { return host_->World(); }
    void Run(float seconds, Host::GreedyBot* bot = nullptr) {
        for (int i = 0; i < static_cast<int>(seconds * 70) && !host_->ShouldQuit(); ++i) {
            W().Frame(kFrame);
            if (!bot) continue;
            // While the tutorial shows the way the player follows it, tapping
            // what its hole frames twice a second; otherwise the bot plays.
            auto* tutorial = W().GetSingleton<Quill::Whiskerdom::Manager::TutorialManager>();
            if (tutorial && tutorial->IsShowTutorial) {
                if (i % 35 == 34) FollowTutorial();
            } else {
                bot->Tick();
            }
        }
    }
    // Follows whatever the tutorial points at until it has stayed quiet for a while.
    void FinishTutorial() {
        auto* tutorial = W().GetSingleton<Quill::Whiskerdom::Manager::TutorialManager>();
        for (int quiet = 0, i = 0; tutorial && quiet < 6 && i < 240; ++i) {
            const bool shown = tutorial->IsShowTutorial;
            quiet = shown ? 0 : quiet + 1;
            if (shown) FollowTutorial();
            Run(0.5f);
        }
    }
    void FollowTutorial() {
        Engine::GameObject* hole = W().Find("Focus");
        auto* rect = hole ? hole->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) return;
        const auto c = rect->WorldCorners();
        const Engine::Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        W().GetInput().PressPointer(at);
        W().Frame(kFrame);
        W().GetInput().ReleasePointer(at);
        W().Frame(kFrame);
    }
    bool WaitForShop() {
        return W().RunUntil(70 * 15, [&] {
            auto* stages = W().GetSingleton<StageManager>();
            auto* ui = W().GetSingleton<UIManager>();
            return stages && stages->CurrentStage && ui && ui->LoadingUI() && !ui->LoadingUI()->ActiveSelf();
        });
    }
    int StageId() {
        auto* gm = W().GetSingleton<GameManager>();
        return gm ? gm->GameData().StageId : 0;
    }
    // A press and release where a finger would go; false (with why) when it is not there to tap.
    bool Tap(const std::string& name, std::string& why) {
        Engine::Vec2 at;
        if (!Engine::PlayScript::TapPoint(W(), name, at, why)) return false;
        W().GetInput().PressPointer(at);
        W().Frame(kFrame);
        W().GetInput().ReleasePointer(at);
        Run(0.05f);
        return true;
    }
    void Back() {
        W().GetInput().PressKey(Engine::Input::kEscape);
        Run(0.6f);
    }
    void Type(const std::string& text) {
        W().GetInput().AddText(text);
        W().Frame(kFrame);
    }
    bool Shot(const fs::path& file, std::string& why) {
        backend_->DrawNow(W());
        return backend_->SavePng(file.string(), why);
    }

private:
    std::unique_ptr<Host::GameHost> host_;
    Platform::SdlBackend* backend_ = nullptr;
};

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The saves the pictures start from, made by playing: stage N is kept a few
// minutes after the bot arrived there (the first shop once its queue has
// opened); the developer panel leads from the fourth shop to the last three.
bool MakeSaves(const fs::path& work, uint32_t seed, const std::string& content, std::vector<std::string>& missing) {
    const fs::path play = work / "play";
    fs::create_directories(play);
    Session game(play, seed, content, nullptr);
    if (!game.WaitForShop()) {
        missing.push_back("a shop to play: the game did not start");
        return false;
    }
    Host::GreedyBot bot(game.W());
    bot.LeaveFirstShopToTutorial(true);
    auto keep = [&](int stage) {
        // The copy must hold this instant's save, not whatever the writer reached.
        if (auto* gm = game.W().GetSingleton<GameManager>()) {
            gm->SaveGameData();
            gm->FlushSaves();
        }
        CopyFolder(play, work / fmt::format("stage{}", stage));
    };
    game.Run(12 * 60, &bot);
    keep(1);
    for (int stage = 2; stage <= 4; ++stage) {
        // A shop takes the bot well under an hour of game time.
        for (int minute = 0; minute < 60 && game.StageId() < stage; ++minute) game.Run(60, &bot);
        if (game.StageId() != stage) {
            missing.push_back(fmt::format("stage {}: the bot did not get there", stage));
            return false;
        }
        game.Run(4 * 60, &bot);
        keep(stage);
    }
    for (int stage = 5; stage <= 7; ++stage) {
        std::string why;
        // Whatever the last purchase left open is closed first, as a player would.
        for (int i = 0; i < 3; ++i) game.Back();
        if (!game.Tap("CheatBtn", why) || !game.Tap("Input", why)) {
            missing.push_back(fmt::format("stage {}: {}", stage, why));
            return false;
        }
        game.Type(std::to_string(stage));
        if (!game.Tap("ConfirmBtn", why) || (game.Run(0.1f), !game.WaitForShop()) || game.StageId() != stage) {
            missing.push_back(fmt::format("stage {}: the developer panel did not open it ({})", stage, why));
            return false;
        }
        game.Run(4 * 60, &bot);
        keep(stage);
    }
    return true;
}

// The first product the shop shows but has not unlocked, and the first it has.
std::pair<std::string, std::string> Labels(Session& s) {
    std::pair<std::string, std::string> out;
    auto* stages = s.W().GetSingleton<StageManager>();
    auto* gm = s.W().GetSingleton<GameManager>();
    if (!stages || !stages->CurrentStage || !gm) return out;
    for (const auto& label : stages->CurrentStage->productLabels) {
        if (!label.productCanvas) continue;
        bool owned = false;
        for (const auto& p : gm->GameData().CurrentStage.CurrentProducts) owned = owned || p.ProductType == label.productType;
        std::string& slot = owned ? out.second : out.first;
        if (slot.empty()) slot = label.productCanvas->Name();
    }
    return out;
}

}  // namespace

int RunScreenTour(const std::string& outDir, uint32_t seed, const std::string& contentDir) {
    const fs::path out(outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        fmt::print(stderr, "whiskerdom: cannot make '{}': {}\n", outDir, ec.message());
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / fmt::format("whiskerdom-screens-{}", static_cast<long>(::getpid()));
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(p, e);
        }
    } cleanup{work};

    std::vector<std::string> missing;
    int written = 0;
    fmt::print("playing the saves the pictures start from...\n");
    std::fflush(stdout);
    if (!MakeSaves(work, seed, contentDir, missing)) {
        for (const auto& m : missing) fmt::print(stderr, "whiskerdom: {}\n", m);
        return 1;
    }

    for (const Size& size : kSizes) {
        const std::string tag = fmt::format("{}x{}", size.w, size.h);
        int run = 0;
        // One game on a fresh copy of a save, its pictures taken by `look`.
        auto visit = [&](const std::string& save, int64_t now, const std::function<void(Session&, const std::function<void(const std::string&)>&)>& look) {
            const fs::path dir = work / fmt::format("look{}", run++);
            if (save.empty())
                fs::create_directories(dir);
            else
                CopyFolder(work / save, dir);
            Session s(dir, seed, contentDir, &size, now);
            auto shot = [&](const std::string& name) {
                std::string why;
                const fs::path file = out / fmt::format("{}_{}.png", name, tag);
                if (s.Shot(file, why))
                    ++written;
                else
                    missing.push_back(fmt::format("{} at {}: {}", name, tag, why));
            };
            look(s, shot);
        };
        auto tap = [&](Session& s, const std::string& name, const std::string& what) {
            std::string why;
            if (s.Tap(name, why)) return true;
            missing.push_back(fmt::format("{} at {}: {}", what, tag, why));
            return false;
        };

        // Start-up and the tutorial's first step, from a fresh save.
        visit("", kNow, [&](Session& s, auto shot) {
            s.Run(kFrame);
            shot("splash");
            // The game scene's loading screen, once the splash has handed over.
            s.W().RunUntil(70 * 10, [&] {
                auto* ui = s.W().GetSingleton<UIManager>();
                return ui && ui->LoadingUI() && ui->LoadingUI()->ActiveInHierarchy();
            });
            s.Run(0.2f);
            shot("loading");
            if (s.WaitForShop()) s.W().RunUntil(70 * 20, [&] { return s.W().Find("Focus") != nullptr; });
            s.Run(3);
            shot("tutorial");
        });
        for (int stage = 1; stage <= 7; ++stage)
            visit(fmt::format("stage{}", stage), kNow, [&](Session& s, auto shot) {
                s.WaitForShop();
                // Long enough for customers to reach the counter and order.
                s.Run(15);
                shot(fmt::format("stage{}", stage));
            });
        // Every screen, over the fourth shop where all of them are open.
        visit("stage4", kNow, [&](Session& s, auto shot) {
            s.WaitForShop();
            s.FinishTutorial();
            // Whatever the tutorial left open is closed, as a player would.
            for (int i = 0; i < 3; ++i) s.Back();
            const auto [locked, owned] = Labels(s);
            auto screen = [&](const std::string& button, const std::string& name) {
                if (!tap(s, button, name)) return;
                s.Run(1);
                shot(name);
                s.Back();
            };
            if (!locked.empty()) screen(locked, "new_product");
            if (!owned.empty()) screen(owned, "level_up");
            screen("UpgradeBtn", "shop_upgrades");
            screen("MerchandiseBtn", "goods");
            screen("CosmeticBtn", "style");
            screen("SettingBtn", "settings");
            screen("CheatBtn", "developer_panel");
            if (tap(s, "NextStageBtn", "expand")) {
                s.Run(1);
                shot("expand");
                if (tap(s, "WorldMapBtn", "world_map")) {
                    s.Run(1.5f);
                    shot("world_map");
                    s.Back();
                }
                s.Back();
            }
            if (tap(s, "StoreBtn", "store")) {
                s.Run(1);
                shot("store");
            }
        });
        // The free chest. The tutorial opened the day's first; once its timer
        // has run, the second asks for an advert, which pays the reveal. The
        // next day the first opening shows what the chest may hold.
        visit("stage4", kNow + 3600, [&](Session& s, auto shot) {
            s.WaitForShop();
            s.FinishTutorial();
            for (int i = 0; i < 3; ++i) s.Back();
            auto& clock = static_cast<Engine::ManualClock&>(s.W().GetClock());
            clock.Advance(Quill::Whiskerdom::Utils::Constants::WAIT_OPEN_WOODEN_1 + 10);
            s.Run(2);
            auto* ui = s.W().GetSingleton<UIManager>();
            auto revealing = [&] { return ui && ui->cosmeticRewardUI && ui->cosmeticRewardUI->IsOpen(); };
            auto advertShown = [&] {
                Engine::GameObject* ad = s.W().Find("AdOverlay");
                return ad && ad->ActiveInHierarchy();
            };
            auto openStoreChest = [&] {
                if (!tap(s, "StoreBtn", "chest") || !tap(s, "BuyBtn", "chest")) return false;
                s.Run(1);
                return true;
            };
            if (!openStoreChest()) return;
            if (!advertShown()) {
                missing.push_back("advert at " + tag + ": the day's second chest asked for none");
                return;
            }
            shot("advert");
            // Watched to its end and closed, the chest pays out.
            s.Run(8);
            s.Back();
            if (!s.W().RunUntil(70 * 10, revealing)) {
                missing.push_back("chest at " + tag + ": the watched advert paid no reveal");
                return;
            }
            s.Run(0.3f);
            shot("chest_opening");
            s.Run(3);
            shot("chest_open");
            for (int i = 0; i < 3; ++i) s.Back();
            clock.Advance(24 * 3600);
            s.Run(2);
            if (!openStoreChest()) return;
            shot("chest_info");
        });
        // Back after two hours away.
        visit("stage4", kNow + 2 * 3600, [&](Session& s, auto shot) {
            s.WaitForShop();
            s.Run(1.5f);
            shot("offline_earnings");
        });
    }

    fmt::print("wrote {} pictures to {}\n", written, outDir);
    for (const auto& m : missing) fmt::print(stderr, "whiskerdom: not taken: {}\n", m);
    return missing.empty() ? 0 : 1;
}

}  // namespace App
