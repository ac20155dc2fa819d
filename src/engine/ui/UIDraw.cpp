#include "engine/ui/UIDraw.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIWalk.h"

namespace Engine {

namespace {

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class T>
T* LiveComponent(const GameObject& g) {
    for (T* c : g.GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void Walk(GameObject& g, const UIClip& clip, const std::function<void(Graphic&, const UIClip&)>& visit) {
    if (!g.ActiveInHierarchy()) return;
    Graphic* graphic = LiveComponent<Graphic>(g);
    Mask* mask = LiveComponent<Mask>(g);
    RectMask* rectMask = LiveComponent<RectMask>(g);
    if (graphic && !(mask && !mask->showMaskGraphic)) visit(*graphic, clip);
    const UIClip* inner = &clip;
    UIClip masked;
    auto* rt = g.GetComponent<RectTransform>();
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
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(h.Cut(a, b));
        }
        poly = std::move(out);
    }
    return poly;
}

void Fan(const std::vector<UIVertex>& poly, std::vector<UIVertex>& out) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

UIMatrix MatrixOf(RectTransform& rt) {
    UIMatrix m;
    m.origin = rt.LocalToWorld({0, 0});
    m.axisX = rt.LocalToWorld({1, 0}) - m.origin;
    m.axisY = rt.LocalToWorld({0, 1}) - m.origin;
    return m;
}

}  // namespace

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
        regions.push_back({{0, x0, false}, {0, x1, true}, {1, y0, true}});
        regions.push_back({{0, x0, false}, {0, x1, true}, {1, y1, false}});
    }
    std::vector<UIVertex> out;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        for (auto& planes : regions) Fan(ClipPolygon({tris[i], tris[i + 1], tris[i + 2]}, planes), out);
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
        auto* image = dynamic_cast<Image*>(&g);
        if (!image) return;
        item.kind = UIDrawItem::Kind::Mesh;
        item.sprite = image->ActiveSprite();
        std::vector<UIVertex> local;
        image->BuildMesh(local);
        for (UIVertex& v : local) v.position = m.Apply(v.position);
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
    for (Canvas* c : Canvas::RefreshAll(world)) out.push_back(BuildUIDrawList(*c));
    return out;
}

}  // namespace Engine
