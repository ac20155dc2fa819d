#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveFile.h"
#include "host/GameHost.h"
#include "host/GreedyBot.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom;
namespace fs = std::filesystem;

namespace {

// A text the game queued for writing, and when (monotonic nanoseconds).
struct Queued {
    int64_t at;
    uint64_t hash;
};

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint64_t Hash(const std::string& text) { return std::hash<std::string>{}(text); }

// What loading would read: the save, or its backup when a kill came between
// the two renames.
std::string OnDisk(const fs::path& dir) {
    fs::path p = dir / Data::SaveFile::kFileName;
    if (!fs::exists(p)) p = dir / Data::SaveFile::kBackupName;
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The child: the greedy bot plays on from the save in dir until it is killed,
// telling the parent through fd about every text it queues.
[[noreturn]] void PlayUntilKilled(const fs::path& dir, int fd, uint32_t seed) {
    try {
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.echoLog = false;
        o.seed = seed;
        Host::GameHost game(std::move(o));
        // The game manager comes with the game scene, after the splash.
        Manager::GameManager* gm = nullptr;
        for (int i = 0; i < 70 * 10 && !(gm && gm->Saves()); ++i) {
            game.World().Frame(1.0f / 70.0f);
            gm = game.World().GetSingleton<Manager::GameManager>();
        }
        if (!gm || !gm->Saves()) _exit(3);
        gm->Saves()->onQueued = [fd](const std::string& text) {
            const Queued q{MonotonicNs(), Hash(text)};
            if (::write(fd, &q, sizeof q) != sizeof q) _exit(4);
        };
        Host::GreedyBot bot(game.World());
        for (;;) {
            game.World().Frame(1.0f / 70.0f);
            bot.Tick();
        }
    } catch (...) {
        _exit(5);
    }
}

}  // namespace

// Kills a greedy game at random instants, each run going on from the save the
// last one left. After every kill the save must load undamaged and hold at
// least what the game had asked to save 0.1 s before the kill.
TEST(SaveUnderKill, EveryKillLeavesACompleteRecentSave) {
    constexpr int kChains = 4, kKillsPerChain = 50;
    constexpr int64_t kMayLoseNs = 100'000'000;
    std::vector<std::string> failures[kChains];
    int savesChecked[kChains] = {};
    auto chain = [&](int c) {
        const fs::path dir = TestSupport::FreshTempDir("save_kill_" + std::to_string(c));
        std::mt19937 rng(1234 + c);
        // From its start (content, save, first frames) well into its play.
        std::uniform_int_distribution<int> delayMs(5, 250);
        for (int k = 0; k < kKillsPerChain; ++k) {
            const bool saved = fs::exists(dir / Data::SaveFile::kFileName) || fs::exists(dir / Data::SaveFile::kBackupName);
            const uint64_t before = saved ? Hash(OnDisk(dir)) : 0;
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(fds[0]);
                PlayUntilKilled(dir, fds[1], static_cast<uint32_t>(c * 1000 + k));
            }
            ::close(fds[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
            const int64_t killedAt = MonotonicNs();
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            std::vector<Queued> queued;
            Queued q{};
            while (::read(fds[0], &q, sizeof q) == sizeof q) queued.push_back(q);
            ::close(fds[0]);
            const std::string where = "chain " + std::to_string(c) + ", kill " + std::to_string(k) + ": ";
            if (!WIFSIGNALED(status)) {
                failures[c].push_back(where + "the game ended by itself (status " + std::to_string(status) + ")");
                continue;
            }
            // The newest text that must have reached the disk, if any.
            int mustHave = -1;
            for (int i = 0; i < static_cast<int>(queued.size()); ++i)
                if (queued[i].at <= killedAt - kMayLoseNs) mustHave = i;
            Engine::Log log;
            log.SetEcho(false);
            Data::SaveFile file(dir);
            const auto loaded = file.Load(0, log);
            if (!loaded.playerMessage.empty()) failures[c].push_back(where + loaded.playerMessage);
            if (!fs::exists(dir / Data::SaveFile::kFileName) && !fs::exists(dir / Data::SaveFile::kBackupName)) {
                if (mustHave >= 0) failures[c].push_back(where + "no save on disk");
                continue;
            }
            if (!loaded.fromFile) failures[c].push_back(where + "the save did not load");
            const uint64_t now = Hash(OnDisk(dir));
            int found = -2;  // -1: what the run started from
            for (int i = static_cast<int>(queued.size()) - 1; i >= 0 && found == -2; --i)
                if (queued[i].hash == now) found = i;
            if (found == -2 && now == before) found = -1;
            if (found == -2) failures[c].push_back(where + "the save on disk is none the game asked for (" +
                                                         std::to_string(queued.size()) + " queued, save file " +
                                                         (fs::exists(dir / Data::SaveFile::kFileName) ? "there)" : "missing)"));
            else if (found < mustHave)
                failures[c].push_back(where + "lost " + std::to_string((killedAt - queued[found + 1].at) / 1000000) +
                                      " ms of play (" + std::to_string(queued.size()) + " saves queued)");
            savesChecked[c] += static_cast<int>(queued.size());
        }
        fs::remove_all(dir);
    };
    std::vector<std::thread> chains;
    for (int c = 0; c < kChains; ++c) chains.emplace_back(chain, c);
    for (auto& t : chains) t.join();
    int saves = 0;
    for (int c = 0; c < kChains; ++c) {
        saves += savesChecked[c];
        for (const std::string& f : failures[c]) ADD_FAILURE() << f;
    }
    // The kills must have landed while the game was saving, not only before it began.
    EXPECT_GT(saves, kChains * kKillsPerChain);
}
