#pragma once
#include <string_view>

namespace Engine {

// Decimal numbers in text, as std::from_chars reads them (no leading space
// or '+', the whole text must be the number), on every standard library:
// some lack the floating-point overloads of <charconv>.
bool ParseNumber(std::string_view text, float& out);
// fixedOnly: no exponent (plain decimal, as a player types it).
bool ParseNumber(std::string_view text, double& out, bool fixedOnly = false);

// The double nearest the shortest decimal that reads back as f, so 1.2f
// becomes 1.2 rather than 1.2000000476837158.
double ShortestDecimal(float f);

// The same through the C library, used where <charconv> has no floats;
// always built, so the native tests hold it to the same answers.
namespace CLibNumberText {
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out, bool fixedOnly = false);
double ShortestDecimal(float f);
}  // namespace CLibNumberText

}  // namespace Engine
