#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace Quill::Whiskerdom::Config {
struct StageConfigData;
}

namespace Quill::Whiskerdom::Data {

// Mends what no play can produce in a save that parsed: the faulty part is
// dropped or clamped, everything else is kept. Each mend returns one line
// saying what was found and what was done, for the log.
class SaveRepair {
public:
    // Times after this (the year 2100) are no clock's reading but damage.
    static constexpr std::int64_t kLatestTime = 4102444800;
    // Running counters are put back to 0 past this; ids only need to differ
    // among the customers and orders in the shop.
    static constexpr std::int32_t kCounterLimit = 1 << 30;

    // Everything that needs no configuration: negative amounts and levels,
    // the same merchandise or buff twice, cosmetics without a valid id,
    // counters and times at the edges of their types.
    static std::vector<std::string> Mend(GameData& data, std::int64_t now);
    // The current stage's record against its configuration: products the
    // stage does not sell, the same product or shop upgrade twice, levels
    // beyond the stage's, prices and times no level gives.
    static std::vector<std::string> MendStage(StageData& stage, const Config::StageConfigData& config);

    // What the player is told once when anything was mended.
    static std::string PlayerMessage(size_t mends);
};

}  // namespace Quill::Whiskerdom::Data
