#pragma once
#include <array>
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

enum class ScrollbarDirection { BottomToTop = 0, TopToBottom = 1, LeftToRight = 2, RightToLeft = 3 };

// A bar whose handle shows and sets a position in [0, 1]; size is the
// handle's share of the track. The handle's rectangle is anchored inside its
// parent (the sliding area) by the bar itself.
class Scrollbar final : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler, public IPointerDownHandler {
    WK_COMPONENT(Scrollbar)
public:
    RectTransform* handleRect = nullptr;
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    bool interactable = true;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);               // notifies when it changes
    void SetValueWithoutNotify(float v);
    float Size() const { return size_; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData&) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.eligibleForClick = false; }
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;

    void Awake() override { UpdateHandle(); }
    void VisitFields(FieldVisitor& v) override;

private:
    void UpdateHandle();
    void SetFromPointer(Vec2 screen, bool keepGrabOffset);
    bool Vertical() const { return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom; }
    bool Reversed() const { return direction == ScrollbarDirection::TopToBottom || direction == ScrollbarDirection::RightToLeft; }
    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // along the track, from the handle's centre
};

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A viewport showing part of a larger content rectangle, moved by dragging
// (with inertia that decays by decelerationRate per second) and by the wheel.
// Clamped keeps the content inside the view at all times; Elastic lets a drag
// pull past the edge and springs back in about `elasticity` seconds.
class ScrollRect final : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
    WK_COMPONENT(ScrollRect)
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    float scrollSensitivity = 60;     // canvas units per wheel step
    Scrollbar* verticalScrollbar = nullptr;
    Scrollbar* horizontalScrollbar = nullptr;
    UIEvent<Vec2> onValueChanged;     // the normalized position

    Vec2 velocity;  // canvas units per second

    // 0 at the bottom (right) end, 1 at the top (left)… as the scrollbars.
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData&) override { velocity = {}; }
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnScroll(PointerEventData&) override;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override { dragging_ = false; velocity = {}; }
    void VisitFields(FieldVisitor& v) override;

private:
    RectTransform* View();
    // Content and view bounds in the view's local space.
    Rect ContentBounds();
    Rect ViewBounds();
    // How far the content at `offsetBy` from where it is must move to sit inside the view.
    Vec2 Offset(Vec2 offsetBy);
    void SetContentPosition(Vec2 p);
    void UpdateScrollbars();
    bool PointerInView(Vec2 screen, Vec2& local);
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float v, int axis);
    // While neither the content's rectangle nor the view's has changed since
    // the content came to rest, there are no bounds to work out.
    bool StillAtRest();

    bool dragging_ = false;
    bool resting_ = false;
    uint64_t restContentStamp_ = 0, restViewStamp_ = 0;
    Vec2 pointerStart_, contentStart_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
    bool wired_ = false;
};

}  // namespace Engine
