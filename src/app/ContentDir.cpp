/*
 * Settles on one content folder, or on a one-line reason why there is none. FindContent gathers
 * the flag, the environment value and the running binary's path and hands them to LocateContent,
 * which tries them in that order. Each candidate is made absolute and then tested by opening it,
 * so the caller gets a folder that could be read at that moment, or an empty string with the exit
 * code set.
 */
#include "app/ContentDir.h"

#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace App {

namespace {

// Empty when the folder can be read, otherwise what is wrong with it.
std::string Unusable(const fs::path& dir) {
    // The error_code overload keeps a failing lookup from throwing; the status alone decides what
    // is reported.
    std::error_code ec;
    const auto status = fs::status(dir, ec);
    if (!fs::exists(status)) return "no such folder";
    if (!fs::is_directory(status)) return "not a folder";
    // Permission bits do not tell the whole story (ACLs, root), so open it.
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::string("cannot read the folder (") + std::strerror(errno) + ")";
    ::closedir(d);
    return {};
}

std::string Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    // Folds "." and ".." by text alone, without resolving symlinks. If no absolute path can be
    // formed, the path as given is used.
    a = (ec ? p : a).lexically_normal();
    if (!a.has_filename() && a != a.root_path()) a = a.parent_path();  // "content/" names the same folder
    return a.string();
}

// Compares by file identity, so another spelling of the build folder still matches. Subfolders of
// it do not count, and an error counts as no match.
bool InBuildFolder(const fs::path& executable) {
#ifdef WHISKERDOM_BUILD_DIR
    std::error_code ec;
    return fs::equivalent(executable.parent_path(), fs::path(WHISKERDOM_BUILD_DIR), ec);
#else
    (void)executable;
    return false;
#endif
}

}  // namespace

ContentFound LocateContent(const ContentSearch& search) {
    // A folder asked for by name is used or refused, never searched past.
    if (!search.flag.empty()) {
        const std::string dir = Absolute(search.flag);
        if (std::string why = Unusable(dir); !why.empty()) return {{}, fmt::format("--content {}: {}", dir, why)};
        return {dir, {}};
    }
    // Same terms as the flag: a bad value ends the search with its reason instead of falling
    // through to the installed folder.
    if (!search.environment.empty()) {
        const std::string dir = Absolute(search.environment);
        if (std::string why = Unusable(dir); !why.empty())
            return {{}, fmt::format("WHISKERDOM_CONTENT={}: {}", dir, why)};
        return {dir, {}};
    }
    std::vector<std::string> looked;
    if (!search.executable.empty()) {
        const std::string installed = Absolute(search.executable.parent_path() / WHISKERDOM_INSTALLED_CONTENT);
        std::string why = Unusable(installed);
        if (why.empty()) return {installed, {}};
        looked.push_back(fmt::format("{} ({})", installed, why));
        if (InBuildFolder(search.executable)) {
            const std::string source = Absolute(WHISKERDOM_SOURCE_CONTENT_DIR);
            why = Unusable(source);
            if (why.empty()) return {source, {}};
            looked.push_back(fmt::format("{} ({})", source, why));
        }
    }
    std::string where;
    for (const std::string& l : looked) where += (where.empty() ? "" : ", ") + l;
    // Reached only without an executable path, since otherwise the installed folder has been tried
    // and listed.
    if (where.empty()) where = "nowhere: the executable's own path is unknown";
    return {{}, fmt::format("no content folder found; looked in {}; name one with --content DIR or WHISKERDOM_CONTENT",
                            where)};
}

// Leaves exitCode untouched on success, so callers must go by the returned string being empty.
std::string FindContent(const std::string& flag, int& exitCode) {
    ContentSearch search;
    search.flag = flag;
    // A variable that is set but empty counts as unset, because LocateContent tests for emptiness.
    if (const char* env = std::getenv("WHISKERDOM_CONTENT")) search.environment = env;
    std::error_code ec;
    search.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) search.executable.clear();
    ContentFound found = LocateContent(search);
    if (found.dir.empty()) {
        fmt::print(stderr, "whiskerdom: {}\n", found.fault);
        exitCode = 2;
    }
    return found.dir;
}

void AddContentOption(CLI::App* cmd, std::string& dir) {
    cmd->add_option("--content", dir,
                    "Content folder to run on (default: $WHISKERDOM_CONTENT, else the installed share/whiskerdom "
                    "beside bin/, else the source tree's when run from the build folder)");
}

}  // namespace App
