#include "support/RunCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace TestSupport {

CommandResult RunWhiskerdom(const std::string& args) { return RunShell(std::string(WK_BINARY_PATH) + " " + args); }

CommandResult RunShell(const std::string& commandLine) {
    const std::string cmd = "{ " + commandLine + "; } 2>&1";
    CommandResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path FreshTempDir(const std::string& name) {
    static std::atomic<int> counter{0};
    auto d = std::filesystem::temp_directory_path() /
             ("whiskerdom-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace TestSupport
