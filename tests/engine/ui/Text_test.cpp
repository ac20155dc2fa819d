/*
 * Checks rich text in two stages: ParseRichText splitting tagged strings into runs of one colour
 * and size, then a Text component laying such runs out in a box. The layout test needs no real
 * font, since headless characters have a fixed width, so its expected numbers can be worked out by
 * hand. It changes one label step by step, and each check depends on the settings made before it.
 */
#include <gtest/gtest.h>

#include "UIKit.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace UIKit;

namespace {
// A bad string records a failure but still returns a colour, so the calling test goes on.
Color Hex(const char* h) {
    Color c;
    EXPECT_TRUE(Color::FromHex(h, c));
    return c;
}
}  // namespace

TEST(RichText, ParsesTagsIntoRuns) {
    TextRun base;
    base.color = Color::Black();
    base.size = 40;
    const Color white = Color::White(), green{0, 0.5f, 0, 1}, epic = Hex("#EB21EB");
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, Color>> runs;
        std::vector<float> sizes;  // empty: all base size
    };
    // Closing a tag brings back the enclosing style: "red" keeps size 60 from the outer tag and
    // takes alpha 0x80, or 128/255, while " small" is back to black at 40. Unknown tags and
    // colours stay in the text as written, closing tag included. An unclosed colour runs to the
    // end, and empty text gives no runs.
    const Case cases[] = {
        {"plain", {{"plain", Color::Black()}}, {}},
        {"Reach <color=white>Level 10</color> on all worktops",
         {{"Reach ", Color::Black()}, {"Level 10", white}, {" on all worktops", Color::Black()}}, {}},
        {"Open <color=green>3</color> time(s) to reach Tier <color=#EB21EB>Epic</color>",
         {{"Open ", Color::Black()}, {"3", green}, {" time(s) to reach Tier ", Color::Black()}, {"Epic", epic}}, {}},
        {"<size=60>Big <color=#ff000080>red</color></size> small",
         {{"Big ", Color::Black()}, {"red", {1, 0, 0, 128 / 255.0f}}, {" small", Color::Black()}}, {60, 60, 40}},
        {"a <wobble>b</color> 1<2 >3", {{"a <wobble>b</color> 1<2 >3", Color::Black()}}, {}},
        {"<color=nocolor>x</color>", {{"<color=nocolor>x</color>", Color::Black()}}, {}},
        {"<color=red>open to the end", {{"open to the end", {1, 0, 0, 1}}}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        auto runs = ParseRichText(c.text, base);
        // Fatal, because the loop below indexes the expected runs by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].second.r, 1e-3f) << c.text;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].second.g, 1e-3f) << c.text;
            EXPECT_NEAR(runs[i].color.b, c.runs[i].second.b, 1e-3f) << c.text;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].second.a, 1e-3f) << c.text;
            // A non-empty sizes list needs one entry for each run.
            EXPECT_EQ(runs[i].size, c.sizes.empty() ? 40 : c.sizes[i]) << c.text;
        }
    }
}

// Headless text measures 0.5 of the size per character.
TEST(Text, WrapsAtSpacesAlignsAndTruncates) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    // At 5 per character the 40-wide box holds 8 characters. "aaa bbb" takes 7, so the next word
    // starts a new line, and its 10 letters split into 8 and 2.
    auto* rt = MakeRect(&canvas->gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 30});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->SetFontSize(10);  // 5 per character, lines 12 high
    text->SetText("aaa bb<color=red>b</color> cccccccccc\nd");
    text->alignment = TextAnchor::UpperCenter;
    // Four lines of 12 need 48 in a box 30 high, so overflow has to be on for all of them to be
    // kept.
    text->SetVerticalOverflow(VerticalWrap::Overflow);

    TextLayout lay = text->Layout();
    ASSERT_EQ(lay.lines.size(), 4u);  // "aaa bbb", "cccccccc", "cc", "d"
    ASSERT_EQ(lay.lines[0].runs.size(), 2u);
    EXPECT_EQ(lay.lines[0].runs[0].run.text, "aaa bb");
    EXPECT_EQ(lay.lines[0].runs[1].run.text, "b");
    EXPECT_EQ(lay.lines[0].runs[1].run.color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(lay.lines[0].width, 35);
    EXPECT_FLOAT_EQ(lay.lines[0].runs[0].baselineLeft.x, -17.5f);  // centred in a 40-wide box
    EXPECT_EQ(lay.lines[1].runs[0].run.text, "cccccccc");           // a long word breaks
    EXPECT_EQ(lay.lines[2].runs[0].run.text, "cc");
    EXPECT_EQ(lay.lines[3].runs[0].run.text, "d");
    // The box is centred on its pivot, so its top is at 15. The first baseline lies 9.5 below
    // that, at 5.5, and the second at -6.5.
    EXPECT_NEAR(lay.lines[0].baseline, 15 - 9.5f, 1e-4f);
    EXPECT_NEAR(lay.lines[1].baseline - lay.lines[0].baseline, -12, 1e-4f);

    text->SetVerticalOverflow(VerticalWrap::Truncate);  // 30 tall: two lines fit
    EXPECT_EQ(text->Layout().lines.size(), 2u);

    // Truncation is still on, but the two lines left need only 24 of the 30. The preferred width
    // is that of the longer one, 18 characters at 5 each.
    text->SetHorizontalOverflow(HorizontalWrap::Overflow);
    EXPECT_EQ(text->Layout().lines.size(), 2u);  // only the explicit break
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 90);  // "aaa bbb cccccccccc"

    // A fade reaches every run, tagged ones too.
    text->SetAlpha(0.5f);
    for (auto& r : text->Runs()) EXPECT_FLOAT_EQ(r.color.a, 0.5f);
}
