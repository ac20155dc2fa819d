#include "core/GameData.h"

#include <fmt/format.h>

namespace Quill::Whiskerdom::Data {

namespace {

// A parser message quotes what it last read, which in a hostile file may be
// megabytes long or not text at all.
std::string Printable(std::string_view text) {
    constexpr size_t kMax = 160;
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= kMax) return out + "...";
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    return out;
}

}  // namespace

GameData GameData::NewGame(std::int64_t now) {
    GameData d;
    d.LastTime = now;
    d.NextTimeOpenWoodenChest = now;
    return d;
}

std::string GameData::ToJsonText() const { return SaveWriter::Write(*this).dump(); }

GameData GameData::FromJsonText(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() carries the byte position.
        throw SaveFormatError("not valid JSON: " + Printable(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what a double holds (1e400) lands here.
        throw SaveFormatError("not valid JSON: " + Printable(e.what()));
    }
    if (!j.is_object()) throw SaveFormatError("the document is not a JSON object");
    GameData d;
    SaveReader::Read(j, d, "");
    // Every stage is numbered from 1; no play leads anywhere else.
    if (d.StageId < 1) SaveReader::Fail("StageId", fmt::format("no stage {}", d.StageId));
    return d;
}

}  // namespace Quill::Whiskerdom::Data
