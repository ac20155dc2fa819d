#pragma once

#include <vector>

#include "core/Enums.h"
#include "core/SingletonMonoDontDestroy.h"

namespace Quill::Whiskerdom::Manager {

// Turns the merchandise the player owns into the attribute values the stage
// and the offline earnings read, and sells and levels merchandise for diamonds.
class MerchandiseManager final : public Utils::SingletonMonoDontDestroy<MerchandiseManager> {
    WK_COMPONENT(MerchandiseManager)
public:
    struct MerchandiseAttributeData {
        Utils::MerchandiseType attribute = Utils::MerchandiseType::IncreaseTipRate;
        float value = 0;
    };

    // At most one entry per type; derived from the save, never saved.
    std::vector<MerchandiseAttributeData> attributes;

    // Rebuilds attributes from the owned merchandise of the save.
    void LoadMerchandiseAttributes();
    // The owned value, or the game's default for that type.
    float GetMerchandiseAtt(Utils::MerchandiseType type) const;
    // Buys the merchandise (first time) or levels it up; does nothing when
    // the player cannot pay or it is at the top level.
    void MerchandiseEventHandle(Utils::MerchandiseType type);
    // Adds value to the attribute (a new one starts at exactly value).
    void UpdateAttribute(Utils::MerchandiseType att, float value);
    // Whether the game acts on the type: tip chance and amount, customer
    // speed, offline time and gold. Diamond rewards, gold buffs, buff time
    // and gold rewards have no reader; config check refuses them.
    static bool TypeTakesEffect(Utils::MerchandiseType type);

private:
    // Shows the screen again with what was just bought.
    void Reopen();
};

}  // namespace Quill::Whiskerdom::Manager
