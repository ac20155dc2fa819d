#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/PlayedWardrobe.h"
#include "support/ShopOnScreen.h"
#include "engine/ui/Button.h"
#include "ui/CosmeticItemUI.h"
#include "ui/CosmeticMergeConfirm.h"
#include "ui/CosmeticMergeResult.h"
#include "ui/CosmeticUI.h"
#include "ui/MerchandiseUI.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;

namespace {


double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Rgb {
    double r, g, b;
};
Rgb Unpack(uint32_t rgba) { return {((rgba >> 24) & 0xff) / 255.0, ((rgba >> 16) & 0xff) / 255.0, ((rgba >> 8) & 0xff) / 255.0}; }

struct Reading {
    std::string text;
    double ratio = 0;   // the median over the text's strokes
    double needed = 0;  // 4.5, or 3 for large text
    std::string on;     // the sprite of what it is written on
};

// The shipped game drawn on one screen size, on a collection gathered by play.
struct Phone : TestSupport::Folder, TestSupport::ShopOnScreen {
    int kW, kH;
    Phone(const std::string& save, int width, int height)
        : Folder{Write(TestSupport::FreshTempDir("style-contrast"), save)},
          ShopOnScreen(Folder::dir, width, height, false, kNow + 21 * 24 * 3600), kW(width), kH(height) {
        WaitForShop();
        Run(1);
        // Whatever greets the returning player is collected first.
        Engine::Vec2 at;
        std::string why;
        if (Engine::PlayScript::TapPoint(W(), "ExitBtn", at, why)) TapAt(at), Run(0.5f);
    }
    static std::filesystem::path Write(const std::filesystem::path& dir, const std::string& save) {
        std::ofstream(dir / "data.json") << save;
        return dir;
    }
    std::vector<uint32_t> Frame() {
        backend->DrawNow(W());
        std::vector<uint32_t> px(kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px[y * kW + x] = backend->PixelAt(x, y);
        return px;
    }

    // Every text shown under root, its colour measured against what is drawn
    // behind its strokes: the frame drawn again without the words.
    std::vector<Reading> Read(Engine::GameObject* root) {
        std::vector<Engine::Text*> texts;
        for (Engine::Text* t : root->GetComponentsInChildren<Engine::Text>())
            if (!t->GetText().empty() && t->DrawColor().a > 0.05f) {
                // A dimmed cell is greyed out on purpose: what cannot be used need not stand out.
                auto* cell = t->gameObject().GetComponentInParent<UI::CosmeticItemUI>();
                if (!cell || !cell->Dimmed()) texts.push_back(t);
            }
        const std::vector<uint32_t> with = Frame();
        std::vector<Engine::Color> kept;
        for (Engine::Text* t : texts) kept.push_back(t->color), t->color.a = 0;
        const std::vector<uint32_t> without = Frame();
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->color = kept[i];
        std::vector<Reading> out;
        for (Engine::Text* t : texts) {
            const auto c = t->GetComponent<Engine::RectTransform>()->WorldCorners();
            const int x0 = std::max(0, static_cast<int>(std::min(c[0].x, c[2].x))), x1 = std::min(kW, static_cast<int>(std::max(c[0].x, c[2].x)));
            const int y0 = std::max(0, kH - static_cast<int>(std::max(c[0].y, c[2].y))), y1 = std::min(kH, kH - static_cast<int>(std::min(c[0].y, c[2].y)));
            const Engine::Color ink = t->DrawColor();
            std::vector<double> ratios;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Rgb a = Unpack(with[y * kW + x]), b = Unpack(without[y * kW + x]);
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.25) continue;  // not a stroke
                    // The words' colour as laid over this pixel of their background.
                    const Rgb drawn{ink.r * ink.a + b.r * (1 - ink.a), ink.g * ink.a + b.g * (1 - ink.a), ink.b * ink.a + b.b * (1 - ink.a)};
                    ratios.push_back(Ratio(Luminance(drawn.r, drawn.g, drawn.b), Luminance(b.r, b.g, b.b)));
                }
            if (ratios.empty()) continue;  // clipped away or hidden behind something
            std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
            const float px = t->FontSize() * t->GetComponent<Engine::RectTransform>()->transform().LossyScale().y;
            // Large text: 18.66 px bold or 24 px.
            const bool large = px >= 24 || (t->Bold() && px >= 18.66f);
            auto* under = t->gameObject().Parent() ? t->gameObject().Parent()->GetComponent<Engine::Image>() : nullptr;
            out.push_back({t->GetText(), ratios[ratios.size() / 2], large ? 3.0 : 4.5, under ? under->sprite : std::string()});
        }
        return out;
    }
    void Check(const std::string& view, Engine::GameObject* root) {
        SCOPED_TRACE(view);
        Keep(view + "_" + std::to_string(kW) + "x" + std::to_string(kH));
        const std::vector<Reading> all = Read(root);
        EXPECT_FALSE(all.empty());
        for (const Reading& r : all) {
            // Labels on the game's shared buttons and headers are the whole game's style, not these screens'.
            if (r.on.starts_with("Sprites/UI/Button") || r.on == "Sprites/UI/PanelHeader") continue;
            EXPECT_GE(r.ratio, r.needed) << '"' << r.text << '"' << " on " << r.on;
        }
    }
};

}  // namespace

// The words of the Style and Goods screens read on what is behind them, on
// phones and a tablet: 4.5:1, or 3:1 for large text.
TEST(StyleContrast, StyleAndGoodsWordsStandOutFromTheirBackgrounds) {
    const std::string save = TestSupport::PlayedWardrobe(20);
    ASSERT_FALSE(save.empty());
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{720, 1600}, std::pair{1024, 1366}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        Phone p(save, w, h);
        UI::CosmeticUI& style = *p.Ui().cosmeticUI;
        p.Tap("CosmeticBtn");
        p.Run(0.5f);
        p.Check("style_worn", style.popupObj);

        // The rarest item, worn: its panel unlocks abilities and the list of them has rows.
        UI::CosmeticItemUI* rarest = nullptr;
        for (UI::CosmeticItemUI* c : style.items)
            if (c->gameObject().ActiveSelf() && (!rarest || c->Data().Rarity > rarest->Data().Rarity)) rarest = c;
        ASSERT_NE(rarest, nullptr);
        p.Tap(rarest->gameObject().Name());
        p.Run(0.3f);
        p.Check("style_item", style.infoObj);
        p.Tap("EquipBtn");
        p.Run(0.3f);
        p.Tap("StatInfoBtn");
        p.Run(0.3f);
        p.Check("style_abilities", style.statsInfoObj);
        p.Tap("CloseStatInfoBtn");
        p.Run(0.3f);

        p.Tap("MergeBtn");
        p.Run(0.3f);
        p.Check("style_merge_pick", style.popupObj);
        for (UI::CosmeticItemUI* c : style.items)
            if (c->gameObject().ActiveSelf() && !c->Dimmed()) {
                p.Tap(c->gameObject().Name());
                break;
            }
        p.Run(0.3f);
        EXPECT_TRUE(style.mergeSection->ActiveSelf());
        p.Check("style_merge", style.popupObj);
        // The two copies, merged: the result's popup.
        int picked = 0;
        for (UI::CosmeticItemUI* c : style.items)
            if (c->gameObject().ActiveSelf() && !c->Dimmed() && c->Data().Id != style.mainData->Id && picked < 2) {
                p.Tap(c->gameObject().Name());
                ++picked;
            }
        ASSERT_TRUE(style.combineBtn->Interactable());
        p.Tap("CombineBtn");
        p.Run(0.5f);
        p.Check("style_merge_confirm", &style.mergeConfirm->gameObject());
        p.Tap("BtnConfirm");
        p.Run(1.5f);
        p.Check("style_merge_result", &style.mergeResult->gameObject());
        p.Tap("CosmeticMergeResult");
        p.Run(0.3f);
        p.Tap("CloseBtn");
        p.Tap("CloseBtn");
        p.Run(0.5f);

        p.Tap("MerchandiseBtn");
        p.Run(0.5f);
        p.Check("goods", &p.Ui().merchandiseUI->gameObject());
    }
}
