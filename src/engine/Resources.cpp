/*
 * Maps content paths without extension to files under one root folder and reads them. Loading and
 * existence checks share Locate, which vets the path and takes the first extension that matches.
 * Text is cached under its full file path until the root is set again, while bytes are read from
 * disk on each call.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Engine {

Resources::Resources(std::string root) : root_(root.empty() ? DefaultRoot() : std::move(root)) {}

void Resources::SetRoot(std::string root) {
    root_ = std::move(root);
    textCache_.clear();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole segments, so "a/../b" is refused but "a..b" passes. After the last segment
    // start becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == ".." || part == ".") return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::DefaultRoot() {
#ifdef WHISKERDOM_SOURCE_CONTENT_DIR
    return WHISKERDOM_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

std::optional<std::string> Resources::Locate(std::string_view path, const std::vector<std::string>& extensions) const {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    for (const auto& ext : extensions) {
        // The extension is appended, not substituted, so "v1.2" becomes "v1.2.json".
        fs::path p = fs::path(root_) / (std::string(path) + ext);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

static std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(std::string_view path, const std::vector<std::string>& extensions) {
    auto file = Locate(path, extensions);
    if (!file) return std::nullopt;
    // Locate has already looked on disk, so a deleted file is not served from the cache, but an
    // edited one keeps its old text.
    if (auto it = textCache_.find(*file); it != textCache_.end()) return it->second;
    auto text = ReadFile(*file);
    // A failed read is not stored, so the next call tries again.
    if (text) textCache_[*file] = *text;
    return text;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path, const std::vector<std::string>& extensions) const {
    auto file = Locate(path, extensions);
    if (!file) return std::nullopt;
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool Resources::Exists(std::string_view path, const std::vector<std::string>& extensions) const {
    return Locate(path, extensions).has_value();
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    // An empty folder means the whole root; it is let through here because IsSafePath refuses
    // empty paths.
    if (!folder.empty() && !IsSafePath(folder)) return out;
    std::error_code ec;
    fs::path base = fs::path(root_) / std::string(folder);
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
        fs::path rel = fs::relative(it->path(), fs::path(root_), ec);
        // Only the last extension goes: "Stages/a.b.json" is listed as "Stages/a.b", with forward
        // slashes on every platform.
        std::string s = rel.replace_extension().generic_string();
        out.push_back(s);
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Engine
