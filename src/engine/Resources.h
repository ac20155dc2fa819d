#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// Loads content by path without extension ("Stages/Stage2", "Configs/Stages/3")
// from the content folder. Paths that would leave the folder are refused.
class Resources {
public:
    explicit Resources(std::string root = {});
    const std::string& Root() const { return root_; }
    void SetRoot(std::string root);

    // Full file path of the first existing "<path><ext>", or nullopt.
    std::optional<std::string> Locate(std::string_view path, const std::vector<std::string>& extensions) const;
    std::optional<std::string> LoadText(std::string_view path, const std::vector<std::string>& extensions = {".json", ".txt", ""});
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path, const std::vector<std::string>& extensions = {".bytes", ""}) const;
    bool Exists(std::string_view path, const std::vector<std::string>& extensions = {".json", ".txt", ".bytes", ""}) const;
    // Every resource path (without extension) under a folder, sorted.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

    static bool IsSafePath(std::string_view path);
    // The content folder of a world that names none (tests, benchmarks): the
    // source tree's. Programs that ship find theirs and name it.
    static std::string DefaultRoot();

private:
    std::string root_;
    std::unordered_map<std::string, std::string> textCache_;
};

}  // namespace Engine
