#include "core/GameData.h"

namespace Quill::Whiskerdom::Data {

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
        throw SaveFormatError(std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw SaveFormatError("the document is not a JSON object");
    GameData d;
    SaveReader::Read(j, d, "");
    return d;
}

}  // namespace Quill::Whiskerdom::Data
