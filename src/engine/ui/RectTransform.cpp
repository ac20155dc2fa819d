#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <atomic>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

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
    return parent ? SizeIn(parent->Size()) : sizeDelta_;
}

Vec2 RectTransform::SizeIn(Vec2 ps) const {
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::RectOfSize(Vec2 s) const { return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y}; }

void RectTransform::SetSize(Vec2 size) {
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    SetSizeDelta({size.x - ps.x * (anchorMax_.x - anchorMin_.x), size.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Touch(kShaped);
}

void RectTransform::SetPivot(Vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    Touch(kShaped);
}

void RectTransform::SetSizeDelta(Vec2 d) {
    if (d == sizeDelta_) return;
    sizeDelta_ = d;
    Touch(kShaped);
}

uint64_t RectTransform::NewStamp() {
    // Shared by every world (tests run several on threads of their own); only order matters.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

Canvas* RectTransform::RootCanvas() {
    const uint64_t shape = world().HierarchyStamp();
    if (canvasStamp_ == shape) return rootCanvas_.Get();
    Canvas* outermost = nullptr;
    for (GameObject* g = &gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) outermost = c;
    rootCanvas_ = Weak<Canvas>(outermost);
    canvasStamp_ = shape;
    return outermost;
}

void RectTransform::Touch(uint8_t what) {
    stamp_ = NewStamp();
    GameObject& g = gameObject();
    // Own layout reads own size and text; a parent's group or fitter reads
    // every child's place, size and listing.
    bool layout = hasLayout_ && (what & (kShaped | kContent)) && Layout::MarkDirty(g);
    // Layout does nothing on an object without a rectangle.
    RectTransform* parent = (what & (kMoved | kShaped | kListed)) ? ParentRect() : nullptr;
    if (parent && parent->hasLayout_) layout = Layout::MarkDirty(parent->gameObject()) || layout;
    // A canvas's own rectangle is placed by the canvas: a change there is its business.
    if (Canvas* c = RootCanvas()) c->NoteChange(layout || &c->gameObject() == &g);
    // Children that stretch with this rectangle change size with it.
    if (what & kShaped)
        for (size_t i = 0; i < g.ChildCount(); ++i)
            if (auto* child = g.Child(i)->GetComponent<RectTransform>();
                child && !(child->anchorMin_.x == child->anchorMax_.x && child->anchorMin_.y == child->anchorMax_.y))
                child->Touch(kShaped);
}

void RectTransform::MarkContentChanged() { Touch(kContent); }
void RectTransform::MarkChanged() { Touch(kListed | kShaped | kContent); }

void RectTransform::OnTransformChanged(TransformChange what) {
    switch (what) {
        case TransformChange::Moved: Touch(kMoved); break;
        case TransformChange::Turned: Touch(kTurned); break;
        // A new parent may hand down another size.
        case TransformChange::Listed: Touch(kListed | kShaped); break;
    }
}

void RectTransform::OnAttach() {
    transform().SetListener(this);
    hasLayout_ = GetComponent<ContentSizeFitter>() || GetComponent<LayoutGroup>();
    Touch(kListed | kShaped);
}

void RectTransform::OnDestroy() {
    // Gone from its parent's layout.
    if (RectTransform* parent = ParentRect()) {
        const bool layout = parent->hasLayout_ && Layout::MarkDirty(parent->gameObject());
        if (Canvas* c = RootCanvas()) c->NoteChange(layout);
    }
}

RectTransform::~RectTransform() {
    if (transform().Listener() == this) transform().SetListener(nullptr);
}

Rect RectTransform::GetRect() const { return RectOfSize(Size()); }

Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    return parent ? AnchorReferenceIn(parent->GetRect()) : Vec2{};
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    return {p.x + p.w * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            p.y + p.h * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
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
    sizes[n - 1] = chain[n - 1]->sizeDelta_;  // the top has no parent rectangle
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
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("anchoredPosition", ap);
    // Anchors or pivot read above move the reference; the anchored position stays.
    lastReference_ = AnchorReference();
    lastParent_ = gameObject().Parent();
    Vec3 l = transform().LocalPosition();
    transform().SetLocalPosition({lastReference_.x + ap.x, lastReference_.y + ap.y, l.z});
    Touch(kShaped);
}

}  // namespace Engine
