#pragma once

#include <string>
#include <utility>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Manager {

// The effective value of one attribute that equipped abilities raise, with the
// rarity and text of the first ability that touched it.
struct CosmeticAttributeData {
    ::CosmeticAttribute attribute;
    Utils::CosmeticRarity rarity;
    std::string description;
    float value;

    CosmeticAttributeData(::CosmeticAttribute attribute, Utils::CosmeticRarity rarity, std::string description, float value)
        : attribute(attribute), rarity(rarity), description(std::move(description)), value(value) {}
};

}  // namespace Quill::Whiskerdom::Manager
