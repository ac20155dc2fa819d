/*
 * Starts one child process per seed, keeps at most options_.jobs of them alive, and follows each
 * through a pipe until it ends. Run fills free slots through Start, polls the read ends, and takes
 * a closed pipe as the sign that the process is done and can be waited for. Each seed yields an
 * exit code and a wall time; the game's own figures stay in its report file. The save root is
 * settled in the constructor and, when a temporary one was made there, deleted in the destructor,
 * so the runner has to outlive its children.
 */
#include "balance/BalanceRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

extern char** environ;

namespace Balance {

namespace fs = std::filesystem;

// The descriptor a seed's process writes its "progress MINUTES" lines to.
constexpr int kProgressFd = 3;

// One live child. Run drops an entry in the same pass in which progressFd turns -1, so the entries
// it polls have an open descriptor.
struct BalanceRunner::Running {
    uint32_t seed = 0;
    pid_t pid = -1;
    int progressFd = -1;  // read end; -1 once the process closed it
    double minutesDone = 0;
    std::string pending;  // an unfinished progress line
    std::chrono::steady_clock::time_point started;
};

BalanceRunner::BalanceRunner(Options options) : options_(std::move(options)) {
    // With zero jobs Run would never start a seed and would loop forever, since seeds would still
    // be left.
    options_.jobs = std::max(options_.jobs, 1);
    if (options_.saveRoot.empty()) {
        // The game syncs its save to disk after every sale; many games at once
        // on one disk then wait on each other. These saves are thrown away.
        std::error_code ec;
        const fs::path memory = "/dev/shm";
        const fs::path base = fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0 ? memory : fs::temp_directory_path();
        std::string name = (base / "whiskerdom-balance-XXXXXX").string();
        // mkdtemp replaces the X's inside name with the real suffix, so name is the created folder
        // afterwards. Only this branch sets ownSaveRoot_; a folder given by the caller or placed
        // under outDir is left in place.
        if (::mkdtemp(name.data())) {
            options_.saveRoot = name;
            ownSaveRoot_ = true;
        } else {
            options_.saveRoot = options_.outDir / "saves";
        }
    }
}

BalanceRunner::~BalanceRunner() {
    std::error_code ec;
    if (ownSaveRoot_) fs::remove_all(options_.saveRoot, ec);
}

// BalanceSummary::Build finds the reports through these same functions, so a change of layout here
// reaches both sides.
fs::path BalanceRunner::SeedDir(const fs::path& out, uint32_t seed) { return out / "seeds" / std::to_string(seed); }
fs::path BalanceRunner::ReportPath(const fs::path& out, uint32_t seed) { return SeedDir(out, seed) / "report.json"; }
fs::path BalanceRunner::LogPath(const fs::path& out, uint32_t seed) { return SeedDir(out, seed) / "log.txt"; }

std::vector<std::string> BalanceRunner::Arguments(uint32_t seed) const {
    std::vector<std::string> args = {options_.executable,
                                     "simulate",
                                     "--seed",
                                     std::to_string(seed),
                                     "--bot",
                                     "greedy",
                                     "--minutes",
                                     fmt::format("{}", options_.minutes),
                                     "--data-dir",
                                     (options_.saveRoot / std::to_string(seed)).string(),
                                     "--report",
                                     ReportPath(options_.outDir, seed).string(),
                                     "--progress-fd",
                                     std::to_string(kProgressFd)};
    if (!options_.contentDir.empty()) {
        args.push_back("--content");
        args.push_back(options_.contentDir);
    }
    return args;
}

bool BalanceRunner::Start(uint32_t seed, Running& slot) {
    const fs::path dir = SeedDir(options_.outDir, seed);
    std::error_code ec;
    // An old report must go: if this seed now fails, Build would otherwise read the earlier run's
    // figures as its own.
    fs::remove_all(dir, ec);
    fs::remove_all(options_.saveRoot / std::to_string(seed), ec);  // a seed starts from a fresh save every time
    fs::create_directories(dir, ec);
    const std::string log = LogPath(options_.outDir, seed).string();
    auto fail = [&](const std::string& why) {
        std::ofstream(log, std::ios::app) << "balance: cannot start seed " << seed << ": " << why << "\n";
        return false;
    };
    if (ec) return fail("cannot make " + dir.string() + " (" + ec.message() + ")");

    int fds[2];
    // Close-on-exec keeps other children from inheriting this pipe. A stray copy of the write end
    // in a sibling would hold back the end-of-file that Run waits for.
    if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::strerror(errno));
    // Kept clear of the descriptor numbers the child is given.
    const int writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    ::close(fds[1]);
    if (writeEnd < 0) {
        ::close(fds[0]);
        return fail(std::strerror(errno));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order, so stderr copies the log opened just before. The copy that dup2
    // makes on kProgressFd has no close-on-exec flag, so it survives into the game while the
    // original does not.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kProgressFd);

    const std::vector<std::string> args = Arguments(seed);
    std::vector<char*> argv;
    // argv points into args, which therefore has to stay alive and unchanged until posix_spawn
    // returns.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, options_.executable.c_str(), &actions, nullptr, argv.data(), environ);
    // The actions and the parent's write end have served their purpose once the spawn returns. If
    // the parent kept its write end open, the read end would never report end-of-file and the seed
    // would never count as finished.
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (rc != 0) {
        ::close(fds[0]);
        return fail(options_.executable + ": " + std::strerror(rc));
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    slot = Running{};
    slot.seed = seed;
    slot.pid = pid;
    slot.progressFd = fds[0];
    slot.started = std::chrono::steady_clock::now();
    return true;
}

std::vector<BalanceRunner::SeedResult> BalanceRunner::Run(std::FILE* progress) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    std::vector<SeedResult> results;
    std::vector<Running> running;
    uint32_t next = options_.firstSeed;
    const bool more = options_.lastSeed >= options_.firstSeed;
    bool left = more;
    double minutesFinished = 0;
    auto lastShown = started - std::chrono::hours(1);
    terminal_ = progress && ::isatty(::fileno(progress));
    shownDone_ = static_cast<size_t>(-1);

    auto finish = [&](Running& r) {
        int status = 0;
        while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
        }
        SeedResult result;
        result.seed = r.seed;
        // A child killed by SIGSEGV (11) is recorded as 139, the way shells report it.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        result.wallSeconds = std::chrono::duration<double>(Clock::now() - r.started).count();
        results.push_back(result);
        // The full length is credited even if the game ended early, so the total can still reach
        // seeds times minutes.
        minutesFinished += options_.minutes;
    };

    while (left || !running.empty()) {
        while (left && static_cast<int>(running.size()) < options_.jobs) {
            Running slot;
            const uint32_t seed = next;
            // Compared before the increment, so a lastSeed at the top of uint32_t still ends the
            // loop instead of wrapping. For seeds 1 to 3, left turns false as 3 is taken.
            left = next != options_.lastSeed;
            ++next;
            if (Start(seed, slot)) {
                running.push_back(std::move(slot));
            } else {
                results.push_back({seed, 127, 0});
                minutesFinished += options_.minutes;
            }
        }
        std::vector<pollfd> polls;
        // polls[i] belongs to running[i], so running must not change until the read loop is over;
        // erasing waits for the loop after it.
        for (const Running& r : running) polls.push_back({r.progressFd, POLLIN, 0});
        // The 250 ms limit lets the progress line refresh while the games are silent.
        if (!polls.empty() && ::poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < running.size(); ++i) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Running& r = running[i];
            char buf[512];
            const ssize_t n = ::read(r.progressFd, buf, sizeof buf);
            if (n > 0) {
                // A read can end in the middle of a line, so the rest waits in pending. Given
                // "progress 12.5", a newline and "prog", the loop takes 12.5, erases through the
                // newline and keeps "prog" for the next read.
                r.pending.append(buf, static_cast<size_t>(n));
                for (size_t end; (end = r.pending.find('\n')) != std::string::npos; r.pending.erase(0, end + 1))
                    if (r.pending.rfind("progress ", 0) == 0) r.minutesDone = std::atof(r.pending.c_str() + 9);
            } else if (n == 0 || errno != EAGAIN) {
                ::close(r.progressFd);
                r.progressFd = -1;
            }
        }
        size_t before = results.size();
        for (auto it = running.begin(); it != running.end();) {
            if (it->progressFd >= 0) {
                ++it;
                continue;
            }
            finish(*it);
            it = running.erase(it);
        }
        double minutes = minutesFinished;
        for (const Running& r : running) minutes += r.minutesDone;
        const auto now = Clock::now();
        if (results.size() != before || now - lastShown > std::chrono::milliseconds(250)) {
            const bool finalLine = !left && running.empty();
            ShowProgress(progress, results.size(), minutes, std::chrono::duration<double>(now - started).count(), finalLine);
            lastShown = now;
        }
    }
    std::sort(results.begin(), results.end(), [](const SeedResult& a, const SeedResult& b) { return a.seed < b.seed; });
    return results;
}

void BalanceRunner::ShowProgress(std::FILE* out, size_t done, double gameMinutes, double wallSeconds, bool final) {
    if (!out) return;
    const size_t seeds = options_.lastSeed - options_.firstSeed + 1;
    const double total = static_cast<double>(seeds) * options_.minutes;
    std::string left = "time left: working it out";
    if (final) left = fmt::format("took {:.1f} s", wallSeconds);
    else if (gameMinutes > 0 && wallSeconds > 0.5) left = fmt::format("about {:.0f} s left", (total - gameMinutes) * wallSeconds / gameMinutes);
    const std::string line =
        fmt::format("balance: {}/{} seeds done, {:.1f} of {:.1f} game hours simulated, {}", done, seeds, gameMinutes / 60, total / 60, left);
    // A terminal gets one line rewritten in place; a log gets a line per finished seed.
    if (terminal_) {
        // Padding to 100 columns wipes what a longer earlier line left behind, since the carriage
        // return only moves the cursor.
        fmt::print(out, "\r{:<100}{}", line, final ? "\n" : "");
    } else {
        if (done == shownDone_ && !final) return;
        shownDone_ = done;
        fmt::print(out, "{}\n", line);
    }
    std::fflush(out);
}

}  // namespace Balance
