#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"

namespace Engine {

WK_REGISTER_COMPONENT(RectTransform)

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().Parent();
    if (!p) return nullptr;
    // Asked for on every size and position read; the lookup is a type search.
    if (cachedParentObject_ == p)
        if (RectTransform* r = cachedParentRect_.Get()) return r;
    RectTransform* r = p->GetComponent<RectTransform>();
    cachedParentObject_ = p;
    cachedParentRect_ = Weak<RectTransform>(r);
    return r;
}

Vec2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    return parent ? SizeIn(parent->Size()) : sizeDelta;
}

Vec2 RectTransform::SizeIn(Vec2 ps) const {
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::RectOfSize(Vec2 s) const { return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y}; }

void RectTransform::SetSize(Vec2 size) {
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::GetRect() const { return RectOfSize(Size()); }

Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    return parent ? AnchorReferenceIn(parent->GetRect()) : Vec2{};
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    return {p.x + p.w * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            p.y + p.h * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::Sync() { SyncTo(AnchorReference()); }

void RectTransform::SyncTo(Vec2 ref) {
    const GameObject* parent = gameObject().Parent();
    if (tracked_ && parent == lastParent_ && !(ref == lastReference_)) {
        Vec3 p = transform().LocalPosition();
        transform().SetLocalPosition({p.x + ref.x - lastReference_.x, p.y + ref.y - lastReference_.y, p.z});
    }
    // A new parent (or the first look) adopts where the Transform put us.
    tracked_ = true;
    lastParent_ = parent;
    lastReference_ = ref;
}

Vec2 RectTransform::SyncChain() {
    // Each level needs its parent's size, which is the size of every level
    // above it folded down: measured once from the top instead of once per
    // level. Syncing moves positions only, so the sizes hold throughout.
    constexpr int kDeepest = 32;
    RectTransform* chain[kDeepest];
    int n = 0;
    for (RectTransform* r = this; r; r = r->ParentRect()) {
        if (n == kDeepest) {
            for (RectTransform* s = this; s; s = s->ParentRect()) s->Sync();
            return Size();
        }
        chain[n++] = r;
    }
    Vec2 sizes[kDeepest];
    sizes[n - 1] = chain[n - 1]->sizeDelta;  // the top has no parent rectangle
    for (int i = n - 2; i >= 0; --i) sizes[i] = chain[i]->SizeIn(sizes[i + 1]);
    for (int i = 0; i < n; ++i)
        chain[i]->SyncTo(i + 1 < n ? chain[i]->AnchorReferenceIn(chain[i + 1]->RectOfSize(sizes[i + 1])) : Vec2{});
    return sizes[0];
}

Vec2 RectTransform::AnchoredPosition() {
    Sync();
    return transform().LocalPosition().xy() - lastReference_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Sync();
    Vec3 l = transform().LocalPosition();
    transform().SetLocalPosition({lastReference_.x + p.x, lastReference_.y + p.y, l.z});
}

std::array<Vec2, 4> RectTransform::WorldCorners() {
    SyncChain();
    Rect r = GetRect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y}).xy(), t.TransformPoint({r.x, r.y + r.h}).xy(),
            t.TransformPoint({r.x + r.w, r.y + r.h}).xy(), t.TransformPoint({r.x + r.w, r.y}).xy()};
}

Rect RectTransform::BoundsIn(RectTransform& space) {
    // A scroll view asks this every frame: two corners, and each chain synced once.
    const Rect r = RectOfSize(SyncChain());
    const Transform& t = transform();
    const Vec2 bottomLeft = t.TransformPoint({r.x, r.y}).xy(), topRight = t.TransformPoint({r.x + r.w, r.y + r.h}).xy();
    // A view above the content was synced with it; syncing again would change nothing.
    bool synced = false;
    for (const RectTransform* at = this; at && !synced; at = at->ParentRect()) synced = at == &space;
    if (!synced) space.SyncChain();
    const Vec2 a = space.transform().InverseTransformPoint(bottomLeft).xy(), b = space.transform().InverseTransformPoint(topRight).xy();
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::WorldToLocal(Vec2 world) {
    SyncChain();
    return transform().InverseTransformPoint(world).xy();
}

Vec2 RectTransform::LocalToWorld(Vec2 local) {
    SyncChain();
    return transform().TransformPoint(local).xy();
}

void RectTransform::Awake() { Sync(); }

void RectTransform::VisitFields(FieldVisitor& v) {
    // A fresh object takes an authored "position" as its anchored position.
    Vec2 ap = tracked_ ? AnchoredPosition() : transform().LocalPosition().xy();
    if (!tracked_) {
        tracked_ = true;
        lastParent_ = gameObject().Parent();
        lastReference_ = AnchorReference();
    }
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("sizeDelta", sizeDelta);
    v.Field("anchoredPosition", ap);
    // Anchors or pivot read above move the reference; the anchored position stays.
    lastReference_ = AnchorReference();
    lastParent_ = gameObject().Parent();
    Vec3 l = transform().LocalPosition();
    transform().SetLocalPosition({lastReference_.x + ap.x, lastReference_.y + ap.y, l.z});
}

}  // namespace Engine
