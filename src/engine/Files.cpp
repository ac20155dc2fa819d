/*
 * Reads a whole regular file into a string, up to a size cap. Type and size are checked on the
 * open descriptor, not on the path, so the file checked is the file read. Failures put a reason in
 * error and return nullopt.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace Engine {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& p, std::uintmax_t cap, std::string& error) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? std::string("does not exist") : fmt::format("cannot be opened ({})", std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > cap) {
        ::close(fd);
        error = fmt::format("is {} bytes, more than the {} bytes such a file can be", static_cast<std::uintmax_t>(st.st_size), cap);
        return std::nullopt;
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // It may have grown since; read on, but never past the cap.
            if (text.size() > cap) break;
            // One byte beyond the cap is enough to notice a file that is too large. With cap 100
            // and a 100-byte file the buffer grows to 101: a read of 0 means the end, a read of 1
            // means over the cap.
            text.resize(std::min<size_t>(text.size() + 4096, static_cast<size_t>(cap) + 1));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = fmt::format("cannot be read ({})", std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > cap) {
        error = fmt::format("is more than the {} bytes such a file can be", cap);
        return std::nullopt;
    }
    // Cuts off the unused tail, also when the file shrank after fstat.
    text.resize(got);
    return text;
}

}  // namespace Engine
