#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace Engine {
class Log;
}

namespace Quill::Whiskerdom::Data {

// "data.json" in the data folder, written so that no failure loses progress:
// each save goes to a freshly made temporary file that is flushed to disk and
// renamed over the old one, whose previous content is kept as "data.json.bak".
// A file that cannot be read is moved aside, never overwritten.
class SaveFile {
public:
    static constexpr const char* kFileName = "data.json";
    static constexpr const char* kBackupName = "data.json.bak";
    static constexpr const char* kTempName = "data.json.tmp";
    // The start of the name of the file that checks the folder takes writes.
    static constexpr const char* kProbePrefix = ".whiskerdom-probe-";
    // Far above any save play makes (a few kilobytes; thousands of cosmetics
    // stay under half of it); a larger file is damage. A full one parses
    // within well under 200 MB.
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;

    explicit SaveFile(std::filesystem::path folder);

    struct LoadResult {
        GameData data;
        bool fromFile = false;      // false: a new game
        std::string playerMessage;  // what the player must be told, or empty
        std::vector<std::string> mends;  // what was wrong in the text and mended on reading
    };
    // The saved record, the last good copy, or a new game made at now.
    // Temporary files a killed run left behind are removed first.
    LoadResult Load(std::int64_t now, Engine::Log& log);
    // False (and logged) when the file could not be replaced; the previous
    // file is then left as it was. LastFailure() says why in plain words.
    bool Save(const GameData& data, Engine::Log& log);
    // The same for a record already turned into its text.
    bool SaveText(const std::string& text, Engine::Log& log);
    const std::string& LastFailure() const { return lastFailure_; }

    struct WriteResult {
        bool ok = false;
        std::string error;   // for the log: the step and the system's words
        std::string reason;  // for the player: plain words ("the disk is full")
    };
    // Replaces the save in `folder` with `text`: the temporary file is made
    // afresh (never through a link), flushed, the old save kept as the backup,
    // then renamed into place and the folder flushed. It touches nothing but
    // the save's own files, so it may run on any thread.
    static WriteResult WriteText(const std::filesystem::path& folder, const std::string& text);

    std::filesystem::path Path() const { return folder_ / kFileName; }
    std::filesystem::path BackupPath() const { return folder_ / kBackupName; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    struct Read {
        std::optional<GameData> data;
        std::string error;
        std::vector<std::string> mends;
    };
    static Read ReadRecord(const std::filesystem::path& p);
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& damaged, std::int64_t now, Engine::Log& log);
    void RemoveStrayFiles(Engine::Log& log);

    std::filesystem::path folder_;
    // A damaged file that could not be moved aside must not be overwritten.
    bool writeBlocked_ = false;
    std::string lastFailure_;
};

}  // namespace Quill::Whiskerdom::Data
