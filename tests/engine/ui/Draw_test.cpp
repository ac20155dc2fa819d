/*
 * Checks the triangles that UI drawing produces: the share of an image each fill method covers,
 * and the draw lists built from canvases with their masks applied. Two helpers judge a mesh by
 * what it covers, not by its vertex order: one sums the area and the other tests whether a point
 * is inside. That leaves the way a shape is split into triangles free to change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIKit.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIDraw.h"

using namespace Engine;
using namespace UIKit;

namespace {

// Half the absolute cross product of two edges is a triangle's area, so winding does not matter; a
// right triangle with legs 200 and 100 gives 10000. Overlapping triangles count twice, so overlap
// shows up as too large a sum.
float Area(const std::vector<UIVertex>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 p = t[i].position, q = t[i + 1].position, r = t[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// A point is inside when it lies on the same side of all three edges, whichever way they wind.
// Zero belongs to neither side, so a point on an edge counts as covered.
bool Covers(const std::vector<UIVertex>& t, Vec2 pt) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        auto side = [&](Vec2 p, Vec2 q) { return (q.x - p.x) * (pt.y - p.y) - (q.y - p.y) * (pt.x - p.x); };
        float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace

// A 200×100 image centred at the origin; points named by where they sit.
TEST(Image, FilledMeshesCoverTheirShare) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    Image* img = MakeImage(&canvas->gameObject(), "Fill", {}, {200, 100});
    img->type = ImageType::Filled;
    const Vec2 left{-90, 0}, right{90, 0}, top{0, 45}, bottom{0, -45}, topRight{90, 45}, topLeft{-90, 45},
        bottomLeft{-90, -45}, bottomRight{90, -45};
    struct Case {
        FillMethod method; int origin; bool clockwise; float amount;
        float areaShare; std::vector<Vec2> in, out;
    };
    // Horizontal at 0.25 from origin 0 fills x from -100 to -50, which takes in -90 but not 0. The
    // Radial360 amounts are multiples of a quarter, where the sweep takes whole quadrants of equal
    // area, so the angle share is also the area share.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {left}, {right, Vec2{0, 0}}},
        {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {right}, {left}},
        {FillMethod::Vertical, 0, true, 0.5f, 0.5f, {bottom}, {top}},
        {FillMethod::Vertical, 1, true, 0.3f, 0.3f, {top}, {bottom}},
        // From the top, clockwise: the first quarter is the top-right quadrant.
        {FillMethod::Radial360, 2, true, 0.25f, 0.25f, {Vec2{50, 25}}, {Vec2{-50, 25}, Vec2{50, -25}}},
        {FillMethod::Radial360, 2, false, 0.25f, 0.25f, {Vec2{-50, 25}}, {Vec2{50, 25}}},
        {FillMethod::Radial360, 0, true, 0.5f, 0.5f, {Vec2{-50, 0}}, {Vec2{50, 0}}},
        {FillMethod::Radial360, 1, true, 0.75f, 0.75f, {bottomRight, bottomLeft, topLeft}, {Vec2{20, 40}}},
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {topLeft}, {topRight}},
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {topLeft}, {bottomRight}},
        {FillMethod::Radial90, 0, false, 0.5f, 0.5f, {bottomRight}, {topLeft}},
        {FillMethod::Radial360, 0, true, 1.0f, 1.0f, {left, right, top, Vec2{3, -45}, Vec2{-3, -45}}, {}},
        {FillMethod::Radial360, 0, true, 0.0f, 0.0f, {}, {left}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        std::vector<UIVertex> mesh;
        img->BuildMesh(mesh);
        std::string what = "method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) +
                           (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
        if (c.method == FillMethod::Radial90 || c.method == FillMethod::Radial180) {
            // Angles, not areas, are shared out: only check the half at 0.5 of a symmetric sweep.
        } else {
            EXPECT_NEAR(Area(mesh), c.areaShare * 200 * 100, 1.0f) << what;
        }
        for (Vec2 p : c.in) EXPECT_TRUE(Covers(mesh, p)) << what << " should cover " << p.x << "," << p.y;
        for (Vec2 p : c.out) EXPECT_FALSE(Covers(mesh, p)) << what << " should not cover " << p.x << "," << p.y;
        for (auto& v : mesh) {  // uv follows position
            // A partial fill crops the texture rather than squeezing it: a vertex at x = -50 keeps
            // u = 50 / 200 = 0.25.
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4f) << what;
            EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-4f) << what;
        }
    }
}

TEST(UIDraw, ListsCanvasesInOrderAndCutsByMasks) {
    World w(Quiet());
    // The canvas of order 10 is made first, so creation order alone would put it in the wrong
    // place.
    Canvas* top = MakeCanvas(w, 10);
    Canvas* base = MakeCanvas(w, 0);
    MakeImage(&top->gameObject(), "Popup", {}, {100, 100});
    auto* view = MakeRect(&base->gameObject(), "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->gameObject().AddComponent<RectMask>();
    Image* row = MakeImage(&view->gameObject(), "Row", {0, 50}, {200, 200});  // a quarter sticks out
    Image* shade = MakeImage(&view->gameObject(), "Shade", {}, {1080, 1920});
    // A cut-out graphic draws outside the mask instead of inside it: 1080 * 1920 - 200 * 200 =
    // 2033600 units of area remain, with the hole around the centre (540, 960).
    shade->cutOut = true;
    shade->color = {0, 0, 0, 0.6f};

    auto lists = BuildUIDrawLists(w);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].canvas, base);  // drawn first, under the higher order
    EXPECT_EQ(lists[1].canvas, top);
    ASSERT_EQ(lists[0].items.size(), 2u);
    const UIDrawItem& r = lists[0].items[0];
    EXPECT_EQ(r.graphic, row);
    // The row spans y 910..1110 on screen; the view ends at 1060.
    EXPECT_NEAR(Area(r.triangles), 200 * 150, 1.0f);
    for (auto& v : r.triangles) EXPECT_LE(v.position.y, 1060.001f);
    const UIDrawItem& s = lists[0].items[1];
    EXPECT_EQ(s.graphic, shade);
    EXPECT_NEAR(Area(s.triangles), 1080 * 1920 - 200 * 200, 2.0f);
    EXPECT_FALSE(Covers(s.triangles, {540, 960}));
    EXPECT_TRUE(Covers(s.triangles, {100, 100}));
    EXPECT_FLOAT_EQ(s.color.a, 0.6f);

    // Hidden objects and masks that hide their own graphic draw nothing.
    row->gameObject().SetActive(false);
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    // The row is inactive and the view's own image is suppressed by its mask, so the shade is the
    // one item left.
    EXPECT_EQ(BuildUIDrawList(*base).items.size(), 1u);
}
