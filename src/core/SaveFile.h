#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/GameData.h"

namespace Engine {
class Log;
}

namespace Quill::Whiskerdom::Data {

// "data.json" in the data folder, written so that no failure loses progress:
// each save goes to a temporary file that is flushed to disk and renamed over
// the old one, whose previous content is kept as "data.json.bak". A file that
// cannot be read is moved aside, never overwritten.
class SaveFile {
public:
    static constexpr const char* kFileName = "data.json";
    static constexpr const char* kBackupName = "data.json.bak";

    explicit SaveFile(std::filesystem::path folder);

    struct LoadResult {
        GameData data;
        bool fromFile = false;      // false: a new game
        std::string playerMessage;  // what the player must be told, or empty
    };
    // The saved record, the last good copy, or a new game made at now.
    LoadResult Load(std::int64_t now, Engine::Log& log);
    // False (and logged) when the file could not be replaced; the previous
    // file is then left as it was.
    bool Save(const GameData& data, Engine::Log& log);
    // The same for a record already turned into its text.
    bool SaveText(const std::string& text, Engine::Log& log);

    std::filesystem::path Path() const { return folder_ / kFileName; }
    std::filesystem::path BackupPath() const { return folder_ / kBackupName; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    static std::optional<std::string> ReadWhole(const std::filesystem::path& p);
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& damaged, std::int64_t now, Engine::Log& log);

    std::filesystem::path folder_;
    // A damaged file that could not be moved aside must not be overwritten.
    bool writeBlocked_ = false;
};

}  // namespace Quill::Whiskerdom::Data
