#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Balance {

// Plays one headless greedy game per seed, each in its own process of the
// game's executable, so many at once and a crash costs only its seed. Each
// seed keeps its save, report and log under <out>/seeds/<seed>/.
class BalanceRunner {
public:
    struct Options {
        std::string executable;  // the game's executable
        uint32_t firstSeed = 1, lastSeed = 1;
        double minutes = 1;
        int jobs = 1;
        std::string contentDir;  // empty: the game's content
        std::filesystem::path outDir;
        // Where the seeds keep their throwaway saves; empty: a fresh folder
        // in memory (/dev/shm) where there is one, else the temporary folder.
        std::filesystem::path saveRoot;
    };
    struct SeedResult {
        uint32_t seed = 0;
        int exitCode = -1;  // 128 + signal when a signal ended it
        double wallSeconds = 0;
    };

    explicit BalanceRunner(Options options);
    ~BalanceRunner();

    // Runs every seed and returns them in seed order. A progress line goes to
    // `progress` (rewritten in place on a terminal).
    std::vector<SeedResult> Run(std::FILE* progress);

    static std::filesystem::path SeedDir(const std::filesystem::path& out, uint32_t seed);
    static std::filesystem::path ReportPath(const std::filesystem::path& out, uint32_t seed);
    static std::filesystem::path LogPath(const std::filesystem::path& out, uint32_t seed);

private:
    struct Running;
    // Starts the seed's process; false (with the reason in its log) when it could not start.
    bool Start(uint32_t seed, Running& slot);
    std::vector<std::string> Arguments(uint32_t seed) const;
    void ShowProgress(std::FILE* out, size_t done, double gameMinutes, double wallSeconds, bool final);

    Options options_;
    bool ownSaveRoot_ = false;  // made here, removed with the runner
    bool terminal_ = false;
    size_t shownDone_ = static_cast<size_t>(-1);
};

}  // namespace Balance
