/*
 * Runs the built executable from throwaway install trees to pin down where it finds its content
 * and what it says when it finds none. Layout builds one tree with content, one without and an
 * empty folder to start from; RunIn runs a command there with the environment variable under
 * control. The cases show the order of choice: the flag, then WHISKERDOM_CONTENT, then
 * share/whiskerdom next to the executable's bin folder. A source that is named but unusable ends
 * the run with exit 2 instead of falling through to the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunShell;
namespace fs = std::filesystem;

namespace {

const std::string kSourceContent = WHISKERDOM_SOURCE_CONTENT_DIR;

// A copy of the built executable in PREFIX/bin, as an install would put it;
// with `withContent` the shipped content sits in PREFIX/share/whiskerdom.
fs::path InstalledCopy(const fs::path& prefix, bool withContent) {
    fs::create_directories(prefix / "bin");
    const fs::path exe = prefix / "bin" / "whiskerdom";
    std::error_code ec;
    // A hard link saves a second copy of the binary but fails across file systems, in which case
    // the file is copied. A symbolic link could resolve back to the build folder, and the
    // executable would no longer stand in PREFIX/bin.
    fs::create_hard_link(WK_BINARY_PATH, exe, ec);
    if (ec) fs::copy_file(WK_BINARY_PATH, exe);
    if (withContent) {
        fs::create_directories(prefix / "share");
        fs::create_directory_symlink(kSourceContent, prefix / "share" / "whiskerdom");
    }
    return exe;
}

// Runs from `folder` with WHISKERDOM_CONTENT set to `env` (unset when empty).
TestSupport::CommandResult RunIn(const fs::path& folder, const fs::path& exe, const std::string& env, const std::string& args) {
    // An empty `env` removes the variable outright, so one set in the shell that started the tests
    // cannot decide the result.
    const std::string environment = env.empty() ? "env -u WHISKERDOM_CONTENT" : "env WHISKERDOM_CONTENT='" + env + "'";
    return RunShell("cd '" + folder.string() + "' && " + environment + " '" + exe.string() + "' " + args);
}

struct Layout {
    fs::path root, installed, bare, empty;
    // `root` is declared first, so it is ready for the paths built on it. `a-file` is there to be
    // named where a folder is expected.
    Layout() : root(FreshTempDir("content-lookup")) {
        installed = InstalledCopy(root / "installed", true);
        bare = InstalledCopy(root / "bare", false);
        empty = root / "empty";
        fs::create_directories(empty);
        std::ofstream(root / "a-file") << "not a folder";
    }
    // The error code keeps a failed clean-up from throwing out of the destructor. remove_all
    // deletes the link at share/whiskerdom itself and does not follow it into the shipped content.
    ~Layout() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

TEST(ContentLookup, InstalledCopyRunsOnShareWhiskerdomFromAnyFolder) {
    Layout l;
    const std::string share = (l.root / "installed" / "share" / "whiskerdom").string();
    auto check = RunIn(l.empty, l.installed, "", "config check");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("configuration ok: " + share), std::string::npos) << check.output;

    // The save goes beside `empty`, not into it, so the start folder must still be empty after a
    // whole run.
    auto sim = RunIn(l.empty, l.installed, "", "simulate --minutes 0.2 --bot greedy --data-dir " + (l.root / "save").string());
    EXPECT_EQ(sim.exitCode, 0) << sim.output;
    EXPECT_TRUE(fs::exists(l.root / "save" / "data.json"));
    EXPECT_TRUE(fs::is_empty(l.empty)) << "the game wrote into the folder it was started from";
}

TEST(ContentLookup, ACopyWithoutContentStopsNamingWhereItLooked) {
    Layout l;
    const std::string share = (l.root / "bare" / "share" / "whiskerdom").string();
    // Every command that reads content stops before it starts, with exit 2.
    for (const std::string args : {"play", "simulate --minutes 1", "screenshot --out shot.png", "config check",
                                   "pathmap export --stage 1 --graph customer -o map.json"}) {
        auto r = RunIn(l.empty, l.bare, "", args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("no content folder found; looked in " + share + " (no such folder)"), std::string::npos)
            << args << "\n" << r.output;
        // Not the source tree beside the build: a broken install says so.
        EXPECT_EQ(r.output.find(kSourceContent), std::string::npos) << args << "\n" << r.output;
    }
    EXPECT_TRUE(fs::is_empty(l.empty));
}

TEST(ContentLookup, FlagBeatsEnvironmentBeatsInstalledFolder) {
    Layout l;
    const std::string missing = (l.root / "missing").string();
    const std::string file = (l.root / "a-file").string();
    struct Case {
        const char* what;
        fs::path exe;
        std::string env, flag;
        int exitCode;
        std::string says;
    };
    // Where a higher source is missing, a usable lower one stands by, to show that it is not
    // taken. The relative flag counts from the start folder: from root/empty,
    // ../installed/share/whiskerdom/ is root/installed/share/whiskerdom. The newline ending that
    // expected text also shows that the closing slash is gone from the reported path.
    const std::vector<Case> cases = {
        {"environment found", l.bare, kSourceContent, "", 0, "configuration ok: " + kSourceContent},
        {"environment over installed", l.installed, missing, "", 2, "WHISKERDOM_CONTENT=" + missing + ": no such folder"},
        {"flag over environment", l.bare, missing, kSourceContent, 0, "configuration ok: " + kSourceContent},
        {"flag not searched past", l.installed, kSourceContent, missing, 2, "--content " + missing + ": no such folder"},
        {"flag naming a file", l.installed, "", file, 2, "--content " + file + ": not a folder"},
        {"relative flag, from the folder it runs in", l.bare, "", "../installed/share/whiskerdom/", 0,
         "configuration ok: " + (l.root / "installed" / "share" / "whiskerdom").string() + "\n"},
    };
    for (const Case& c : cases) {
        auto r = RunIn(l.empty, c.exe, c.env, "config check" + (c.flag.empty() ? "" : " --content '" + c.flag + "'"));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
    }
}

TEST(ContentLookup, AnUnreadableContentFolderStopsStartUp) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    Layout l;
    const fs::path locked = l.root / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::none);
    auto r = RunIn(l.empty, l.installed, "", "simulate --minutes 1 --content " + locked.string());
    // Access is given back before the checks and before Layout's destructor, since remove_all has
    // to list a folder to delete it.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--content " + locked.string() + ": cannot read the folder (Permission denied)"),
              std::string::npos)
        << r.output;
}
