#pragma once

#include <string>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Data {

// One unlocked product of the current stage.
struct ProductData {
    Utils::ProductType ProductType = Utils::ProductType::None;
    std::string ProductName;
    std::int32_t ProductLevel = 1;
    double ProductCost = 0;
    double ProductUpgradeCost = 0;  // rounded value of upgradeCost, as asked
    float ProductTime = 0;
    double upgradeCost = 0;  // unrounded running cost the next one grows from

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ProductType", s.ProductType);
        v("ProductName", s.ProductName);
        v("ProductLevel", s.ProductLevel);
        v("ProductCost", s.ProductCost);
        v("ProductUpgradeCost", s.ProductUpgradeCost);
        v("ProductTime", s.ProductTime);
        v("upgradeCost", s.upgradeCost);
    }
};

}  // namespace Quill::Whiskerdom::Data
