#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Parses JSON that comes from outside the program (saves, content, command
// input). On failure: nullopt, and `error` says what is wrong and where (line
// and column) in a short, printable line, however large or binary the text.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// At most `max` characters of `text`, with bytes outside printable ASCII
// written as \xNN, so a hostile file cannot flood or garble a message.
std::string PrintableExcerpt(std::string_view text, size_t max = 160);

}  // namespace Engine
