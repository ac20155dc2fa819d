/*
 * Builds a cosmetic item from a reward's packed text, cutting it at its bars and converting the
 * parts one by one, so a bad part does not stop the later ones from being read.
 */
#include "core/RewardData.h"

#include <charconv>

#include "core/EnumNames.h"

namespace Quill::Whiskerdom::Config {

namespace {

bool ParseInt(std::string_view s, int32_t& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

Data::CosmeticData RewardData::GetCosmeticData() const {
    Data::CosmeticData c;
    std::string_view rest = data;
    std::string_view parts[3];
    for (int k = 0; k < 3; ++k) {
        // A missing bar leaves the later parts empty: "7" gives "7", "" and "", so rarity and
        // quality keep their defaults.
        size_t bar = k < 2 ? rest.find('|') : std::string_view::npos;
        parts[k] = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    ParseInt(parts[0], c.CosmeticId);
    if (auto r = Utils::ParseEnum<Utils::CosmeticRarity>(parts[1], true)) c.Rarity = *r;
    ParseInt(parts[2], c.QualityLevel);
    c.Level = 1;
    return c;
}

}  // namespace Quill::Whiskerdom::Config
