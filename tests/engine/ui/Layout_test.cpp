/*
 * Checks canvas scaling, anchoring, layout groups and content fitting against sizes and positions
 * worked out by hand. The tests build rects under a canvas, change something, let Canvas::Refresh
 * or a Layout rebuild run, and then read the result back. World y grows upwards, while stacked
 * rows run downwards from the top of their parent, hence the many negative anchored positions. The
 * last test also compares incremental refreshes with a full rebuild and uses the layout step
 * counters to show that an unchanged layout costs nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "UIKit.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace UIKit;

namespace {

// Allows 0.01 units per axis, which absorbs float rounding; the label tells which case of a loop
// failed.
void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

}  // namespace

// Match 0 gives width / 1080 and match 1 gives height / 1920. Between them the factors blend as a
// geometric mean: for 1080x2400 at 0.5 that is sqrt(1 * 1.25), about 1.118, where a plain average
// would give 1.125. The tolerance is tight enough to tell the two apart.
TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
    CanvasScaler s;
    struct Case { Vec2 screen; float match; float scale; };
    const Case cases[] = {
        {{1080, 1920}, 0, 1}, {{540, 960}, 0, 0.5f}, {{540, 960}, 1, 0.5f},
        {{1080, 2400}, 0, 1}, {{1080, 2400}, 1, 1.25f}, {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{1440, 1920}, 0, 4.0f / 3}, {{1440, 1920}, 1, 1},
    };
    for (const Case& c : cases) {
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// The same layout on a reference phone, a taller one (match width) and a wider
// tablet (match height): corner badges stay in their corners at their size.
TEST(RectTransform, AnchorsFollowTheScreenUnderTheScaler) {
    struct Case { Vec2 screen; float match; float scale; };
    const Case cases[] = {{{1080, 1920}, 0, 1}, {{1080, 2400}, 0, 1}, {{1440, 1920}, 1, 1}, {{540, 960}, 0, 0.5f}};
    for (const Case& c : cases) {
        World w(Quiet());
        // The screen size is set before the canvas is built, so the first layout already uses this
        // case's scale.
        w.GetInput().SetScreenSize(c.screen);
        Canvas* canvas = MakeCanvas(w, 0, c.match);
        GameObject* root = &canvas->gameObject();
        auto* topRight = MakeRect(root, "Badge", {1, 1}, {1, 1}, {-60, -60}, {100, 100});
        // Stretched along the bottom edge: a width of -40 means 40 less than the parent, so 20
        // free on each side, and a centre at 100 with a height of 200 puts the lower edge at 0.
        auto* bar = MakeRect(root, "Bar", {0, 0}, {1, 0}, {0, 100}, {-40, 200}, {0.5f, 0.5f});
        canvas->Refresh();
        std::string what = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        // Offsets are in canvas units and shrink with the scale. On the 540x960 screen the 60
        // units become 30 pixels, so the badge's centre is at (510, 930).
        ExpectNear(Centre(*topRight), {c.screen.x - 60 * c.scale, c.screen.y - 60 * c.scale}, what.c_str());
        // Corner 0 is the bottom left, 1 the top left and 2 the top right.
        auto bc = bar->WorldCorners();
        ExpectNear(bc[0], {20 * c.scale, 0}, what.c_str());
        ExpectNear(bc[2], {c.screen.x - 20 * c.scale, 200 * c.scale}, what.c_str());
        // Size is in canvas units, so it stays 100 whatever the scale.
        EXPECT_NEAR(topRight->Size().x, 100, 1e-3f);
    }
}

TEST(RectTransform, KeepsAnchoredPositionWhenTheScreenChangesAndAdoptsTransformMoves) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto* badge = MakeRect(&canvas->gameObject(), "Badge", {0, 1}, {0, 1}, {80, -80}, {100, 100});
    w.GetInput().SetScreenSize({1080, 2400});
    canvas->Refresh();
    ExpectNear(badge->AnchoredPosition(), {80, -80}, "after resize");
    ExpectNear(Centre(*badge), {80, 2400 - 80}, "after resize");

    // A tween or script moving the Transform is honoured.
    badge->transform().SetPosition({500, 1000, 0});
    // The move changes the anchored position, not the anchor: the anchor is still the top left
    // corner, now at y 2400, so y becomes -1400.
    ExpectNear(badge->AnchoredPosition(), {500, 1000 - 2400}, "moved");

    // Re-parenting keeps the world position.
    auto* panel = MakeRect(&canvas->gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400});
    // The second argument asks to keep the world position. The panel's centre is at (640, 1200) on
    // the taller screen, 100 right of the middle, which gives the local offset used below.
    badge->gameObject().SetParent(&panel->gameObject(), true);
    ExpectNear(Centre(*badge), {500, 1000}, "re-parented");
    // Local (-140, -200) from the panel's centre; the top-left anchor is at (-200, 200).
    ExpectNear(badge->AnchoredPosition(), {60, -400}, "re-parented anchored");
}

TEST(RectTransform, AnchorsFollowTheScreenThroughNestedStretchedParentsAtAnyDepth) {
    for (int depth : {1, 3, 40}) {
        World w(Quiet());
        Canvas* canvas = MakeCanvas(w);
        GameObject* at = &canvas->gameObject();
        // Each level fills its parent less 5 units on every side.
        for (int i = 0; i < depth; ++i) at = &MakeRect(at, "Level" + std::to_string(i), {0, 0}, {1, 1}, {0, 0}, {-10, -10})->gameObject();
        // Hung under the innermost level, so an error in any level above shows up in its position.
        // At depth 3 the inset is 15 and the centre is at (1045, 1885), then at (1045, 2365) on
        // the taller screen.
        auto* badge = MakeRect(at, "Badge", {1, 1}, {1, 1}, {-20, -20}, {20, 20});
        const std::string what = "depth " + std::to_string(depth);
        const float inset = 5.0f * static_cast<float>(depth);
        ExpectNear(Centre(*badge), {1080 - inset - 20, 1920 - inset - 20}, what.c_str());
        w.GetInput().SetScreenSize({1080, 2400});
        canvas->Refresh();
        ExpectNear(Centre(*badge), {1080 - inset - 20, 2400 - inset - 20}, what.c_str());
        ExpectNear(badge->AnchoredPosition(), {-20, -20}, what.c_str());
    }
}

TEST(VerticalLayoutGroup, StacksActiveChildrenInSiblingOrderAndSizesTheContent) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    // Anchored to the parent's top edge with its pivot at its own top, so the content grows
    // downwards when the fitter changes its height.
    auto* content = MakeRect(&canvas->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 30});
    group->SetSpacing(5);
    group->SetChildAlignment(TextAnchor::UpperCenter);
    content->gameObject().AddComponent<ContentSizeFitter>();
    RectTransform* rows[4];
    // Heights are 50, 60, 70 and 80, all different, so a wrong order or a wrongly counted row
    // changes the expected numbers.
    for (int i = 0; i < 4; ++i) rows[i] = MakeRect(&content->gameObject(), "Row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50.0f + 10 * i});
    // An inactive row takes neither height nor spacing: three rows remain, with two gaps.
    rows[2]->gameObject().SetActive(false);
    rows[3]->gameObject().SetSiblingIndex(0);  // row 3 becomes the first row
    canvas->Refresh();

    // Content: 20 + 80 + 5 + 50 + 5 + 60 + 30 = 250 tall, its top at the canvas top.
    EXPECT_NEAR(content->Size().y, 250, 0.01f);
    auto top = [&](RectTransform* r) { return r->WorldCorners()[1].y; };
    EXPECT_NEAR(top(rows[3]), 1920 - 20, 0.01f);
    EXPECT_NEAR(top(rows[0]), 1920 - 20 - 80 - 5, 0.01f);
    EXPECT_NEAR(top(rows[1]), 1920 - 20 - 80 - 5 - 50 - 5, 0.01f);
    EXPECT_NEAR(Centre(*rows[0]).x, 540, 0.01f);  // centred across the width
}

TEST(GridLayoutGroup, FillsRowsFromTheTopLeft) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto* grid = MakeRect(&canvas->gameObject(), "Grid", {0, 1}, {0, 1}, {0, 0}, {700, 0}, {0, 1});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->SetCellSize({200, 150});
    g->SetSpacing({20, 10});
    g->SetPadding({15, 15, 5, 5});
    grid->gameObject().AddComponent<ContentSizeFitter>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(MakeRect(&grid->gameObject(), "Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10}));
    canvas->Refresh();

    // 700 wide minus padding fits three 200 cells with 20 between.
    EXPECT_EQ(g->Columns(7), 3);
    EXPECT_NEAR(grid->Size().y, 5 + 3 * 150 + 2 * 10 + 5, 0.01f);
    for (int i = 0; i < 7; ++i) {
        int col = i % 3, row = i / 3;
        auto c = cells[i]->WorldCorners();
        // Each column starts 220 after the last (cell plus gap) and each row 160 lower. The cells'
        // own 10x10 size gives way to the cell size.
        EXPECT_NEAR(c[1].x, 15 + col * 220, 0.01f) << i;
        EXPECT_NEAR(c[1].y, 1920 - 5 - row * 160, 0.01f) << i;
        EXPECT_NEAR(cells[i]->Size().x, 200, 0.01f);
    }
    g->SetConstraint(GridConstraint::FixedColumnCount);
    g->SetConstraintCount(2);
    canvas->Refresh();
    // With two columns cell 2 opens the second row, and seven cells need four rows.
    EXPECT_NEAR(cells[2]->WorldCorners()[1].y, 1920 - 5 - 160, 0.01f);
    EXPECT_NEAR(grid->Size().y, 5 + 4 * 150 + 3 * 10 + 5, 0.01f);
}

TEST(Layout, FitsNestedGroupsChildrenFirstAlsoInAPanelThatHasNeverBeenShown) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    // Built while hidden, as screens are: nothing in it has woken yet.
    auto* panel = MakeRect(&canvas->gameObject(), "Panel", {0, 1}, {0, 1}, {0, 0}, {400, 1000}, {0, 1});
    panel->gameObject().SetActive(false);
    auto* list = MakeRect(&panel->gameObject(), "List", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    list->gameObject().AddComponent<VerticalLayoutGroup>()->SetSpacing(10);
    list->gameObject().AddComponent<ContentSizeFitter>();
    // Row i is a fitted column of i + 1 items, 30 tall each.
    std::vector<RectTransform*> rows;
    std::vector<std::vector<GameObject*>> items(3);
    for (int i = 0; i < 3; ++i) {
        rows.push_back(MakeRect(&list->gameObject(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 0}));
        rows[i]->gameObject().AddComponent<VerticalLayoutGroup>();
        rows[i]->gameObject().AddComponent<ContentSizeFitter>();
        for (int j = 0; j <= i; ++j)
            items[i].push_back(&MakeRect(&rows[i]->gameObject(), "Item", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 30})->gameObject());
    }

    // One rebuild is enough: the rows are sized before the list adds them up.
    Layout::Rebuild(panel->gameObject());
    // Three items of 30 with no spacing.
    EXPECT_NEAR(rows[2]->Size().y, 90, 0.01f);
    EXPECT_NEAR(list->Size().y, 30 + 10 + 60 + 10 + 90, 0.01f);
    // Measured from the list's top to the row's centre, as the row's pivot is in its middle. The
    // rows were made with centre anchors, so the group must have re-anchored them to the top: from
    // the list's centre the same spot would read -55 instead of -155.
    EXPECT_NEAR(rows[2]->AnchoredPosition().y, -(30 + 10 + 60 + 10 + 45), 0.01f);

    // Shown, the canvas keeps it laid out as rows and items come and go.
    panel->gameObject().SetActive(true);
    items[2][0]->SetActive(false);
    rows[0]->gameObject().SetActive(false);
    canvas->Refresh();
    // Row 0 is hidden and row 2 is down to two items, so two rows of 60 with one gap remain.
    EXPECT_NEAR(list->Size().y, 60 + 10 + 60, 0.01f);
    EXPECT_NEAR(rows[2]->AnchoredPosition().y, -(60 + 10 + 30), 0.01f);
    // From here rows[1] and the items under it point at destroyed objects and must not be used.
    w.DestroyImmediate(&rows[1]->gameObject());
    canvas->Refresh();
    EXPECT_NEAR(list->Size().y, 60, 0.01f);
    EXPECT_NEAR(rows[2]->AnchoredPosition().y, -30, 0.01f);

    // A hidden panel is left as it was by the canvas.
    panel->gameObject().SetActive(false);
    items[2][1]->SetActive(false);
    canvas->Refresh();
    // Laid out again, the one item left would make the list 30 tall. Refresh skips a hidden panel,
    // unlike the explicit Rebuild above, which did lay one out.
    EXPECT_NEAR(list->Size().y, 60, 0.01f);
}

// A list of rows under a panel, with a fitted label as its first row. Every
// change below must show after one refresh, come out as a layout from scratch
// would, and settle; with nothing changed a refresh looks at no layout step at all.
TEST(Layout, RunsOnlyWhenSomethingItDependsOnChanged) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto* panel = MakeRect(&canvas->gameObject(), "Panel", {0, 0}, {1, 1}, {0, 0}, {-80, -80});
    auto* list = MakeRect(&panel->gameObject(), "List", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
    // Rows take the list's width, 1080 - 80 = 1000 at first, so a change to the panel's width can
    // be read off a row.
    group->SetChildControlWidth(true);
    list->gameObject().AddComponent<ContentSizeFitter>();
    auto* labelRect = MakeRect(&list->gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    auto* label = labelRect->gameObject().AddComponent<Text>();
    label->SetText("abcd");
    label->SetFontSize(40);
    // Keeps the label on one line, so its height depends on the font size alone: 1.2 times the
    // size.
    label->SetHorizontalOverflow(HorizontalWrap::Overflow);
    labelRect->gameObject().AddComponent<ContentSizeFitter>();  // as tall as its text
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(MakeRect(&list->gameObject(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}));
    rows[2]->gameObject().SetActive(false);

    const float lineHeight = 40 * 1.2f;
    // Distance from the list's top down to the row's upper edge, whatever its pivot. In the first
    // layout row 0 is 100 tall with its centre at -98, so its top is 98 - 50 = 48 down, just below
    // the label.
    auto rowTop = [&](int i) { return -rows[i]->AnchoredPosition().y - rows[i]->Size().y * (1 - rows[i]->Pivot().y); };
    auto corners = [&] {
        std::vector<std::array<Vec2, 4>> all;
        for (auto* r : canvas->gameObject().GetComponentsInChildren<RectTransform>()) all.push_back(r->WorldCorners());
        return all;
    };
    // The order matters. One refresh must bring the layout up to date, and the corners are noted
    // at once; the next five must not look at a step; only then does RebuildAll recompute
    // everything for the comparison, since running it earlier would hide a missed update. The
    // ASSERT leaves just this lambda, so the caller's own checks still run.
    auto settle = [&](const std::string& what) {
        canvas->Refresh();
        const auto marked = corners();
        const size_t visited = Layout::StepsVisited(w);
        for (int i = 0; i < 5; ++i) canvas->Refresh();
        EXPECT_EQ(Layout::StepsVisited(w), visited) << what << ": layout looked at steps with nothing changed";
        Layout::RebuildAll(canvas->gameObject());
        const auto full = corners();
        ASSERT_EQ(marked.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i)
            for (int k = 0; k < 4; ++k) ExpectNear(marked[i][k], full[i][k], (what + ": as from scratch").c_str());
    };
    settle("first layout");
    EXPECT_NEAR(list->Size().y, lineHeight + 200, 0.01f);
    EXPECT_NEAR(rows[0]->Size().x, 1000, 0.01f);

    // The cases build on one another: each change is applied to what the earlier ones left, so
    // inserting, dropping or moving one shifts the numbers expected after it.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    // The label is 96 tall after the first case and row 0 is 150 from the second on. Moving a row
    // by hand has no lasting effect, as the group puts it back. A spacing of 10 over the label and
    // three rows adds three gaps, so 96 + 350 + 30 = 476. Destroying the 150-tall row also erases
    // it from the vector, so rows[0] is then the former rows[1]. With tags read as text the size
    // tag no longer applies and the label falls back to font size 40, so 48.
    const Case cases[] = {
        {"a text", [&] { label->SetText("<size=80>ab</size>"); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 200, 0.01f); }},
        {"a row's size", [&] { rows[0]->SetSizeDelta({100, 150}); },
         [&] { EXPECT_NEAR(rowTop(1), 80 * 1.2f + 150, 0.01f); }},
        {"a row shown", [&] { rows[2]->gameObject().SetActive(true); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 350, 0.01f); }},
        {"the parent's size", [&] { panel->SetSizeDelta({-280, -80}); },
         [&] { EXPECT_NEAR(rows[1]->Size().x, 800, 0.01f); }},
        {"the screen's size", [&] { w.GetInput().SetScreenSize({1080, 2400}); },
         [&] { EXPECT_NEAR(rows[2]->WorldCorners()[1].y, 2400 - 40 - 80 * 1.2f - 250, 0.01f); }},
        {"a row moved by hand", [&] { rows[1]->transform().SetLocalPosition({5, 5, 0}); },
         [&] { EXPECT_NEAR(rowTop(1), 80 * 1.2f + 150, 0.01f); }},
        {"the rows reordered", [&] { rows[2]->gameObject().SetSiblingIndex(1); },
         [&] { EXPECT_NEAR(rowTop(2), 80 * 1.2f, 0.01f); }},
        {"a group setting", [&] { group->SetSpacing(10); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 350 + 30, 0.01f); }},
        {"a row added", [&] { rows.push_back(MakeRect(&list->gameObject(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40})); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 390 + 40, 0.01f); }},
        {"a row moved to another parent", [&] { rows[3]->gameObject().SetParent(&panel->gameObject()); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 350 + 30, 0.01f); }},
        {"a row destroyed", [&] { w.DestroyImmediate(&rows[0]->gameObject()); rows.erase(rows.begin()); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 200 + 20, 0.01f); }},
        {"a row kept out of the layout", [&] { rows[0]->gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true); },
         [&] { EXPECT_NEAR(list->Size().y, 80 * 1.2f + 100 + 10, 0.01f); }},
        {"the label's tags read as text", [&] { label->SetRichText(false); },
         [&] { EXPECT_NEAR(list->Size().y, 40 * 1.2f + 100 + 10, 0.01f); }},
        {"the label's font", [&] { label->SetFontSize(20); },
         [&] { EXPECT_NEAR(list->Size().y, 20 * 1.2f + 100 + 10, 0.01f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the change, so steps run by the change itself count as well as those run
        // while settling.
        const size_t before = Layout::StepsRun(w);
        c.change();
        settle(c.what);
        EXPECT_GT(Layout::StepsRun(w), before);
        c.check();
    }
}
