#include <fmt/format.h>

#include "app/Commands.h"
#include "host/GameHost.h"

namespace App {

bool UsableDataDir(const std::string& given, int& exitCode) {
    const std::string dir = given.empty() ? Host::GameHost::DefaultDataDir() : given;
    const std::string fault = Host::GameHost::PrepareDataDir(dir);
    if (fault.empty()) return true;
    // Starting anyway would let the player play for progress that is never kept.
    if (given.empty()) {
        fmt::print(stderr, "whiskerdom: the save folder {}: {}; name another with --data-dir\n", dir, fault);
        exitCode = 1;
    } else {
        fmt::print(stderr, "whiskerdom: --data-dir {}: {}\n", dir, fault);
        exitCode = 2;
    }
    return false;
}

}  // namespace App
