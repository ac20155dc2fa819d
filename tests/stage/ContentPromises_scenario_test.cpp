// The shipped content and the economy keep their promises. Each
// rule is played on the shipped game at its boundary values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "characters/AddBoxController.h"
#include "characters/Customer.h"
#include "characters/CustomerOrder.h"
#include "characters/Employee.h"
#include "characters/MainCharacter.h"
#include "core/Constants.h"
#include "core/GameUtilities.h"
#include "engine/ui/Text.h"
#include "progression/CosmeticManager.h"
#include "progression/MerchandiseManager.h"
#include "stage/ProductSlot.h"
#include "support/ShippedGame.h"
#include "ui/LevelUpProductUI.h"
#include "ui/ProductUIManager.h"

using namespace Quill::Whiskerdom;
using Controller::StageController;
using TestSupport::SavedShop;
using Utils::GameUtilities;
using Utils::MerchandiseType;
using Utils::ProductType;
using Utils::ShopUpgradeType;

namespace {

constexpr std::int64_t kNow = TestSupport::ShippedGame::kNow;

nlohmann::json ShippedConfig(const std::string& name) {
    std::ifstream in(std::string(WHISKERDOM_SOURCE_CONTENT_DIR) + "/Configs/" + name + ".json");
    return nlohmann::json::parse(in);
}

// A save on the shipped stage, tutorial done, with its first `unlocked`
// products at level 1 (or `level`), the given shop upgrades bought and the
// extra top-level fields.
std::string StageSave(int stage, size_t unlocked, int level = 1, const std::string& upgrades = "", const std::string& extra = "",
                      double gold = 0) {
    const nlohmann::json config = ShippedConfig(fmt::format("Stages/{}", stage));
    std::string products;
    for (size_t i = 0; i < unlocked && i < config["products"].size(); ++i) {
        const auto& p = config["products"][i];
        products += fmt::format(R"({}{{"ProductType":{},"ProductName":"{}","ProductLevel":{},"ProductCost":{},"ProductTime":{},)"
                                R"("ProductUpgradeCost":{},"upgradeCost":{}}})",
                                products.empty() ? "" : ",", p["product"].get<int>(), p["productName"].get<std::string>(), level,
                                p["startCost"].get<double>(), p["startProductionTime"].get<double>(), p["startUpgradeCost"].get<double>(),
                                p["startUpgradeCost"].get<double>());
    }
    return fmt::format(R"({{"StageId":{},"TutorialStep":1030,"LastTime":{},{}"CurrentStage":{{"Gold":{},"CurrentProducts":[{}],)"
                       R"("CurrentUpgradeIds":[{}]}}}})",
                       stage, kNow, extra.empty() ? "" : extra + ",", gold, products, upgrades);
}

// The id of the stage's first shop upgrade of this type.
int UpgradeId(int stage, ShopUpgradeType type) {
    const nlohmann::json config = ShippedConfig(fmt::format("Stages/{}", stage));
    for (const auto& u : config["upgrades"])
        if (u["upgradeType"].get<int>() == static_cast<int>(type)) return u["id"].get<int>();
    return 0;
}

// Kinds of product a customer of the running stage can show in its bubble.
size_t BubbleEntries(SavedShop& game) {
    StageController* stage = game.Stage();
    game.W().RunUntil(70 * 30, [&] { return !stage->currentCustomers.empty(); });
    if (stage->currentCustomers.empty()) return 0;
    return stage->currentCustomers.front()->BubbleEntries();
}

}  // namespace

// About 4 % of customers used to order a fourth kind while bubbles show
// three: the fourth was never shown, and the customer never left. On every
// shipped stage, with one to all of its products unlocked, no order holds
// more kinds than the bubble shows; with three or more unlocked, orders of
// three kinds still come (the bubble is used to the full).
TEST(ContentPromises, NoOrderOnAShippedStageHoldsMoreKindsThanItsBubbleShows) {
    for (int stageId = 1; stageId <= 7; ++stageId) {
        const size_t products = ShippedConfig(fmt::format("Stages/{}", stageId))["products"].size();
        SavedShop game(fmt::format("bubble{}", stageId), StageSave(stageId, products));
        StageController* stage = game.Stage();
        ASSERT_NE(stage, nullptr) << stageId;
        const size_t entries = BubbleEntries(game);
        ASSERT_EQ(entries, 3u) << "stage " << stageId << ": the shipped bubbles hold three";
        auto& unlocked = game.Save().CurrentStage.CurrentProducts;
        const auto all = unlocked;
        for (size_t n = 1; n <= products; ++n) {
            SCOPED_TRACE(::testing::Message() << "stage " << stageId << ", " << n << " products unlocked");
            unlocked.assign(all.begin(), all.begin() + static_cast<long>(n));
            size_t most = 0;
            for (int draw = 0; draw < 3000; ++draw) {
                // As a customer draws it, and as the content alone would (no bubble given).
                most = std::max(most, stage->GetOrderProduct(entries).size());
                ASSERT_LE(stage->GetOrderProduct().size(), entries);
            }
            EXPECT_EQ(most, std::min(n, entries));
        }
        unlocked = all;
        // And in play: every customer that ordered shows every kind it waits for.
        game.Run(120);
        for (Controller::Customer* c : stage->currentCustomers) EXPECT_LE(c->ProductOrders().size(), entries) << c->gameObject().Name();
    }
}

// Stages 3 to 7 promised a new workstation at stars 2 and 3 that their
// templates lack. Every star a shipped product lists opens a workstation its
// stage really has.
TEST(ContentPromises, EveryStarThatOpensAWorkstationFindsOne) {
    for (int stageId = 1; stageId <= 7; ++stageId) {
        SavedShop game(fmt::format("stations{}", stageId), StageSave(stageId, 0));
        StageController* stage = game.Stage();
        ASSERT_NE(stage, nullptr) << stageId;
        for (const auto& p : stage->StageConfig().products) {
            std::set<int> have;
            for (const auto& slot : stage->productSlots)
                if (slot->productType == p.product) have.insert(slot->index);
            EXPECT_TRUE(have.count(0)) << "stage " << stageId << ", " << p.productName << ": the unlock opens workstation 0";
            for (int32_t star : p.starUnlockSlot)
                EXPECT_TRUE(have.count(star)) << "stage " << stageId << ", " << p.productName << ": star " << star;
        }
    }
}

// A level-up at a star level places the box of the workstation it opens; a
// star the configuration does not list places none.
TEST(ContentPromises, AStarLevelUpPlacesTheBoxOfItsWorkstation) {
    struct Case {
        int stage;
        int from;  // the level before the level-up
        bool box;
    };
    for (const Case c : {Case{1, 9, true}, Case{3, 9, true}, Case{3, 24, false}, Case{6, 49, false}}) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " from level " << c.from);
        SavedShop game(fmt::format("star{}", c.stage), StageSave(c.stage, 1, c.from, "", "", 1e15));
        StageController* stage = game.Stage();
        ASSERT_NE(stage, nullptr);
        game.Run(3);
        auto boxes = [&] {
            int n = 0;
            for (auto* b : game.W().FindObjectsOfType<Controller::AddBoxController>())
                if (b->gameObject().ActiveInHierarchy()) ++n;
            return n;
        };
        const int before = boxes();
        stage->UpgradeProduct(game.Save().CurrentStage.CurrentProducts.front());
        EXPECT_EQ(game.Save().CurrentStage.CurrentProducts.front().ProductLevel, c.from + 1);
        EXPECT_EQ(boxes() - before, c.box ? 1 : 0);
    }
}

// The tip chance compared with the draw: the shipped tip merchandise at the
// levels that used to pay one percent less (6, 11, 16, 19) and their
// neighbours, owned from the save (load) and levelled in play (purchase).
TEST(ContentPromises, TheTipChancePaysItsLevelsPercent) {
    for (int level : {1, 5, 6, 10, 11, 15, 16, 18, 19, 20}) {
        SCOPED_TRACE(::testing::Message() << "tip chance level " << level);
        const int chance = 4 + level;  // 5 % at level 1, +1 % a level
        {
            SavedShop game("tip-load", StageSave(2, 1, 1, "", fmt::format(R"("Merchandises":[{{"Type":0,"Level":{}}}])", level)));
            StageController* stage = game.Stage();
            ASSERT_NE(stage, nullptr);
            const ProductType p = stage->StageConfig().products.front().product;
            EXPECT_GT(stage->TipFor(p, chance - 1), 0) << "roll " << chance - 1 << " tips";
            EXPECT_EQ(stage->TipFor(p, chance), 0) << "roll " << chance << " does not";
        }
        {
            SavedShop game("tip-buy", StageSave(2, 1, 1, "", R"("Diamond":5000)"));
            StageController* stage = game.Stage();
            ASSERT_NE(stage, nullptr);
            auto* merchandise = Manager::MerchandiseManager::Instance();
            for (int l = 0; l < level; ++l) merchandise->MerchandiseEventHandle(MerchandiseType::IncreaseTipRate);
            ASSERT_EQ(game.Save().Merchandises.size(), 1u);
            ASSERT_EQ(game.Save().Merchandises[0].Level, level);
            const ProductType p = stage->StageConfig().products.front().product;
            EXPECT_GT(stage->TipFor(p, chance - 1), 0) << "roll " << chance - 1 << " tips";
            EXPECT_EQ(stage->TipFor(p, chance), 0) << "roll " << chance << " does not";
        }
    }
}

// Staff speed upgrades raise the main character's speed with its staff's,
// and the raise holds over a change of clothes and a restart.
TEST(ContentPromises, StaffSpeedUpgradesHoldForTheMainCharacter) {
    struct Case {
        int stage;
        ShopUpgradeType type;
    };
    const float walk = Utils::Constants::SPEED_FACTOR, raise = 1.2f;
    // The shipped hat 1 at Rare: "Your cat walks 5 % faster".
    const std::string hat = R"("CosmeticData":{"Cosmetics":[{"Id":1,"CosmeticId":1,"Rarity":2,"QualityLevel":0,"Level":1}]},"CosmeticIndex":2)";
    for (const Case c : {Case{1, ShopUpgradeType::IncreaseEmployeeSpeed}, Case{5, ShopUpgradeType::IncreaseChefSpeed}}) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage);
        // Bought before the restart, where the shipped stage sells it (stage 5 sells no crafter speed).
        const int id = UpgradeId(c.stage, c.type);
        const float bought = id ? raise : 1.0f;
        SavedShop game("speed", StageSave(c.stage, 1, 1, id ? std::to_string(id) : "", hat));
        StageController* stage = game.Stage();
        ASSERT_NE(stage, nullptr);
        game.Run(3);
        auto* main = Manager::GameManager::Instance()->MainCharacter();
        ASSERT_NE(main, nullptr);
        EXPECT_FLOAT_EQ(main->Speed(), walk * bought) << "after a restart";
        auto* cosmetics = Manager::CosmeticManager::Instance();
        cosmetics->CosmeticHandle(game.Save().CosmeticData.Cosmetics.front(), true);
        EXPECT_FLOAT_EQ(main->Speed(), walk * 1.05f * bought) << "after putting the hat on";
        cosmetics->CosmeticHandle(game.Save().CosmeticData.Cosmetics.front(), false);
        EXPECT_FLOAT_EQ(main->Speed(), walk * bought) << "after taking it off";
        // Bought in play, then a second time over (the upgrades multiply).
        Config::StageUpgradeConfigData again;
        again.id = 9999;
        again.upgradeType = c.type;
        again.upgradeValue = 1.5f;
        game.Save().CurrentStage.Gold = 1;
        stage->UpgradeStage(again);
        EXPECT_FLOAT_EQ(main->Speed(), walk * bought * 1.5f) << "bought in play";
        cosmetics->CosmeticHandle(game.Save().CosmeticData.Cosmetics.front(), true);
        EXPECT_FLOAT_EQ(main->Speed(), walk * 1.05f * bought * 1.5f) << "and over a change of clothes";
    }
}

// Stage 1's prices used to show fractions ("0.6", "6.5") and the tutorial's
// 0.6 level-up was charged 0. Every price of the shipped stage 1 is whole, and
// each level-up of each product, up to the top, charges what its popup shows.
TEST(ContentPromises, StageOneChargesEveryLevelUpAsShown) {
    const nlohmann::json config = ShippedConfig("Stages/1");
    for (const auto& p : config["products"]) {
        for (const char* field : {"unlockCost", "startCost", "startUpgradeCost"})
            EXPECT_EQ(p[field].get<double>(), static_cast<double>(static_cast<long long>(p[field].get<double>()))) << field;
    }
    for (const auto& u : config["upgrades"]) EXPECT_EQ(u["upgradeCost"].get<double>(), std::floor(u["upgradeCost"].get<double>()));

    SavedShop game("charge", StageSave(1, 3));
    StageController* stage = game.Stage();
    ASSERT_NE(stage, nullptr);
    auto* popups = Manager::ProductUIManager::Instance();
    ASSERT_NE(popups, nullptr);
    UI::LevelUpProductUI* popup = popups->LevelProductUI();
    ASSERT_NE(popup, nullptr);
    auto& record = game.Save().CurrentStage;
    for (size_t i = 0; i < record.CurrentProducts.size(); ++i) {
        for (int level = 1; level < stage->StageConfig().maxProductLevel; ++level) {
            SCOPED_TRACE(::testing::Message() << record.CurrentProducts[i].ProductName << " level " << level);
            const Data::ProductData product = record.CurrentProducts[i];
            popups->ShowUpgradeProductUI({0, 0}, product);
            const std::string shown = popup->upgradeCostText->GetText();
            record.Gold = product.ProductUpgradeCost;  // exactly what it costs
            stage->UpgradeProduct(product);
            ASSERT_EQ(record.CurrentProducts[i].ProductLevel, level + 1) << "the shown price is enough";
            EXPECT_EQ(record.Gold, 0) << "charged all of it";
            EXPECT_EQ(shown, GameUtilities::ConvertGold(product.ProductUpgradeCost));
            if (product.ProductUpgradeCost < 1000) {
                EXPECT_EQ(shown.find('.'), std::string::npos) << shown << ": no fraction of gold";
            }
            EXPECT_EQ(popup->productTimeText->GetText().find("0000"), std::string::npos) << popup->productTimeText->GetText();
        }
    }
    popups->HideProductUI();
}

// Production times on the popup read as a player reads them: the shipped
// Quick Hands (x0.8) on a 1.1 s product shows "0.88 s", not "0.88000005 s".
TEST(ContentPromises, TheLevelUpPopupShowsTimesWithoutFloatNoise) {
    SavedShop game("times", StageSave(2, 2));
    StageController* stage = game.Stage();
    ASSERT_NE(stage, nullptr);
    auto* popups = Manager::ProductUIManager::Instance();
    const Data::ProductData product = game.Save().CurrentStage.CurrentProducts.front();
    ASSERT_FLOAT_EQ(product.ProductTime, 1.1f);
    struct Case {
        float factor;
        const char* text;
    };
    for (const Case c : {Case{1, "1.1 s"}, Case{0.8f, "0.88 s"}, Case{0.8f * 0.8f, "0.7 s"}, Case{0.5f, "0.55 s"}}) {
        stage->ProductionTimeFactor[product.ProductType] = c.factor;
        popups->ShowUpgradeProductUI({0, 0}, product);
        EXPECT_EQ(popups->LevelProductUI()->productTimeText->GetText(), c.text) << c.factor;
    }
}
