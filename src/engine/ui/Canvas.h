#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class CanvasScaler;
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

    // Moves whenever something beneath changes place, size, turn, activity,
    // order among its siblings, or text: what was drawn of this canvas at
    // stamp s still holds while ChangedSince(s) is false (colours and sprites
    // aside). Meant for the root canvases DrawOrder gives.
    uint64_t ChangeStamp() const { return changeStamp_; }
    bool ChangedSince(uint64_t stamp) const { return changeStamp_ > stamp; }
    // Told by the rectangles beneath; layout is whether layout work was marked due.
    void NoteChange(bool layout);

    void Awake() override;
    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class CanvasScaler;
    uint64_t changeStamp_ = 0;
    bool layoutDue_ = true;
    // Looked up once: the refresh runs every frame.
    Weak<RectTransform> rect_;
    Weak<CanvasScaler> scaler_;
    bool scalerLooked_ = false;
    // What the overlay was last placed for: the screen and the scaler's settings.
    std::array<float, 8> placedFor_{};
    uint64_t placedStamp_ = 0;
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// How large canvas units are on the screen. With ScaleWithScreenSize the
// factor blends (in log space) between fitting the reference width
// (match 0) and the reference height (match 1).
class CanvasScaler final : public Component {
    WK_COMPONENT(CanvasScaler)
public:
    CanvasScaleMode UiScaleMode() const { return uiScaleMode_; }
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    float ScaleFactor() const { return scaleFactor_; }  // ConstantPixelSize only
    // Each change is seen by the next refresh of the canvas.
    void SetUiScaleMode(CanvasScaleMode mode);
    void SetReferenceResolution(Vec2 resolution);
    void SetMatchWidthOrHeight(float match);
    void SetScaleFactor(float factor);
    // Moves with every change to any scaler's settings.
    static uint64_t SettingsStamp();

    float ScaleFor(Vec2 screenSize) const;
    void OnAttach() override { CanvasLooksAgain(); }
    void OnEnable() override { CanvasLooksAgain(); }
    void OnDisable() override { CanvasLooksAgain(); }
    void OnDestroy() override { CanvasLooksAgain(); }
    void VisitFields(FieldVisitor& v) override;

private:
    void CanvasLooksAgain();
    void SettingsChanged();

    CanvasScaleMode uiScaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace Engine
