#include "core/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Quill::Whiskerdom::Data {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes the whole text and flushes it to the device before returning.
bool WriteDurably(const fs::path& p, const std::string& text, std::string& error) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText();
            ::close(fd);
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = ErrnoText();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = ErrnoText();
        return false;
    }
    return true;
}

// Makes the renames themselves durable; failure here loses nothing.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Stamp(std::int64_t now) {
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

SaveFile::SaveFile(fs::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> SaveFile::ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<fs::path> SaveFile::MoveAside(const fs::path& damaged, std::int64_t now, Engine::Log& log) {
    const std::string base = "data.damaged-" + Stamp(now);
    for (int i = 1; i < 1000; ++i) {
        fs::path target = folder_ / (i == 1 ? base + ".json" : fmt::format("{}-{}.json", base, i));
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        fs::rename(damaged, target, ec);
        if (!ec) {
            SyncFolder(folder_);
            return target;
        }
        log.Error(fmt::format("Save: cannot move the damaged file {} aside: {}", damaged.string(), ec.message()));
        break;
    }
    return std::nullopt;
}

SaveFile::LoadResult SaveFile::Load(std::int64_t now, Engine::Log& log) {
    LoadResult result;
    std::error_code ec;
    const fs::path main = Path();
    const fs::path backup = BackupPath();

    auto tryRead = [&](const fs::path& p, std::string& error) -> std::optional<GameData> {
        auto text = ReadWhole(p);
        if (!text) {
            error = "cannot be read";
            return std::nullopt;
        }
        try {
            return GameData::FromJsonText(*text);
        } catch (const SaveFormatError& e) {
            error = e.what();
            return std::nullopt;
        }
    };

    if (fs::exists(main, ec)) {
        std::string error;
        if (auto d = tryRead(main, error)) {
            result.data = std::move(*d);
            result.fromFile = true;
            return result;
        }
        log.Error(fmt::format("Save: {}: {}", main.string(), error));
        auto kept = MoveAside(main, now, log);
        if (!kept) writeBlocked_ = true;
        const std::string keptText = kept ? fmt::format("It was kept as \"{}\".", kept->filename().string())
                                          : fmt::format("It was left untouched at \"{}\".", main.string());
        std::string backupError;
        if (fs::exists(backup, ec)) {
            if (auto d = tryRead(backup, backupError)) {
                result.data = std::move(*d);
                result.fromFile = true;
                result.playerMessage = "Your saved game could not be read, so the last good copy was loaded. " + keptText;
                return result;
            }
            log.Error(fmt::format("Save: {}: {}", backup.string(), backupError));
        }
        result.data = GameData::NewGame(now);
        result.playerMessage = "Your saved game could not be read and no good copy was found, so a new game was started. " + keptText;
        return result;
    }

    // A save interrupted between its two renames leaves only the backup.
    if (fs::exists(backup, ec)) {
        std::string error;
        if (auto d = tryRead(backup, error)) {
            log.Warning(fmt::format("Save: {} is missing; loaded {}", main.string(), backup.string()));
            result.data = std::move(*d);
            result.fromFile = true;
            return result;
        }
        log.Error(fmt::format("Save: {}: {}", backup.string(), error));
    }
    result.data = GameData::NewGame(now);
    return result;
}

bool SaveFile::Save(const GameData& data, Engine::Log& log) { return SaveText(data.ToJsonText(), log); }

bool SaveFile::SaveText(const std::string& text, Engine::Log& log) {
    if (writeBlocked_) {
        log.Error(fmt::format("Save: not written, the damaged file {} is still in the way", Path().string()));
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log.Error(fmt::format("Save: cannot create the folder {}: {}", folder_.string(), ec.message()));
        return false;
    }
    const fs::path main = Path();
    const fs::path tmp = folder_ / "data.json.tmp";
    std::string error;
    if (!WriteDurably(tmp, text, error)) {
        log.Error(fmt::format("Save: cannot write {}: {}", tmp.string(), error));
        fs::remove(tmp, ec);
        return false;
    }
    const bool hadMain = fs::exists(main, ec);
    if (hadMain) {
        fs::rename(main, BackupPath(), ec);
        if (ec) {
            log.Error(fmt::format("Save: cannot keep the previous save as {}: {}", BackupPath().string(), ec.message()));
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, main, ec);
    if (ec) {
        log.Error(fmt::format("Save: cannot replace {}: {}", main.string(), ec.message()));
        std::error_code ignored;
        if (hadMain) fs::rename(BackupPath(), main, ignored);
        fs::remove(tmp, ignored);
        return false;
    }
    SyncFolder(folder_);
    return true;
}

}  // namespace Quill::Whiskerdom::Data
