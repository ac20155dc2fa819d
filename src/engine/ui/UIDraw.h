#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
struct Sprite;

// What the backend draws of the UI, built fresh each frame by
// BuildUIDrawLists (which first refreshes every canvas: scaler, anchors,
// layout groups).
//
// Coordinates are in the space of the canvas's root: window pixels with the
// origin at the bottom-left for a screen-overlay canvas, world units for a
// world-space canvas (the camera maps those like any sprite). Items are in
// drawing order: later items cover earlier ones.
//
// Images come as triangles already cut by every mask above them (and, for a
// cut-out graphic, cut to the outside of its innermost mask); uv runs over
// the whole sprite with (0, 0) at its bottom-left. Texts come as laid-out
// runs in their rectangle's local space plus the map from there to canvas
// space, and an axis-aligned clip rectangle when a mask is above them.
struct UIVertex {
    Vec2 position;
    Vec2 uv;
};

// Local point → canvas space: origin + axisX·x + axisY·y.
struct UIMatrix {
    Vec2 origin, axisX{1, 0}, axisY{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // Canvas units per local unit along y (text height scale).
    float ScaleY() const { return axisY.Length(); }
};

struct UIDrawItem {
    enum class Kind { Mesh, Text };
    Kind kind = Kind::Mesh;
    const Graphic* graphic = nullptr;
    const GameObject* object = nullptr;

    // Mesh: a sprite (null: plain colour) over these triangles, tinted by color.
    const Sprite* sprite = nullptr;
    std::vector<UIVertex> triangles;  // three vertices each
    Color color;

    // Text: run colours already carry the graphic's alpha.
    TextLayout layout;
    UIMatrix toCanvas;
    bool clipped = false;
    Rect clip;  // canvas space, for texts (meshes are cut already)
};

struct UIDrawList {
    const Canvas* canvas = nullptr;
    bool overlay = true;
    std::string sortingLayer;
    int sortingOrder = 0;
    std::vector<UIDrawItem> items;
};

// One list per active canvas, in the order Canvas::DrawOrder gives:
// world-space canvases (to be merged with the world's renderers by layer and
// order), then overlays from the lowest sortingOrder up.
std::vector<UIDrawList> BuildUIDrawLists(World& world);
UIDrawList BuildUIDrawList(Canvas& canvas);

// Clips triangles (interpolating uv) to an axis-aligned rectangle, or to its
// outside when outside is set.
std::vector<UIVertex> ClipTriangles(const std::vector<UIVertex>& tris, Rect clip, bool outside = false);

}  // namespace Engine
