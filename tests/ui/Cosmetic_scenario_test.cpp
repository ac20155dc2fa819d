/*
 * Plays the cosmetics screen the way a player does, by tapping named objects in a running game,
 * then checks both what the widgets show and what the save holds. One fixture starts from a short
 * handwritten save, built as JSON text by two small helpers, and the other from a long generated
 * collection written to a folder before the game starts. Tests find a list cell by the id of the
 * item it shows, tap it by object name, and read the result back from the screen, the save or the
 * cosmetics manager. Steps run in order within a test, since a tap acts on the panel the previous
 * one left open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/CosmeticManager.h"
#include "support/PlayedWardrobe.h"
#include "support/ShippedGame.h"
#include "ui/CosmeticItemUI.h"
#include "ui/CosmeticMergeConfirm.h"
#include "ui/CosmeticMergeResult.h"
#include "ui/CosmeticUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;

namespace {

// Owned items: id, kind, rarity, quality, level. Kinds 1-5 are hats, 6-10 clothes.
std::string Items(const std::string& list, const std::string& extra) {
    // Play hands out ids from CosmeticIndex, so it is above them all.
    return "\"CosmeticIndex\":100,\"CosmeticData\":{\"Cosmetics\":[" + list + "]" + extra + "}";
}
// Rarity is the enum's number: the tests below treat 0 as Common, 2 as Rare and 3 as Epic. Quality
// is fixed at 0, so two items of the same kind and rarity made here are of the same grade and can
// merge.
std::string Item(int id, int kind, int rarity, int level) {
    return "{\"Id\":" + std::to_string(id) + ",\"CosmeticId\":" + std::to_string(kind) + ",\"Rarity\":" + std::to_string(rarity) +
           ",\"QualityLevel\":0,\"Level\":" + std::to_string(level) + ",\"TotalUpgradeCost\":0}";
}

// The shipped game on stage 4, tutorial done, the cosmetics screen opened through the HUD.
struct Wardrobe : TestSupport::SavedShop {
    // The fields are spliced in after a comma, so they must be non-empty and start without one;
    // the extra text given to Items needs its own leading comma. Pass false for open to look at
    // the HUD before opening the screen has had a chance to change the save.
    explicit Wardrobe(const std::string& fields, bool open = true)
        : SavedShop("wardrobe", "{\"StageId\":4,\"TutorialStep\":1021,\"LastTime\":" + std::to_string(kNow) + "," + fields + "}") {
        if (open) {
            Tap("CosmeticBtn");
            Run(0.5f);
        }
    }
    UI::CosmeticUI& Screen() { return *Ui().cosmeticUI; }
    // The frames run after the key press let the game handle it before the caller checks what
    // closed.
    void Esc() {
        W().GetInput().PressKey(Engine::Input::kEscape);
        W().RunFrames(2);
    }
    // A missing label reads as an empty string, so the comparison fails with a message instead of
    // the test crashing.
    static std::string Shown(Engine::Text* t) { return t ? t->GetText() : std::string(); }
    // The list cell showing the item with this id.
    std::string CellOf(int id) {
        // Hidden cells are skipped, so an item counts as listed just when its cell is active.
        for (UI::CosmeticItemUI* c : Screen().items)
            if (c->gameObject().ActiveSelf() && c->Data().Id == id) return c->gameObject().Name();
        // This failure does not stop the test; the placeholder name lets the caller's tap go ahead
        // with something to look for.
        ADD_FAILURE() << "no cell shows item " << id;
        return "none";
    }
};

TEST(CosmeticScenario, WearingFromThePanelFillsTheSlotAndRaisesTheIncome) {
    Wardrobe w(Items(Item(1, 1, 2, 1), ""));
    ASSERT_TRUE(w.Screen().IsOpen());
    EXPECT_FALSE(w.Screen().hatEquipItem->gameObject().ActiveSelf()) << "nothing worn yet";
    EXPECT_FALSE(w.Screen().emptyListText->gameObject().ActiveSelf()) << "the list has an item to show";
    EXPECT_EQ(Wardrobe::Shown(w.Screen().incomeTotalText), "+0%");
    w.Tap(w.CellOf(1));
    ASSERT_TRUE(w.Screen().infoObj->ActiveSelf());
    EXPECT_EQ(Wardrobe::Shown(w.Screen().rarityText), "Rare");
    w.Tap("EquipBtn");
    // The slot stores the item's id, not its kind. Both are 1 here; the statistics test wears item
    // 2 of kind 6 and saves 2.
    EXPECT_EQ(w.Save().CosmeticData.HatEquiped, 1);
    EXPECT_TRUE(w.Screen().hatEquipItem->gameObject().ActiveSelf());
    EXPECT_EQ(w.Screen().hatEquipItem->Data().Id, 1);
    const float income = Manager::CosmeticManager::Instance()->TotalIncom();
    EXPECT_GT(income, 0);
    // The expected text is built from the manager's own total, so changed income numbers do not
    // break the test as long as the hat gives something.
    EXPECT_EQ(Wardrobe::Shown(w.Screen().incomeTotalText), "+" + UI::TierAbilityItemUI::Percent(income) + "%");
    for (UI::CosmeticItemUI* c : w.Screen().items)
        EXPECT_FALSE(c->gameObject().ActiveSelf() && c->Data().Id == 1) << "a worn item leaves the list";
    // With its only item worn the list is empty, and says where more come from.
    EXPECT_TRUE(w.Screen().emptyListText->gameObject().ActiveInHierarchy());
}

// The price is 5 times the current level: level 2 costs 10, which leaves 2 of the 12 diamonds, and
// level 3 then asks 15. The refused second tap must leave the diamonds, the level and the label as
// they were.
TEST(CosmeticScenario, LevelUpSpendsTheCostAndIsRefusedWhenShort) {
    // A Common item: 5 diamonds a level per level reached.
    Wardrobe w("\"Diamond\":12," + Items(Item(1, 1, 0, 2), ""));
    w.Tap(w.CellOf(1));
    EXPECT_EQ(Wardrobe::Shown(w.Screen().levelUpCostText), "10");
    w.Tap("LevelUpBtn");
    EXPECT_EQ(w.Save().Diamond, 2);
    EXPECT_EQ(w.Save().CosmeticData.Cosmetics[0].Level, 3);
    EXPECT_EQ(Wardrobe::Shown(w.Screen().levelText), "Lv.3/10");
    EXPECT_EQ(Wardrobe::Shown(w.Screen().levelUpCostText), "15");
    w.Run(0.2f);
    w.Tap("LevelUpBtn");
    EXPECT_EQ(w.Save().Diamond, 2) << "2 diamonds do not pay 15";
    EXPECT_EQ(w.Save().CosmeticData.Cosmetics[0].Level, 3);
    EXPECT_EQ(Wardrobe::Shown(w.Screen().levelText), "Lv.3/10");
}

TEST(CosmeticScenario, ThreeMatchingItemsMergeIntoOneOfAHigherGradeThroughConfirmAndResult) {
    // Items 1 to 3 share kind and rarity but not level, which shows that level does not matter for
    // a match. Item 4 differs in kind alone and serves as the one to be refused.
    Wardrobe w(Items(Item(1, 2, 0, 3) + "," + Item(2, 2, 0, 1) + "," + Item(3, 2, 0, 1) + "," + Item(4, 3, 0, 1), ""));
    w.Tap("MergeBtn");
    ASSERT_TRUE(w.Screen().isOnMerge);
    // The first tap in merge mode picks the item to keep and opens the merge section; later taps
    // fill the two slots for the items used up.
    w.Tap(w.CellOf(1));
    ASSERT_TRUE(w.Screen().mergeSection->ActiveSelf());
    EXPECT_FALSE(w.Screen().combineBtn->Interactable());
    w.Tap(w.CellOf(4));
    EXPECT_FALSE(w.Screen().food1Data.has_value()) << "another kind cannot be chosen";
    w.Tap(w.CellOf(2));
    w.Tap(w.CellOf(2));
    EXPECT_FALSE(w.Screen().food1Data.has_value()) << "a second tap frees its slot";
    w.Tap(w.CellOf(2));
    w.Tap(w.CellOf(3));
    ASSERT_TRUE(w.Screen().combineBtn->Interactable());
    w.Tap("CombineBtn");
    ASSERT_TRUE(w.Screen().mergeConfirm->IsOpen());
    EXPECT_EQ(w.Save().CosmeticData.Cosmetics.size(), 4u) << "nothing happens before the confirmation";
    w.Tap("BtnConfirm");
    const auto& owned = w.Save().CosmeticData.Cosmetics;
    // Three of the four items go in and one comes out: 4 - 3 + 1 = 2.
    ASSERT_EQ(owned.size(), 2u);
    const Data::CosmeticData* merged = nullptr;
    for (const auto& c : owned)
        if (c.CosmeticId == 2) merged = &c;
    // Item 4 is of kind 3, so the item of kind 2 can be none other than the merged one. The
    // pointer reaches into the save's own list and holds only while that list is unchanged.
    ASSERT_NE(merged, nullptr);
    EXPECT_GT(merged->Rarity, Utils::CosmeticRarity::Common);
    // The kept item was at level 3, yet the merged one starts again at level 1.
    EXPECT_EQ(merged->Level, 1);
    ASSERT_TRUE(w.Screen().mergeResult->IsOpen());
    EXPECT_EQ(Wardrobe::Shown(w.Screen().mergeResult->txtRarity), std::string(Utils::EnumName(merged->Rarity)));
    w.Tap("CosmeticMergeResult");
    EXPECT_FALSE(w.Screen().mergeResult->IsOpen());
}

TEST(CosmeticScenario, TheStatisticsListWhatIsWornAndDoNotGrowOnReopening) {
    Wardrobe w(Items(Item(1, 1, 3, 1) + "," + Item(2, 6, 0, 1), ",\"HatEquiped\":1,\"ClothEquiped\":2"));
    // This refers to the manager's live list, whose entries are compared below with the rows on
    // the panel.
    const auto& active = Manager::CosmeticManager::Instance()->cosmeticAbilities;
    ASSERT_EQ(active.size(), 2u) << "an Epic hat brings its rare and epic abilities, a Common apron none";
    // The second round catches rows left over from the first: with two abilities, stale rows would
    // bring the count to four.
    for (int open = 0; open < 2; ++open) {
        w.Tap("StatInfoBtn");
        ASSERT_TRUE(w.Screen().statsInfoObj->ActiveSelf());
        Engine::GameObject& middle = w.Screen().abilityBoxMiddle->gameObject();
        // Counts the visible rows and also indexes the abilities, so the rows must come in the
        // same order as the manager's list.
        size_t shown = 0;
        for (size_t i = 0; i < middle.ChildCount(); ++i)
            if (Engine::GameObject* row = middle.Child(i); row->ActiveSelf() && row->Name() != "NoAbility") {
                EXPECT_EQ(Wardrobe::Shown(Utils::GameUtilities::GetComponentByName<Engine::Text>(row, "AttText")),
                          UI::TierAbilityItemUI::Describe(active[shown].second));
                ++shown;
            }
        EXPECT_EQ(shown, 2u);
        w.Tap("CloseStatInfoBtn");
        w.Run(0.2f);
    }
}

TEST(CosmeticScenario, TheDotFollowsTheBestItemRecords) {
    struct Case {
        std::string extra;
        bool dot;
    };
    // With no best item recorded the dot stays off; with item 2 recorded as the best clothes while
    // none are worn, it shows. The screen stays closed here because opening it looks for better
    // items itself and would write those records.
    for (const Case& c : {Case{"", false}, Case{",\"BestCloth\":2", true}}) {
        SCOPED_TRACE(c.extra);
        Wardrobe w(Items(Item(1, 1, 0, 1) + "," + Item(2, 6, 0, 1), ",\"HatEquiped\":1" + c.extra), false);
        w.Ui().RefreshCosmeticNoti();
        EXPECT_EQ(w.Ui().cosmeticNoti->ActiveSelf(), c.dot);
    }
    // A better hat than the worn one: opening the screen finds it and the dot shows.
    Wardrobe w(Items(Item(1, 1, 0, 1) + "," + Item(2, 2, 3, 1), ",\"HatEquiped\":1"));
    // Item 2 is an Epic hat against the worn Common one, and the save did not name it as best
    // beforehand.
    EXPECT_EQ(w.Save().CosmeticData.BestHat, 2);
    EXPECT_TRUE(w.Ui().cosmeticNoti->ActiveSelf());
}

TEST(CosmeticScenario, EscClosesTheTopPanelFirst) {
    Wardrobe w(Items(Item(1, 1, 0, 1), ""));
    w.Tap(w.CellOf(1));
    ASSERT_TRUE(w.Screen().infoObj->ActiveSelf());
    // One press closes the item panel and leaves the screen open, so a second press is needed to
    // close the screen.
    w.Esc();
    EXPECT_FALSE(w.Screen().infoObj->ActiveSelf());
    EXPECT_TRUE(w.Screen().IsOpen());
    w.Esc();
    EXPECT_FALSE(w.Screen().IsOpen());
}

// A collection a player gathered: three weeks of chests after the new player's run.
struct PlayedCollection : TestSupport::Folder, TestSupport::ShippedGame {
    static constexpr int kDays = 20;
    // Folder is the first base, so the save is on disk before the game starts and reads it. The
    // clock begins kDays + 1 = 21 days after kNow, one day past the played period, so changing
    // kDays moves both the clock and the collection the test asks for.
    explicit PlayedCollection(const std::string& save)
        : Folder{Write(TestSupport::FreshTempDir("played-collection"), save)}, ShippedGame(Folder::dir, false, kNow + (kDays + 1) * 24 * 3600) {
        // Back a day later: the earnings while away are collected first.
        Run(1);
        Tap("ExitBtn");
        Run(0.5f);
    }
    // Static because it runs while the bases are still being built. The temporary stream closes at
    // the end of its statement, so the file is complete when the folder is returned.
    static std::filesystem::path Write(const std::filesystem::path& dir, const std::string& save) {
        std::ofstream(dir / "data.json") << save;
        return dir;
    }
    UI::CosmeticUI& Screen() { return *Ui().cosmeticUI; }
    // A cell out of sight is swiped into view first, as a player would: the
    // list up for cells below the fold, then down for those above it.
    void TapCell(const std::string& name) {
        // Swiping stops as soon as the cell has a point that can be tapped, so a visible cell
        // causes no drag. Otherwise there are at most eight drags one way and then eight back,
        // each with a wait for the list to settle.
        Engine::Vec2 at;
        std::string why, error;
        for (const char* swipe : {"drag 540 700 540 1200 0.3\nwait 0.6\n", "drag 540 1200 540 700 0.3\nwait 0.6\n"})
            for (int i = 0; i < 8 && !Engine::PlayScript::TapPoint(W(), name, at, why); ++i)
                Engine::PlayScript::Parse(swipe, "swipe").Run(W(), {}, error);
        Tap(name);
    }
    // Returns a fresh list, so a loop over it is not disturbed when a tap inside the loop changes
    // which cells are active.
    std::vector<UI::CosmeticItemUI*> Shown() {
        std::vector<UI::CosmeticItemUI*> out;
        for (UI::CosmeticItemUI* c : Screen().items)
            if (c->gameObject().ActiveSelf()) out.push_back(c);
        return out;
    }
};

// Id and level are left out on purpose of the comparison, so an item matches itself and copies at
// other levels.
bool SameGrade(const Data::CosmeticData& a, const Data::CosmeticData& b) {
    return a.CosmeticId == b.CosmeticId && a.Rarity == b.Rarity && a.QualityLevel == b.QualityLevel;
}

}  // namespace

// Merge mode offers only items that have two copies to merge with; once one
// is kept, only its copies stay bright; dimmed cells refuse the tap, and
// leaving merge mode brings every cell back.
TEST(CosmeticScenario, MergeModeDimsExactlyWhatCannotMergeInAPlayedCollection) {
    const std::string save = TestSupport::PlayedWardrobe(PlayedCollection::kDays);
    ASSERT_FALSE(save.empty());
    PlayedCollection w(save);
    // A copy, not a reference: the pointers to the kept and the lone item point into it and must
    // outlast the taps that follow.
    const std::vector<Data::CosmeticData> owned = w.Save().CosmeticData.Cosmetics;
    auto copies = [&](const Data::CosmeticData& item) {
        return std::count_if(owned.begin(), owned.end(), [&](const Data::CosmeticData& c) { return SameGrade(item, c); });
    };
    w.Tap("CosmeticBtn");
    w.Run(0.5f);
    w.Tap("MergeBtn");
    ASSERT_TRUE(w.Screen().isOnMerge);
    const Data::CosmeticData* kept = nullptr;
    const Data::CosmeticData* lone = nullptr;
    ASSERT_EQ(w.Shown().size(), owned.size()) << "merge mode lists everything owned";
    for (UI::CosmeticItemUI* cell : w.Shown()) {
        const Data::CosmeticData& item = cell->Data();
        // The count includes the item itself, so 3 means the item plus two copies. Mystic items
        // cannot merge however many there are.
        const bool mergeable = copies(item) >= 3 && item.Rarity != Utils::CosmeticRarity::Mystic;
        EXPECT_EQ(cell->Dimmed(), !mergeable) << "item " << item.Id;
        EXPECT_EQ(cell->btn->Interactable(), mergeable) << "item " << item.Id;
        // Remembers the first mergeable and the first unmergeable item met, taking the address
        // from the copied list rather than from the cell, whose data may change.
        for (const Data::CosmeticData& c : owned)
            if (c.Id == item.Id) (mergeable ? (kept ? kept : kept = &c) : (lone ? lone : lone = &c));
    }
    ASSERT_TRUE(kept && lone) << "the played collection holds a set of three and an item without one";

    const std::string loneCell = [&] {
        for (UI::CosmeticItemUI* c : w.Shown())
            if (c->Data().Id == lone->Id) return c->gameObject().Name();
        return std::string();
    }();
    w.TapCell(loneCell);
    EXPECT_FALSE(w.Screen().mergeSection->ActiveSelf()) << "a dimmed item is not taken as the one to keep";

    for (UI::CosmeticItemUI* c : w.Shown())
        if (c->Data().Id == kept->Id) w.TapCell(c->gameObject().Name());
    ASSERT_TRUE(w.Screen().mergeSection->ActiveSelf());
    size_t bright = 0;
    for (UI::CosmeticItemUI* cell : w.Shown()) {
        const Data::CosmeticData& item = cell->Data();
        const bool usable = item.Id == kept->Id || SameGrade(item, *kept);
        EXPECT_EQ(cell->Dimmed(), !usable) << "item " << item.Id;
        EXPECT_EQ(cell->btn->Interactable(), usable) << "item " << item.Id;
        if (usable) ++bright;
        // A dimmed cell of the same type does not go into a slot.
        if (!usable) {
            w.TapCell(cell->gameObject().Name());
            EXPECT_FALSE(w.Screen().food1Data.has_value()) << "item " << item.Id;
        }
    }
    // Matches the bright cells against the owned copies, the kept one included, so a copy missing
    // from the list would be noticed too.
    EXPECT_EQ(bright, static_cast<size_t>(copies(*kept)));

    w.Tap("CloseBtn");
    ASSERT_FALSE(w.Screen().isOnMerge);
    for (UI::CosmeticItemUI* cell : w.Shown()) {
        EXPECT_FALSE(cell->Dimmed()) << "item " << cell->Data().Id;
        EXPECT_TRUE(cell->btn->Interactable()) << "item " << cell->Data().Id;
    }
}
