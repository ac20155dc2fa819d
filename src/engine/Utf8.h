#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The text with each byte that starts no well-formed sequence replaced by
// U+FFFD; `replaced` counts them.
std::string ReplaceInvalidUtf8(std::string_view text, size_t& replaced);

}  // namespace Engine
