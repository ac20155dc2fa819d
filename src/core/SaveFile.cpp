/*
 * Loads and stores the game's record as JSON text in one folder. Load clears leftovers, then tries
 * the main file, then the backup, then falls back to a new game, moving aside each unreadable file
 * it meets. Saving runs from Save through SaveText to WriteText, which fills the temporary file,
 * renames the main file to the backup and the temporary one to the main. Call Load before the
 * first save, because it decides through writeBlocked_ whether SaveText may write at all.
 */
#include "core/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace fs = std::filesystem;

namespace Quill::Whiskerdom::Data {

namespace {

// What a failed write means for the player.
std::string PlainReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case ENOENT:
        case ENOTDIR: return "the save folder is gone";
        case EACCES:
        case EPERM:
        case EROFS: return "the save folder cannot be written to";
        case EIO: return "the disk reported an error";
        case EISDIR:
        case EEXIST:
        case ELOOP:
        case ENOTEMPTY: return "something is in the way of the save file";
        default: return std::strerror(error);
    }
}

SaveFile::WriteResult Failed(const std::string& step, int error) {
    return {false, fmt::format("{}: {}", step, std::strerror(error)), PlainReason(error)};
}
SaveFile::WriteResult Failed(const std::string& step, const std::error_code& ec) {
    // These two categories carry errno numbers that PlainReason can map; an error from another
    // category keeps its own message.
    return {false, fmt::format("{}: {}", step, ec.message()), ec.category() == std::generic_category() || ec.category() == std::system_category()
                                                                 ? PlainReason(ec.value())
                                                                 : ec.message()};
}

// Writes the whole text into a file made here and now, and flushes it to the
// device. Whatever had the name before (a link above all) is removed, not
// written through.
bool WriteDurably(const fs::path& p, const std::string& text, int& error) {
    // A name that does not exist yet is the normal case, so ENOENT is no failure.
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
        error = errno;
        return false;
    }
    // O_EXCL makes the open fail if something took the name again after the unlink, so the text
    // goes into a new file or nowhere.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // One write may take fewer bytes than asked for, so the loop moves on by what was taken:
        // of 5000 bytes, a write of 4096 leaves 904 for the next turn.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal stopped the call before any byte was written; the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must reach the device before the caller renames the file. Otherwise a power cut
    // could leave the final name on an empty or partial file.
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    // Some file systems report a late write error at close, so the result counts as part of the
    // write.
    if (::close(fd) != 0) {
        error = errno;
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

// The time in UTC as part of a file name, so the zone of the machine does not matter: 0 gives
// "19700101-000000".
std::string Stamp(std::int64_t now) {
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Whether anything at all, a dangling link included, has the name.
bool Present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

SaveFile::SaveFile(fs::path folder) : folder_(std::move(folder)) {}

// Gives either data or an error. The size limit is applied while reading, before any parsing.
SaveFile::Read SaveFile::ReadRecord(const fs::path& p) {
    Read r;
    auto text = Engine::ReadRegularFile(p, kMaxBytes, r.error);
    if (!text) return r;
    // Bytes that are no UTF-8 cost the text they stand in, not the whole save.
    size_t replaced = 0;
    if (!Engine::IsValidUtf8(*text)) {
        *text = Engine::ReplaceInvalidUtf8(*text, replaced);
        r.mends.push_back(fmt::format("{} bytes that are not UTF-8 text were replaced", replaced));
    }
    try {
        r.data = GameData::FromJsonText(*text);
    } catch (const SaveFormatError& e) {
        r.error = e.what();
        // Nothing was loaded, so a note about replaced bytes would describe a record that nobody
        // gets.
        r.mends.clear();
    }
    return r;
}

void SaveFile::RemoveStrayFiles(Engine::Log& log) {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Files with other names stay, among them the main file, the backup and the damaged ones
        // moved aside earlier.
        if (name != kTempName && !name.starts_with(kProbePrefix)) continue;
        if (it->symlink_status(ec).type() == fs::file_type::directory) continue;
        // Unlinking removes a link itself, never what it points to.
        if (::unlink(it->path().c_str()) == 0) log.Info(fmt::format("Save: removed {}, left by an earlier run", it->path().string()));
    }
}

// Gives the new path, or nothing when the rename fails or all 999 names are taken. Two files moved
// in the same second get "data.damaged-<stamp>.json" and "data.damaged-<stamp>-2.json".
std::optional<fs::path> SaveFile::MoveAside(const fs::path& damaged, std::int64_t now, Engine::Log& log) {
    const std::string base = "data.damaged-" + Stamp(now);
    for (int i = 1; i < 1000; ++i) {
        fs::path target = folder_ / (i == 1 ? base + ".json" : fmt::format("{}-{}.json", base, i));
        // A rename would silently replace a file of that name, so a taken name is passed over to
        // keep earlier damaged saves.
        if (Present(target)) continue;
        std::error_code ec;
        fs::rename(damaged, target, ec);
        if (!ec) {
            SyncFolder(folder_);
            return target;
        }
        log.Error(fmt::format("Save: cannot move the damaged file {} aside: {}", damaged.string(), ec.message()));
        // A failed rename ends the search; later numbers are meant for taken names, not for
        // errors.
        break;
    }
    return std::nullopt;
}

SaveFile::LoadResult SaveFile::Load(std::int64_t now, Engine::Log& log) {
    LoadResult result;
    RemoveStrayFiles(log);
    const fs::path main = Path();
    const fs::path backup = BackupPath();

    // Takes the record out of r, so r.data must hold one and is not to be read afterwards.
    auto use = [&](Read& r) {
        result.data = std::move(*r.data);
        result.fromFile = true;
        result.mends = std::move(r.mends);
    };
    // Moves a damaged file aside; where it went, in the player's words.
    auto keep = [&](const fs::path& damaged, const std::string& error) {
        log.Error(fmt::format("Save: {}: {}", damaged.string(), error));
        auto kept = MoveAside(damaged, now, log);
        // The damaged file still has its name, and a later save would rename or replace it. From
        // here on SaveText refuses to write.
        if (!kept) writeBlocked_ = true;
        return kept ? fmt::format("kept as \"{}\"", kept->filename().string()) : fmt::format("left untouched at \"{}\"", damaged.string());
    };

    if (Present(main)) {
        Read r = ReadRecord(main);
        if (r.data) {
            use(r);
            // With a readable main file the backup is not even opened, so damage in it goes
            // unnoticed here.
            return result;
        }
        // The main file is moved before the backup is tried. The next save then finds no main file
        // and leaves the good backup in place; the save after that replaces it.
        const std::string keptMain = keep(main, r.error);
        if (Present(backup)) {
            Read b = ReadRecord(backup);
            if (b.data) {
                use(b);
                result.playerMessage = fmt::format("Your saved game could not be read, so the last good copy was loaded. It was {}.", keptMain);
                return result;
            }
            const std::string keptBackup = keep(backup, b.error);
            result.data = GameData::NewGame(now);
            result.playerMessage = fmt::format(
                "Your saved game and its last copy could not be read, so a new game was started. The save was {}, the copy {}.",
                keptMain, keptBackup);
            return result;
        }
        result.data = GameData::NewGame(now);
        result.playerMessage =
            fmt::format("Your saved game could not be read and no good copy was found, so a new game was started. It was {}.", keptMain);
        return result;
    }

    // A save interrupted between its two renames leaves only the backup.
    if (Present(backup)) {
        Read b = ReadRecord(backup);
        if (b.data) {
            log.Warning(fmt::format("Save: {} is missing; loaded {}", main.string(), backup.string()));
            use(b);
            return result;
        }
        const std::string keptBackup = keep(backup, b.error);
        result.data = GameData::NewGame(now);
        result.playerMessage = fmt::format(
            "Your saved game was missing and its last copy could not be read, so a new game was started. The copy was {}.", keptBackup);
        return result;
    }
    // Neither file exists, as on a first start: a new game with no message for the player.
    result.data = GameData::NewGame(now);
    return result;
}

// Uses no member of the object, just the folder and text passed in. On failure the temporary file
// is removed and the error tells which step failed.
SaveFile::WriteResult SaveFile::WriteText(const fs::path& folder, const std::string& text) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Failed("cannot create the folder " + folder.string(), ec);
    const fs::path main = folder / kFileName;
    const fs::path backup = folder / kBackupName;
    const fs::path tmp = folder / kTempName;
    int error = 0;
    if (!WriteDurably(tmp, text, error)) {
        ::unlink(tmp.c_str());
        return Failed("cannot write " + tmp.string(), error);
    }
    // Remembered because on a first save, or after a damaged file was moved aside, there is
    // nothing to back up and nothing to put back.
    const bool hadMain = Present(main);
    if (hadMain) {
        // This replaces the older backup. It happens after the new text is fully on disk, so a
        // failed write leaves both the main file and the backup untouched.
        fs::rename(main, backup, ec);
        if (ec) {
            ::unlink(tmp.c_str());
            return Failed("cannot keep the previous save as " + backup.string(), ec);
        }
    }
    fs::rename(tmp, main, ec);
    if (ec) {
        std::error_code ignored;
        // Puts the previous save back under its main name. An error here is ignored so that the
        // one reported is the rename that failed first.
        if (hadMain) fs::rename(backup, main, ignored);
        ::unlink(tmp.c_str());
        return Failed("cannot replace " + main.string(), ec);
    }
    SyncFolder(folder);
    return {true, {}, {}};
}

bool SaveFile::Save(const GameData& data, Engine::Log& log) { return SaveText(data.ToJsonText(), log); }

bool SaveFile::SaveText(const std::string& text, Engine::Log& log) {
    // Checked before anything is written, so the damaged file and the folder stay as Load left
    // them.
    if (writeBlocked_) {
        lastFailure_ = "a damaged save is still in the way";
        log.Error(fmt::format("Save: not written, the damaged file {} is still in the way", Path().string()));
        return false;
    }
    const WriteResult r = WriteText(folder_, text);
    if (!r.ok) {
        lastFailure_ = r.reason;
        log.Error("Save: " + r.error);
        return false;
    }
    // LastFailure() speaks of the latest attempt, so a success empties it.
    lastFailure_.clear();
    return true;
}

}  // namespace Quill::Whiskerdom::Data
