#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// What the masks above a graphic leave of it.
struct UIClip {
    bool clipped = false;
    Rect clip;                           // canvas space, axis-aligned
    bool outerClipped = false;
    Rect outerClip;                      // the clip without the innermost mask
    std::vector<RectTransform*> masks;   // outermost first
};

// Visits the canvas's graphics in drawing order (hierarchy order, depth first).
void WalkCanvasGraphics(Canvas& canvas, const std::function<void(Graphic&, const UIClip&)>& visit);

// Axis-aligned bounds of a rectangle in canvas space.
Rect CanvasBounds(RectTransform& rt);

}  // namespace Engine
