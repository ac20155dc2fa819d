/*
 * Reads floating-point numbers from text and finds the short decimal behind a float, in two ways.
 * CLibNumberText works through strtof, strtod and snprintf and is compiled every time; the public
 * functions use <charconv> where the feature macro reports floating-point support and forward to
 * CLibNumberText otherwise. Both parsers write to out only after the whole text has been accepted,
 * so a failed call leaves the caller's value alone.
 */
#include "engine/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Engine {

namespace CLibNumberText {

namespace {
// strtod reads more than from_chars does (spaces, '+', hexadecimal); refuse those first.
bool Plain(std::string_view text, bool fixedOnly) {
    if (text.empty()) return false;
    const char c = text.front();
    // The letters let inf and nan through to the C library.
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'i' || c == 'I' || c == 'n' || c == 'N')) return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    if (fixedOnly && text.find_first_of("eE") != std::string_view::npos) return false;
    return true;
}

template <class T, class Read>
bool Parse(std::string_view text, T& out, bool fixedOnly, Read read) {
    if (!Plain(text, fixedOnly)) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    // The C library sets errno on a range error but does not reset it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    const T v = read(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE) return false;
    out = v;
    return true;
}
}  // namespace

bool ParseNumber(std::string_view text, float& out) { return Parse(text, out, false, [](const char* s, char** e) { return std::strtof(s, e); }); }
bool ParseNumber(std::string_view text, double& out, bool fixedOnly) {
    return Parse(text, out, fixedOnly, [](const char* s, char** e) { return std::strtod(s, e); });
}

double ShortestDecimal(float f) {
    if (!std::isfinite(f)) return f;
    char buf[64];
    // Nine significant digits identify every finite float, so the loop ends with a match. For
    // 1.2f, one digit gives 1, which reads back differently; two give 1.2, which matches.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

}  // namespace CLibNumberText

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

namespace {
template <class T>
bool Parse(std::string_view text, T& out, std::chars_format format) {
    T v{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, format);
    // Stopping short of the end means trailing characters, as in 12abc.
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}
}  // namespace

bool ParseNumber(std::string_view text, float& out) { return Parse(text, out, std::chars_format::general); }
bool ParseNumber(std::string_view text, double& out, bool fixedOnly) {
    return Parse(text, out, fixedOnly ? std::chars_format::fixed : std::chars_format::general);
}

double ShortestDecimal(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

#else

bool ParseNumber(std::string_view text, float& out) { return CLibNumberText::ParseNumber(text, out); }
bool ParseNumber(std::string_view text, double& out, bool fixedOnly) { return CLibNumberText::ParseNumber(text, out, fixedOnly); }
double ShortestDecimal(float f) { return CLibNumberText::ShortestDecimal(f); }

#endif

}  // namespace Engine
