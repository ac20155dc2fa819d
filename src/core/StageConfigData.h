/*
 * Describes a stage as configured: what it sells, which shop upgrades it offers, its level limits,
 * its order rates and the reward for leaving it. StageConfigData owns the product and upgrade
 * records by value, so a copy of it stands alone. Each struct lists its members in Fields for a
 * visitor, under text keys that must match the data. Progress made by the player is not kept here
 * but in StageData.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/RewardData.h"

namespace Quill::Whiskerdom::Config {

struct StageProductConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.StageProductConfigData";
    Utils::ProductType product = Utils::ProductType::None;
    std::string productName;
    double unlockCost = 0;
    double startCost = 0;
    float startProductionTime = 0;
    double startUpgradeCost = 0;
    std::vector<int32_t> starUnlockSlot;  // star counts that open one more workstation

    template <class V> void Fields(V& v) {
        v("product", product);
        v("productName", productName);
        v("unlockCost", unlockCost);
        v("startCost", startCost);
        v("startProductionTime", startProductionTime);
        v("startUpgradeCost", startUpgradeCost);
        v("starUnlockSlot", starUnlockSlot);
    }
};

// One shop upgrade on offer. The type, the target product and the value are held side by side, and
// nothing in this record checks that they fit together.
struct StageUpgradeConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.StageUpgradeConfigData";
    int32_t id = 0;
    std::string name;
    std::string description;
    Utils::ShopUpgradeType upgradeType = Utils::ShopUpgradeType::AddCustomer;
    // Starts as None, so an upgrade that names no product keeps that value.
    Utils::ProductType productTarget = Utils::ProductType::None;
    float upgradeValue = 0;
    double upgradeCost = 0;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("description", description);
        v("upgradeType", upgradeType);
        v("productTarget", productTarget);
        v("upgradeValue", upgradeValue);
        v("upgradeCost", upgradeCost);
    }
};

struct StageConfigData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.StageConfigData";
    int32_t id = 0;
    std::string name;
    std::vector<StageProductConfigData> products;   // display order
    std::vector<StageUpgradeConfigData> upgrades;   // offered in this order
    int32_t maxProductLevel = 0;
    int32_t completeLevel = 0;
    // Cumulative means that each number includes those before it: 50, 80, 100 stands for shares of
    // 50, 30 and 20.
    std::vector<int32_t> orderCountRate;            // cumulative percentages
    std::vector<int32_t> orderTypeCountRate1;
    std::vector<int32_t> orderTypeCountRate2;
    std::vector<int32_t> orderTypeCountRate3;
    std::vector<int32_t> orderTypeCountRate4;
    // StageManager::NextStage grants this once for the stage being left, before the stage id moves
    // on.
    RewardData expandReward;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("products", products);
        v("upgrades", upgrades);
        v("maxProductLevel", maxProductLevel);
        v("completeLevel", completeLevel);
        v("orderCountRate", orderCountRate);
        v("orderTypeCountRate1", orderTypeCountRate1);
        v("orderTypeCountRate2", orderTypeCountRate2);
        v("orderTypeCountRate3", orderTypeCountRate3);
        v("orderTypeCountRate4", orderTypeCountRate4);
        v("expandReward", expandReward);
    }
};

}  // namespace Quill::Whiskerdom::Config
