/*
 * Turns a canvas into a flat, ordered list of things to draw. Walk goes down the object tree,
 * parents before children, narrowing the clip at each mask. For the graphics it meets,
 * BuildUIDrawList places the geometry in canvas space, cuts it to the clip and adds what is left.
 * Text is the exception: its item carries the laid-out lines and the clip rectangle, uncut. The
 * lists keep plain pointers to the canvas, graphics and sprites, so they are good only while those
 * live.
 */
#include "engine/ui/UIDraw.h"

#include <algorithm>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIWalk.h"

namespace Engine {

namespace {

// Rectangles that do not meet give a zero width or height, never a negative one.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(GameObject& g, const UIClip& clip, const std::function<void(Graphic&, const UIClip&)>& visit) {
    if (!g.ActiveInHierarchy()) return;
    // One pass over the components; this runs for every UI object several times a frame.
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask* rectMask = nullptr;
    for (auto& up : g.Components()) {
        Component* c = up.get();
        if (!c->IsActiveAndEnabled()) continue;
        // Exact type checks settle the common components cheaply; dynamic_cast is left for the
        // rest. The first enabled component of each kind wins.
        const std::type_info& t = typeid(*c);
        if (t == typeid(Image) || t == typeid(Text)) {
            if (!graphic) graphic = static_cast<Graphic*>(c);
        } else if (t == typeid(Mask)) {
            if (!mask) mask = static_cast<Mask*>(c);
        } else if (t == typeid(RectMask)) {
            if (!rectMask) rectMask = static_cast<RectMask*>(c);
        } else if (t != typeid(RectTransform) && !graphic) {
            graphic = dynamic_cast<Graphic*>(c);
        }
    }
    // The graphic gets the clip from above, not the one its own mask makes. A hidden mask graphic
    // is skipped, yet the mask still clips the children.
    if (graphic && !(mask && !mask->showMaskGraphic)) visit(*graphic, clip);
    const UIClip* inner = &clip;
    UIClip masked;
    auto* rt = g.GetComponent<RectTransform>();
    // The clip is the mask's upright bounding box, so a rotated mask clips to that box. The clip
    // before narrowing stays in outerClip for cut-out graphics.
    if ((mask || rectMask) && rt) {
        masked = clip;
        Rect bounds = CanvasBounds(*rt);
        masked.outerClipped = clip.clipped;
        masked.outerClip = clip.clip;
        masked.clip = clip.clipped ? Intersect(clip.clip, bounds) : bounds;
        masked.clipped = true;
        masked.masks.push_back(rt);
        inner = &masked;
    }
    for (size_t i = 0; i < g.ChildCount(); ++i) Walk(*g.Child(i), *inner, visit);
}

struct HalfPlane {
    int axis;     // 0: x, 1: y
    float value;
    bool keepLess;
    bool Inside(Vec2 p) const {
        float v = axis == 0 ? p.x : p.y;
        return keepLess ? v <= value : v >= value;
    }
    // Cutting at 10 between 0 and 40 gives t = 0.25; uv moves by the same share, so the picture
    // does not shift.
    UIVertex Cut(const UIVertex& a, const UIVertex& b) const {
        float va = axis == 0 ? a.position.x : a.position.y, vb = axis == 0 ? b.position.x : b.position.y;
        float t = vb == va ? 0 : (value - va) / (vb - va);
        return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t};
    }
};

// Sutherland–Hodgman on one convex polygon.
std::vector<UIVertex> ClipPolygon(std::vector<UIVertex> poly, const std::vector<HalfPlane>& planes) {
    for (const HalfPlane& h : planes) {
        if (poly.empty()) break;
        std::vector<UIVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const UIVertex& a = poly[i];
            const UIVertex& b = poly[(i + 1) % poly.size()];
            bool ia = h.Inside(a.position), ib = h.Inside(b.position);
            // Only a is added here, as b is the next edge's a; a crossing adds one point on the
            // boundary.
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(h.Cut(a, b));
        }
        poly = std::move(out);
    }
    return poly;
}

// Works for convex polygons only: five corners give three triangles, fewer than three give none.
void Fan(const std::vector<UIVertex>& poly, std::vector<UIVertex>& out) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

UIMatrix MatrixOf(RectTransform& rt) {
    UIMatrix m;
    m.origin = rt.LocalToWorld({0, 0});  // brings the chain up to date once
    const Transform& t = rt.transform();
    // Taking the origin away leaves the axes as directions with their scale: at a world scale of
    // 2, unrotated, axisX is (2, 0).
    m.axisX = t.TransformPoint({1, 0}).xy() - m.origin;
    m.axisY = t.TransformPoint({0, 1}).xy() - m.origin;
    return m;
}

}  // namespace

// The box stays upright: a 10 by 10 square turned by 45 degrees gives one about 14.1 wide.
Rect CanvasBounds(RectTransform& rt) {
    auto c = rt.WorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void WalkCanvasGraphics(Canvas& canvas, const std::function<void(Graphic&, const UIClip&)>& visit) {
    Walk(canvas.gameObject(), UIClip{}, visit);
}

std::vector<UIVertex> ClipTriangles(const std::vector<UIVertex>& tris, Rect r, bool outside) {
    std::vector<std::vector<HalfPlane>> regions;
    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    if (!outside) {
        regions.push_back({{0, x0, false}, {0, x1, true}, {1, y0, false}, {1, y1, true}});
    } else {
        // The outside of a rectangle as four convex pieces.
        regions.push_back({{0, x0, true}});
        regions.push_back({{0, x1, false}});
        // The side pieces take the full height and these two only the width between, so no area is
        // covered twice.
        regions.push_back({{0, x0, false}, {0, x1, true}, {1, y0, true}});
        regions.push_back({{0, x0, false}, {0, x1, true}, {1, y1, false}});
    }
    std::vector<UIVertex> out;
    out.reserve(tris.size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const UIVertex* t = &tris[i];
        float bx0 = std::min({t[0].position.x, t[1].position.x, t[2].position.x});
        float bx1 = std::max({t[0].position.x, t[1].position.x, t[2].position.x});
        float by0 = std::min({t[0].position.y, t[1].position.y, t[2].position.y});
        float by1 = std::max({t[0].position.y, t[1].position.y, t[2].position.y});
        bool inside = bx0 >= x0 && bx1 <= x1 && by0 >= y0 && by1 <= y1;
        bool apart = bx1 <= x0 || bx0 >= x1 || by1 <= y0 || by0 >= y1;
        // Most triangles lie wholly on one side: keep or drop them as they are.
        if (inside || apart) {
            // When the two flags are equal, the triangle lies in the part to drop. One that merely
            // touches an edge from outside counts as apart.
            if (inside != outside) out.insert(out.end(), t, t + 3);
            continue;
        }
        for (auto& planes : regions) Fan(ClipPolygon({t[0], t[1], t[2]}, planes), out);
    }
    return out;
}

UIDrawList BuildUIDrawList(Canvas& canvas) {
    UIDrawList list;
    list.canvas = &canvas;
    list.overlay = canvas.IsOverlay();
    list.sortingLayer = canvas.sortingLayer;
    list.sortingOrder = canvas.sortingOrder;
    WalkCanvasGraphics(canvas, [&](Graphic& g, const UIClip& clip) {
        RectTransform* rt = g.Rect();
        if (!rt) return;
        Color color = g.DrawColor();
        if (color.a <= 0) return;
        UIMatrix m = MatrixOf(*rt);
        UIDrawItem item;
        item.graphic = &g;
        item.object = &g.gameObject();
        item.color = color;
        item.toCanvas = m;
        item.clipped = clip.clipped;
        item.clip = clip.clip;
        if (auto* text = dynamic_cast<Text*>(&g)) {
            item.kind = UIDrawItem::Kind::Text;
            item.layout = text->Layout();
            if (item.layout.lines.empty()) return;
            list.items.push_back(std::move(item));
            return;
        }
        if (auto* skel = dynamic_cast<SkeletonGraphic*>(&g)) {
            skel->ForEachQuad([&](const Sprite& sprite, std::vector<UIVertex>&& quad, Color c) {
                for (UIVertex& v : quad) v.position = m.Apply(v.position);
                if (clip.clipped) quad = ClipTriangles(quad, clip.clip);
                if (quad.empty()) return;
                // Each attachment becomes its own item, in the order the player gives them.
                UIDrawItem part = item;
                part.kind = UIDrawItem::Kind::Mesh;
                part.sprite = &sprite;
                // ForEachQuad has already multiplied in the graphic's colour, so only the tint is
                // left to apply.
                part.color = {c.r * g.tint.r, c.g * g.tint.g, c.b * g.tint.b, c.a * g.tint.a};
                part.triangles = std::move(quad);
                list.items.push_back(std::move(part));
            });
            return;
        }
        auto* image = dynamic_cast<Image*>(&g);
        if (!image) return;
        item.kind = UIDrawItem::Kind::Mesh;
        item.sprite = image->ActiveSprite();
        std::vector<UIVertex> local;
        image->BuildMesh(local);
        for (UIVertex& v : local) v.position = m.Apply(v.position);
        // A cut-out is drawn where its innermost mask is not: it is cut to the clip around that
        // mask, then the mask's box is taken out. The item's clip becomes the outer one, since the
        // mask's own clip would hide what is left. With no mask above, it is clipped like an
        // ordinary image.
        if (g.cutOut && !clip.masks.empty()) {
            if (clip.outerClipped) local = ClipTriangles(local, clip.outerClip);
            local = ClipTriangles(local, CanvasBounds(*clip.masks.back()), true);
            item.clipped = clip.outerClipped;
            item.clip = clip.outerClip;
        } else if (clip.clipped) {
            local = ClipTriangles(local, clip.clip);
        }
        if (local.empty()) return;
        item.triangles = std::move(local);
        list.items.push_back(std::move(item));
    });
    return list;
}

std::vector<UIDrawList> BuildUIDrawLists(World& world) {
    std::vector<UIDrawList> out;
    // BuildUIDrawList does not refresh canvases itself, so this has to come before the loop.
    Canvas::RefreshAll(world);
    for (Canvas* c : Canvas::DrawOrder(world)) out.push_back(BuildUIDrawList(*c));
    return out;
}

}  // namespace Engine
