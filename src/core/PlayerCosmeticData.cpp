/*
 * Maps a cosmetic type to its stored best item id, giving 0 for a value outside the handled cases.
 */
#include "core/PlayerCosmeticData.h"

namespace Quill::Whiskerdom::Data {

std::int32_t PlayerCosmeticData::GetBestItemID(Utils::CosmeticType type) const {
    switch (type) {
        case Utils::CosmeticType::Hat: return BestHat;
        case Utils::CosmeticType::Clothes: return BestCloth;
        case Utils::CosmeticType::Utensil: return BestUtensil;
    }
    return 0;
}

}  // namespace Quill::Whiskerdom::Data
