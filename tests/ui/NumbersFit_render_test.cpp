#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "characters/Employee.h"
#include "core/GameUtilities.h"
#include "engine/Sprite.h"
#include "engine/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ShopOnScreen.h"
#include "ui/LevelUpProductUI.h"
#include "ui/NewProductUI.h"
#include "ui/OfflineEarningUI.h"
#include "ui/StageUpgradeItem.h"
#include "ui/StageUpgradeUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;
using Utils::GameUtilities;

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box RectOf(Engine::GameObject* g) {
    const auto c = g->GetComponent<Engine::RectTransform>()->WorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// Where the words are drawn, in window pixels.
Box WordsOf(Engine::Text* t) {
    auto* rect = t->GetComponent<Engine::RectTransform>();
    const Engine::TextLayout lay = t->Layout();
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& line : lay.lines)
        for (const auto& run : line.runs) {
            x0 = std::min(x0, run.baselineLeft.x);
            x1 = std::max(x1, run.baselineLeft.x + run.width);
        }
    const Engine::Vec2 a = rect->LocalToWorld({x0, 0}), b = rect->LocalToWorld({x1, 0});
    const Box r = RectOf(&t->gameObject());
    return {std::min(a.x, b.x), r.y0, std::max(a.x, b.x), r.y1};
}

// The widest amount the gold formatter writes below the end of its suffix
// table: every price, cost and sum the shipped shops reach is shorter.
std::string WidestGold(Engine::World& w) {
    std::string widest;
    float most = 0;
    double value = 888.888;
    for (size_t k = 0; k < 14; ++k, value *= 1000) {
        const std::string s = GameUtilities::ConvertGold(value);
        const float width = Engine::TextMetrics::Of(w).Measurer().Width(s, 40, true);
        if (width > most) most = width, widest = s;
    }
    return widest;
}

template <class T> Engine::GameObject* First(Engine::World& w) {
    const auto all = w.FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : &all.front()->gameObject();
}

Engine::GameObject* ScreenNamed(Engine::World& w, const std::string& name) {
    if (name == "LevelUpProductUI") return First<UI::LevelUpProductUI>(w);
    if (name == "NewProductUI") return First<UI::NewProductUI>(w);
    if (name == "StageUpgradeUI") return First<UI::StageUpgradeUI>(w);
    if (name == "OfflineEarningUI") return First<UI::OfflineEarningUI>(w);
    return w.GetSingleton<Manager::UIManager>()->mainUI;
}

}  // namespace

// Each box that shows an amount, at its widest: the words stay inside their
// frame (the button or panel they sit on) and clear of the coin before them.
TEST(NumbersFit, EveryAmountAtItsWidestStaysInsideItsFrameAndClearOfItsCoin) {
    TestSupport::Folder f{TestSupport::FreshTempDir("numbers")};
    TestSupport::ShopOnScreen shop(f.dir, 540, 960);
    Manager::UIManager& ui = shop.Ui();
    const std::string widest = WidestGold(shop.W());
    // Stage upgrade rows are made as the list fills; one is enough to measure.
    Engine::GameObject* list = ScreenNamed(shop.W(), "StageUpgradeUI");
    ASSERT_NE(list, nullptr);
    UI::StageUpgradeItem::CreateRow(list);

    struct Case {
        const char* screen;
        const char* text;
        const char* frame;  // the text's ancestor whose edges it must keep inside
        const char* coin;   // a coin drawn before it, or none
    };
    const Case cases[] = {
        {"LevelUpProductUI", "UpgradeCostText", "UpgradeBtn", "Coin"},
        {"LevelUpProductUI", "ProductCostText", "Bubble", nullptr},
        {"NewProductUI", "CostText", "UnlockBtn", "Coin"},
        {"StageUpgradeUI", "CostText", "UnlockBtn", "Coin"},
        {"OfflineEarningUI", "RevenueText", "Amount", "GoldIcon"},
        {"MainUI", "InstantGoldBtn", "InstantGoldBtn", "Icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + "/" + c.text);
        Engine::GameObject* screen = ScreenNamed(shop.W(), c.screen);
        ASSERT_NE(screen, nullptr);
        Engine::GameObject* holder = screen->FindDeep(c.text);
        ASSERT_NE(holder, nullptr);
        Engine::Text* text = holder->GetComponent<Engine::Text>();
        if (!text) text = holder->FindDeep("Text")->GetComponent<Engine::Text>();
        ASSERT_NE(text, nullptr);
        // Shown as the screen would show it, then laid out for a frame.
        for (Engine::GameObject* g = holder; g; g = g->Parent()) g->SetActive(true);
        GameUtilities::SetText(text, widest);
        shop.W().RunFrames(2);
        Engine::GameObject* frame = c.frame == std::string(c.text) ? holder : screen->FindDeep(c.frame);
        ASSERT_NE(frame, nullptr);
        const Box words = WordsOf(text);
        EXPECT_TRUE(words.Inside(RectOf(frame))) << widest << " runs past " << c.frame;
        if (c.coin) {
            Engine::GameObject* coin = frame->FindDeep(c.coin);
            ASSERT_NE(coin, nullptr);
            EXPECT_FALSE(words.Overlaps(RectOf(coin))) << widest << " runs under the coin";
        }
        for (Engine::GameObject* g = holder; g && g != &ui.gameObject(); g = g->Parent())
            if (g == screen) g->SetActive(false);
    }
}

// A carried product's price label grows with the amount it shows.
TEST(NumbersFit, ACarriedPriceLabelHoldsTheWidestAmount) {
    TestSupport::Folder f{TestSupport::FreshTempDir("numbers-price")};
    TestSupport::ShopOnScreen shop(f.dir, 540, 960);
    const std::string widest = WidestGold(shop.W());
    shop.Run(3);  // the staff come in
    Engine::GameObject* price = nullptr;
    for (auto* e : shop.W().FindObjectsOfType<Controller::Employee>()) price = e->gameObject().Find("Price");
    ASSERT_NE(price, nullptr);
    auto* employee = price->Parent()->GetComponent<Controller::Employee>();
    employee->ShowPriceText(888.888e39);
    auto* label = price->GetComponent<Engine::SpriteRenderer>();
    auto* words = price->Find("Text")->GetComponent<Engine::TextRenderer>();
    ASSERT_EQ(words->text, GameUtilities::ConvertGold(888.888e39));
    const float wide = Engine::TextMetrics::Of(shop.W()).Measurer().Width(words->text, words->fontSize, words->bold) / Engine::kPixelsPerUnit;
    EXPECT_GE(label->DrawSize().x, wide) << words->text;
}
