/*
 * Reads a whole input file up to a byte cap, turning a refusal into one line on stderr and exit
 * code 2.
 */
#include <fmt/format.h>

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

}  // namespace App
