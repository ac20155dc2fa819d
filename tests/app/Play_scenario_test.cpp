#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include "support/RunCommand.h"

namespace {

// Runs a shell command, returning its exit status and what it printed.
int RunShell(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A real X display brings in the system's GL driver and desktop bus, which leak a
// few hundred bytes at exit even in a bare SDL program; leak checks would fail the
// game for them. Address checks stay on.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kDisplayEnv = "ASAN_OPTIONS=detect_leaks=0 ";
#else
constexpr const char* kDisplayEnv = "";
#endif

}  // namespace

// SIGTERM reaches the game as SDL_QUIT, the same event a window close sends.
TEST(Play, RunsUnderXvfbAndQuitsCleanlyOnQuit) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = TestSupport::FreshTempDir("play");
    std::filesystem::create_directories(dir);
    std::string out;
    std::string cmd = std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ") + kDisplayEnv + "xvfb-run -a -s '-screen 0 720x1280x24' sh -c '"
                      "\"" WK_BINARY_PATH "\" play --engine-demo --data-dir \"" + dir.string() + "\" & pid=$!; "
                      "sleep 2; kill -0 $pid || exit 90; kill -TERM $pid; wait $pid; echo \"exit=$?\"'";
    int rc = RunShell(cmd, out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
    EXPECT_EQ(out.find("whiskerdom:"), std::string::npos) << out;  // no error reported
    std::filesystem::remove_all(dir);
}

TEST(Play, WithoutADisplayFailsWithAClearMessage) {
    std::string out;
    int rc = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \"" WK_BINARY_PATH "\" play --engine-demo --data-dir /tmp/wk_nodisplay", out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("whiskerdom: cannot start the video system"), std::string::npos) << out;
}
