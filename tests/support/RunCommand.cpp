/*
 * Runs child processes for tests and hands back their exit code and combined output. Shell lines
 * are read through a pipe until it closes; direct programs write to a file in a fresh temporary
 * folder, read after they exit. Both paths wait for the child, which is what lets its memory count
 * in the peak reading.
 */
#include "support/RunCommand.h"

#include <sys/resource.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace TestSupport {

CommandResult RunWhiskerdom(const std::string& args) { return RunShell(std::string(WK_BINARY_PATH) + " " + args); }

CommandResult RunShell(const std::string& commandLine) {
    // The braces make the redirect cover the whole line: with "a; b" a bare 2>&1 would apply to b
    // alone.
    const std::string cmd = "{ " + commandLine + "; } 2>&1";
    CommandResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    // A normal exit with 3 gives 3; an end by signal gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

long LargestChildKb() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_maxrss;
}

CommandResult RunProgram(const std::vector<std::string>& argv) {
    CommandResult r;
    const std::filesystem::path out = FreshTempDir("program") / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of stdout, so that both streams share one file offset and don't
    // overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        r.exitCode = 127;
        r.output = argv[0] + ": cannot start it";
    } else {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        r.output.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove_all(out.parent_path());
    return r;
}

std::filesystem::path FreshTempDir(const std::string& name) {
    // With the process id, the counter keeps names apart across concurrent processes and threads.
    static std::atomic<int> counter{0};
    auto d = std::filesystem::temp_directory_path() /
             ("whiskerdom-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so an earlier run may have left this name behind.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace TestSupport
