#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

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
class RectTransform final : public Component {
    WK_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 p);
    // Sets both anchors at once (a common pair: (0,1)-(0,1) for top-left).
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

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

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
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
