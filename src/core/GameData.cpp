#include "core/GameData.h"

#include <fmt/format.h>

#include "engine/JsonText.h"

namespace Quill::Whiskerdom::Data {

std::optional<double> GameData::Balance(Utils::CurrencyType type) const {
    switch (type) {
        case Utils::CurrencyType::Gold: return CurrentStage.Gold;
        case Utils::CurrencyType::Diamond: return Diamond;
        case Utils::CurrencyType::IronKey: return IronKey;
        case Utils::CurrencyType::DiamondKey: return DiamondKey;
        default: return std::nullopt;
    }
}

GameData GameData::NewGame(std::int64_t now) {
    GameData d;
    d.LastTime = now;
    d.NextTimeOpenWoodenChest = now;
    return d;
}

// Text that is not UTF-8 (a name from a damaged file) is written as U+FFFD
// rather than failing the save.
std::string GameData::ToJsonText() const { return SaveWriter::Write(*this).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace); }

GameData GameData::FromJsonText(const std::string& text) {
    std::string error;
    auto parsed = Engine::ParseJson(text, error);
    if (!parsed) throw SaveFormatError("not valid JSON: " + error);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) throw SaveFormatError("the document is not a JSON object");
    GameData d;
    SaveReader::Read(j, d, "");
    // Every stage is numbered from 1; no play leads anywhere else.
    if (d.StageId < 1) SaveReader::Fail("StageId", fmt::format("no stage {}", d.StageId));
    return d;
}

}  // namespace Quill::Whiskerdom::Data
