#include <fmt/format.h>

#include <filesystem>

#include "app/Commands.h"
#include "engine/Files.h"

namespace App {

bool ReadInputFile(const std::string& path, std::uintmax_t cap, std::string& text, int& exitCode) {
    std::string why;
    auto read = Engine::ReadRegularFile(path, cap, why);
    if (!read) {
        fmt::print(stderr, "whiskerdom: {}: cannot read the file: it {}\n", path, why);
        exitCode = 2;
        return false;
    }
    text = std::move(*read);
    return true;
}

bool ExistingFolder(const std::string& flag, const std::string& dir, int& exitCode) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
    const bool exists = std::filesystem::exists(dir, ec);
    fmt::print(stderr, "whiskerdom: {} {}: {}\n", flag, dir, exists ? "is not a folder" : "does not exist");
    exitCode = 2;
    return false;
}

}  // namespace App
