#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "ads/SimulatedAdNetwork.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "support/ShippedGame.h"
#include "ui/CosmeticItemUI.h"
#include "ui/CosmeticRewardUI.h"
#include "ui/StoreChestItem.h"
#include "ui/StoreUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;

namespace {

// The shipped game on stage 4 (the store is open there), tutorial done, with
// the given save fields, the store shown through the HUD's button.
struct Store : TestSupport::SavedShop {
    explicit Store(const std::string& fields)
        : SavedShop("store", "{\"StageId\":4,\"TutorialStep\":1021,\"LastTime\":" + std::to_string(kNow) + "," + fields + "}") {
        Tap("StoreBtn");
        Run(0.5f);
    }
    UI::StoreUI& Screen() { return *Ui().storeUI; }
    UI::CosmeticRewardUI& Reward() { return *Ui().cosmeticRewardUI; }
    UI::StoreChestItem& Chest(size_t i) { return *Screen().chestItems[i]; }
    bool PanelShown() { return Screen().ChestInfoOpen(); }
    bool RewardShown() { return Reward().IsOpen(); }
    size_t Owned() { return Save().CosmeticData.Cosmetics.size(); }
    void TapChest(const char* card) { Tap(std::string(card) + "/BuyBtn"); }
    void OpenFromPanel() { Tap("OpenChestBtn"); }
    // Lets the chest open and takes the prize.
    void TakeReward() {
        W().RunUntil(70 * 5, [&] { return Reward().button->Interactable(); });
        Tap("CosmeticRewardUI");
    }
    static std::string Shown(Engine::Text* t) { return t ? t->GetText() : std::string(); }
};

TEST(StoreScenario, TheFreeChestOpensThenWaitsItsTimeAndAsksForAnAdvertNext) {
    Store s("\"WoodenChestOpenCount\":0,\"NextTimeOpenWoodenChest\":0");
    ASSERT_TRUE(s.Screen().gameObject().ActiveSelf());
    EXPECT_EQ(Store::Shown(s.Chest(0).costText), "Free");

    s.TapChest("WoodenChest");
    ASSERT_TRUE(s.PanelShown()) << "the first opening of the day shows what the chest holds";
    s.OpenFromPanel();
    EXPECT_EQ(s.Save().WoodenChestOpenCount, 1);
    EXPECT_EQ(s.Owned(), 1u);
    EXPECT_EQ(s.Save().NextTimeOpenWoodenChest, Store::kNow + 90);
    s.TakeReward();

    // Waiting: the row counts down and a tap does nothing.
    s.Run(1.5f);
    UI::StoreChestItem& wood = s.Chest(0);
    EXPECT_TRUE(wood.waitObj->ActiveSelf());
    EXPECT_FALSE(wood.normalObj->ActiveSelf());
    EXPECT_FALSE(Store::Shown(wood.waitTimeText).empty());
    s.TapChest("WoodenChest");
    EXPECT_FALSE(s.PanelShown());
    EXPECT_EQ(s.Save().WoodenChestOpenCount, 1);

    // The time is up: "Free" again, marked as paid by an advert, and one tap buys without the panel.
    s.Clock().Advance(90);
    s.Run(1.5f);
    EXPECT_TRUE(wood.normalObj->ActiveSelf());
    EXPECT_FALSE(wood.waitObj->ActiveSelf());
    EXPECT_EQ(Store::Shown(wood.costText), "Free");
    EXPECT_TRUE(wood.adObj->ActiveSelf());
    s.W().RunUntil(70 * 15, [&] { return s.W().GetSingleton<AdsManager>()->isRewardVideoAvaiable(); });
    s.TapChest("WoodenChest");
    EXPECT_FALSE(s.PanelShown());
    EXPECT_NE(Ads::SimulatedAdNetwork::Of(s.W()).CurrentOverlay(), nullptr) << "the second opening plays an advert first";
    EXPECT_EQ(s.Save().WoodenChestOpenCount, 1) << "nothing is granted before the advert's reward";
}

TEST(StoreScenario, TheInformationPanelShowsForTheWoodenChestOnlyWhileNoneWasOpenedToday) {
    struct Case {
        int count;
        bool panel;
    };
    for (const Case c : {Case{0, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.count);
        // Counted today: a count of an earlier day would start again at 0.
        Store s("\"WoodenChestOpenCount\":" + std::to_string(c.count) + ",\"LastWoodenChestOpen\":" + std::to_string(Store::kNow) +
                ",\"NextTimeOpenWoodenChest\":0");
        s.Run(1.5f);
        s.TapChest("WoodenChest");
        EXPECT_EQ(s.PanelShown(), c.panel);
        // Without the panel the tap itself opens the chest.
        EXPECT_EQ(s.Save().WoodenChestOpenCount, c.panel ? c.count : c.count + 1);
        EXPECT_EQ(s.RewardShown(), !c.panel);
    }
}

// A new day, also one that began while the game was closed, gives
// the day's free opening and then the advert-paid second one again.
TEST(StoreScenario, ANewDayOffersTheFreeAndTheAdvertPaidOpeningAgain) {
    // Two openings yesterday evening (local time is UTC here).
    Store s("\"WoodenChestOpenCount\":2,\"LastWoodenChestOpen\":" + std::to_string(Store::kNow - 4 * 3600) +
            ",\"NextTimeOpenWoodenChest\":" + std::to_string(Store::kNow - 4 * 3600 + 1080));
    EXPECT_EQ(s.Save().WoodenChestOpenCount, 0);
    EXPECT_FALSE(s.Chest(0).adObj->ActiveSelf());
    s.TapChest("WoodenChest");
    ASSERT_TRUE(s.PanelShown()) << "the day's first opening";
    s.OpenFromPanel();
    EXPECT_EQ(s.Save().WoodenChestOpenCount, 1);
    EXPECT_EQ(s.Save().LastWoodenChestOpen, Store::kNow);
    s.TakeReward();
    s.Clock().Advance(90);
    s.Run(1.5f);
    EXPECT_TRUE(s.Chest(0).adObj->ActiveSelf()) << "the second is paid by an advert";
}

TEST(StoreScenario, AKeyChestSpendsItsKeyBeforeDiamondsAndIsRefusedWhenDiamondsFallShort) {
    Store s("\"IronKey\":1,\"Diamond\":100");
    s.TapChest("IronChest");
    ASSERT_TRUE(s.PanelShown());
    EXPECT_EQ(Store::Shown(s.Screen().costText), "1/1");
    EXPECT_TRUE(s.Screen().iconKey->gameObject().ActiveSelf());
    s.OpenFromPanel();
    EXPECT_EQ(s.Save().IronKey, 0);
    EXPECT_EQ(s.Save().Diamond, 100) << "the key pays, not the diamonds";
    EXPECT_EQ(s.Owned(), 1u);
    s.TakeReward();

    // No key left: the configured diamond price.
    s.TapChest("IronChest");
    EXPECT_EQ(Store::Shown(s.Screen().costText), "60");
    EXPECT_TRUE(s.Screen().iconDiamond->ActiveSelf());
    s.OpenFromPanel();
    EXPECT_EQ(s.Save().Diamond, 40);
    EXPECT_EQ(s.Owned(), 2u);
    s.TakeReward();

    // 40 diamonds do not cover 60: nothing is spent or won and the panel closes.
    s.TapChest("IronChest");
    EXPECT_EQ(s.Screen().openChestBtn->GetComponent<Engine::Image>()->sprite, "Sprites/UI/ButtonGrey");
    s.OpenFromPanel();
    EXPECT_EQ(s.Save().Diamond, 40);
    EXPECT_EQ(s.Owned(), 2u);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FALSE(s.RewardShown());
}

TEST(StoreScenario, TheRewardPopupShowsTheCosmeticTheChestAddedAndGoesOnlyOnceTheChestIsOpen) {
    Store s("\"DiamondKey\":1,\"DiamondCosmeticBoxOpen\":4");
    s.TapChest("DiamondChest");
    s.OpenFromPanel();
    ASSERT_EQ(s.Owned(), 1u);
    const Data::CosmeticData won = s.Save().CosmeticData.Cosmetics.back();
    EXPECT_EQ(won.Rarity, Utils::CosmeticRarity::Epic) << "the fifth diamond chest is epic";
    ASSERT_TRUE(s.RewardShown());
    UI::CosmeticRewardUI& r = s.Reward();
    EXPECT_EQ(r.cosmeticUI->Data().Id, won.Id);
    EXPECT_EQ(Store::Shown(r.nameText), Manager::LocalDataManager::Instance()->GetCosmeticById(won.CosmeticId)->name);
    EXPECT_EQ(Store::Shown(r.rarityText), "Epic");
    EXPECT_FALSE(r.cosmeticUI->icon->sprite.empty()) << "every cosmetic a chest gives has its picture";
    EXPECT_EQ(r.skeleton->skin, "gold");

    // Before the lid is off neither a tap nor Esc takes it away.
    s.Tap("CosmeticRewardUI");
    EXPECT_TRUE(s.RewardShown());
    s.W().RunUntil(70 * 5, [&] { return r.button->Interactable(); });
    ASSERT_TRUE(r.button->Interactable());
    s.W().GetInput().PressKey(Engine::Input::kEscape);
    s.Run(0.1f);
    EXPECT_FALSE(s.RewardShown());
    // The store below follows: the epic counter starts again at 5.
    EXPECT_NE(Store::Shown(s.Chest(2).specialText).find(">5<"), std::string::npos) << Store::Shown(s.Chest(2).specialText);
}

TEST(StoreScenario, EscAndATapOutsideCloseThePanelThenTheStore) {
    Store s("\"IronKey\":1");
    s.TapChest("IronChest");
    ASSERT_TRUE(s.PanelShown());
    s.TapAt({20, 20});
    EXPECT_FALSE(s.PanelShown());
    EXPECT_TRUE(s.Screen().gameObject().ActiveSelf());
    s.TapChest("IronChest");
    s.W().GetInput().PressKey(Engine::Input::kEscape);
    s.Run(0.1f);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_TRUE(s.Screen().gameObject().ActiveSelf());
    s.W().GetInput().PressKey(Engine::Input::kEscape);
    s.Run(0.1f);
    EXPECT_FALSE(s.Screen().gameObject().ActiveSelf());
    EXPECT_EQ(s.Save().IronKey, 1);
}

}  // namespace
