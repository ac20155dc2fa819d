#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class RectTransform;

enum class CanvasRenderMode { ScreenOverlay = 0, WorldSpace = 1 };

// The root of a UI tree.
//
// A screen-overlay canvas covers the window: its object is placed at the
// window's centre with the scaler's factor as its scale, so the world
// position of anything beneath it is in window pixels (origin bottom-left,
// like Input). Overlay canvases draw above the world, the higher sortingOrder
// on top.
//
// A world-space canvas is an ordinary object in the scene (authored size,
// typically scale 0.01 so one world unit holds 100 canvas units); it sorts
// with the world's renderers by sortingLayer, then sortingOrder.
class Canvas final : public Component {
    WK_COMPONENT(Canvas)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    int32_t sortingOrder = 0;
    std::string sortingLayer = "Default";

    bool IsOverlay() const { return renderMode == CanvasRenderMode::ScreenOverlay; }
    // Canvas units per window pixel under an overlay canvas (1 without a scaler).
    float ScaleFactor() const;
    // Places an overlay canvas over the window at the current screen size and
    // lays out every layout group and size fitter beneath it.
    void Refresh();

    // Refreshes every active canvas of the world. Nested canvases are part of
    // their parent canvas.
    static void RefreshAll(World& world);
    // Every active canvas of the world in draw order: world-space canvases
    // first (by sorting layer, then sortingOrder), then overlays by
    // sortingOrder; ties keep hierarchy order. Nested canvases are part of
    // their parent canvas.
    static std::vector<Canvas*> DrawOrder(World& world);

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// How large canvas units are on the screen. With ScaleWithScreenSize the
// factor blends (in log space) between fitting the reference width
// (match 0) and the reference height (match 1).
class CanvasScaler final : public Component {
    WK_COMPONENT(CanvasScaler)
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize only

    float ScaleFor(Vec2 screenSize) const;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace Engine
