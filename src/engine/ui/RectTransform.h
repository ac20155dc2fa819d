#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Canvas;

// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Units are canvas units (1080×1920 at the reference resolution). The
// object's Transform stays the truth for its position, so tweens and
// SetPosition work on UI objects as on any other: the local position is the
// pivot's place in the parent's local space. The anchored position is the
// pivot's offset from the anchor reference point (the point of the anchor
// rectangle picked by the pivot); it is kept when the parent is resized or the
// anchors change, which is what makes anchoring work.
//
// Size: parent size × (anchorMax − anchorMin) + sizeDelta. An object without
// a parent rectangle (a canvas) is sizeDelta big.
//
// Every change goes through a setter (or the Transform, which tells this
// rectangle), so layout hears of it: the change marks the layout work on this
// object and its parent as due, and so does the same for rectangles that
// stretch with it. Layout then visits only what is marked.
class RectTransform final : public Component, public TransformListener {
    WK_COMPONENT(RectTransform)
public:
    ~RectTransform() override;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    // Sets both anchors at once (a common pair: (0,1)-(0,1) for top-left).
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 min) { SetAnchors(min, anchorMax_); }
    void SetAnchorMax(Vec2 max) { SetAnchors(anchorMin_, max); }
    void SetPivot(Vec2 p);
    void SetSizeDelta(Vec2 d);

    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 p);

    Vec2 Size() const;
    // Sets sizeDelta so that Size() becomes size under the current anchors.
    void SetSize(Vec2 size);
    void SetWidth(float w) { SetSize({w, Size().y}); }
    void SetHeight(float h) { SetSize({Size().x, h}); }
    // Own rectangle in local space: the pivot is at (0, 0).
    Rect GetRect() const;

    RectTransform* ParentRect() const;
    // Corners in the space of the root of the hierarchy (window pixels under a
    // screen-overlay canvas, world units under a world-space one): bottom-left,
    // top-left, top-right, bottom-right.
    std::array<Vec2, 4> WorldCorners();
    // World point to own local space (the pivot at (0, 0)).
    Vec2 WorldToLocal(Vec2 world);
    Vec2 LocalToWorld(Vec2 local);
    bool ContainsWorldPoint(Vec2 world) { return GetRect().Contains(WorldToLocal(world)); }
    // The box in space's local coordinates spanned by this rectangle's
    // bottom-left and top-right corners.
    Rect BoundsIn(RectTransform& space);

    // Re-applies the anchored position after the parent rectangle, the anchors
    // or the pivot changed, and adopts a position set through the Transform.
    // Every read above does this for the object and its ancestors.
    void Sync();

    // Moves whenever this rectangle's place, size, turn or listing changes,
    // including a size handed down by a parent it stretches with.
    uint64_t ChangeStamp() const { return stamp_; }
    // What it shows changed in a way its own layout measures (a text's words or font).
    void MarkContentChanged();
    // Anything about it may have changed, its place in its parent's layout included.
    void MarkChanged();
    // A number later than every stamp handed out so far.
    static uint64_t NewStamp();
    // A layout group or size fitter joined this object: changes here mark it.
    void NoteLayoutHere() { hasLayout_ = true; }

    void OnAttach() override;
    void Awake() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;
    void OnTransformChanged(TransformChange what) override;

private:
    enum Change : uint8_t { kMoved = 1, kShaped = 2, kListed = 4, kTurned = 8, kContent = 16 };
    // Stamps the change and marks whatever lays out from it.
    void Touch(uint8_t what);
    // The outermost canvas above (or on) this object, looked up once per shape of the tree.
    Canvas* RootCanvas();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    uint64_t stamp_ = 0;
    uint64_t canvasStamp_ = 0;
    bool hasLayout_ = false;  // stays set if the layout component goes: a spare mark is harmless
    Weak<Canvas> rootCanvas_;

    Vec2 AnchorReference() const;
    Vec2 AnchorReferenceIn(const Rect& parentRect) const;
    Vec2 SizeIn(Vec2 parentSize) const;
    Rect RectOfSize(Vec2 size) const;
    void SyncTo(Vec2 reference);
    // Syncs this rectangle and every one above it; gives this one's size.
    Vec2 SyncChain();

    Vec2 lastReference_{};
    const GameObject* lastParent_ = nullptr;
    bool tracked_ = false;
    mutable const GameObject* cachedParentObject_ = nullptr;
    mutable Weak<RectTransform> cachedParentRect_;
};

}  // namespace Engine
