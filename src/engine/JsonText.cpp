#include "engine/JsonText.h"

#include <fmt/format.h>

namespace Engine {

std::string PrintableExcerpt(std::string_view text, size_t max) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= max) return out + "...";
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    return out;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Parse errors carry the line and column; a number past a double's
        // range (1e400) arrives as out_of_range. Drop the library's tag.
        std::string_view what = e.what();
        if (what.starts_with("[json.exception.")) {
            const size_t end = what.find("] ");
            if (end != std::string_view::npos) what.remove_prefix(end + 2);
        }
        error = PrintableExcerpt(what);
        return std::nullopt;
    }
}

}  // namespace Engine
