#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The whole content of a regular file of at most `cap` bytes. A pipe, a
// device, a folder or a larger file is refused without waiting on it or
// reading it: `error` then says why in a few plain words ("is a folder").
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::uintmax_t cap, std::string& error);

}  // namespace Engine
