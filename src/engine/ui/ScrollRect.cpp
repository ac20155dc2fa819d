/*
 * Turns drags, wheel steps and scrollbar input into an anchored position for a content rectangle.
 * The pointer handlers move the content at once; LateUpdate then spends leftover velocity, springs
 * content back from past an edge, measures drag speed and reports movement. Both paths compare
 * content and view in the view's local space and share one correction, Offset, to find the way
 * back to an edge. Start must run before a bar can move the content, since it connects the two.
 * Once nothing moves, change stamps let later frames return early.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(ScrollRect)
WK_REGISTER_COMPONENT(Scrollbar)

namespace {

// Returns a reference, so one piece of code can read and write either axis: 0 is x, 1 is y, and 1
// - a is the other one.
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// Critically damped spring towards target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below from hitting zero when no smoothing is asked for.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any step that is not negative, so a long
    // frame cannot make the spring blow up.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        velocity = 0;
    }
    return out;
}

// How far a drag past the edge shows: less and less the further it goes.
float Rubber(float over, float viewSize) {
    // Also guards the division by viewSize. The result nears viewSize without reaching it: 100
    // past the edge of a 100 view shows as (1 - 1 / 1.55) * 100, about 35.5.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

// --- Scrollbar ---

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Clamp01(v);
    UpdateHandle();
}

// Clamps before comparing, so pushing further against an end the bar is already at does not notify
// again.
void Scrollbar::SetValue(float v) {
    v = Clamp01(v);
    if (v == value_) return;
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateHandle();
}

// Expresses the handle as anchors within its parent, so it follows the track when that is resized.
// Value 0.25 with size 0.2 starts at 0.25 * 0.8 = 0.2 and ends at 0.4; reversed, it spans 0.6 to
// 0.8.
void Scrollbar::UpdateHandle() {
    if (!handleRect) return;
    int a = Vertical() ? 1 : 0;
    float v = Reversed() ? 1 - value_ : value_;
    float start = v * (1 - size_);
    Vec2 mn = handleRect->AnchorMin(), mx = handleRect->AnchorMax();
    Axis(mn, a) = start;
    Axis(mx, a) = start + size_;
    Axis(mn, 1 - a) = 0;
    Axis(mx, 1 - a) = 1;
    handleRect->SetAnchors(mn, mx);
}

// Inverts UpdateHandle: finds the value that puts the handle's centre at the pointer. On a track
// of 200 starting at 0 with size 0.2, the handle is 40 and the room 160, so a pointer at 100 gives
// (100 - 20) / 160 = 0.5.
void Scrollbar::SetFromPointer(Vec2 screen, bool keepGrabOffset) {
    RectTransform* track = handleRect ? handleRect->ParentRect() : nullptr;
    Vec2 local;
    if (!track || !EventSystem::Of(world()).ScreenToLocal(*track, screen, local)) return;
    int a = Vertical() ? 1 : 0;
    Rect r = track->GetRect();
    float len = a == 0 ? r.w : r.h, origin = a == 0 ? r.x : r.y;
    float handle = len * size_, room = len - handle;
    // A handle as long as its track has nowhere to go, and the division below would be by zero.
    if (room <= 0) return;
    float centre = Axis(local, a) - (keepGrabOffset ? grabOffset_ : 0);
    float t = Clamp01((centre - handle / 2 - origin) / room);
    SetValue(Reversed() ? 1 - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!interactable || !IsActiveAndEnabled() || !handleRect) return;
    Vec2 onHandle;
    // Cleared first, so a drag that follows a tap on the track centres the handle on the pointer
    // instead of using an older grab.
    grabOffset_ = 0;
    if (EventSystem::Of(world()).ScreenToLocal(*handleRect, e.position, onHandle) && handleRect->GetRect().Contains(onHandle)) {
        // Grabbing the handle keeps it under the finger where it was taken.
        Rect h = handleRect->GetRect();
        int a = Vertical() ? 1 : 0;
        grabOffset_ = Axis(onHandle, a) - (a == 0 ? h.x + h.w / 2 : h.y + h.h / 2);
        return;
    }
    SetFromPointer(e.position, false);  // a tap on the track jumps there
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!interactable || !IsActiveAndEnabled()) return;
    SetFromPointer(e.position, true);
}

void Scrollbar::VisitFields(FieldVisitor& v) {
    v.Ref("handleRect", handleRect);
    UIFields::Enum(v, "direction", direction, 4, "0 (bottom to top), 1 (top to bottom), 2 (left to right) or 3 (right to left)");
    v.Field("interactable", interactable);
    // Read through locals so that out-of-range values are clamped before they are stored;
    // listeners are not told.
    float value = value_, size = size_;
    v.Field("value", value);
    v.Field("size", size);
    value_ = Clamp01(value);
    size_ = Clamp01(size);
}

// --- ScrollRect ---

RectTransform* ScrollRect::View() { return viewport ? viewport : GetComponent<RectTransform>(); }

Rect ScrollRect::ViewBounds() {
    RectTransform* v = View();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() {
    RectTransform* v = View();
    if (!content || !v) return {};
    return content->BoundsIn(*v);
}

// Gives what must be added to the content's position, once moved by delta, to bring it back to the
// edge it has left; zero on an axis that is in range or switched off. With a view of 0 to 100,
// content at 30 to 230 gives -30, and content at -130 to 70 gives +30.
Vec2 ScrollRect::Offset(Vec2 delta) {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = ViewBounds(), c = ContentBounds();
    c.x += delta.x;
    c.y += delta.y;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float vMin = a == 0 ? view.x : view.y, vSize = a == 0 ? view.w : view.h;
        float cMin = a == 0 ? c.x : c.y, cSize = a == 0 ? c.w : c.h;
        // Content smaller than the view is treated as view-sized around its pivot.
        if (cSize < vSize) {
            // The pivot decides where short content settles. Content at 10 to 50 with pivot 1 in a
            // view of 0 to 100 counts as -50 to 50, so the offset is +50 and it ends flush with
            // the upper edge.
            Vec2 pivot = content->Pivot();
            float extra = vSize - cSize, p = Axis(pivot, a);
            cMin -= extra * p;
            cSize = vSize;
        }
        float minOffset = vMin - cMin, maxOffset = (vMin + vSize) - (cMin + cSize);
        if (minOffset < -0.001f) Axis(offset, a) = minOffset;
        else if (maxOffset > 0.001f) Axis(offset, a) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    Vec2 cur = content->AnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (!(p == cur)) content->SetAnchoredPosition(p);
}

// Axis 1 gives 0 at the bottom and 1 at the top. Axis 0 comes back flipped, 1 at the left end, and
// the horizontal callers flip it again. Not clamped: content pulled past an edge gives values
// outside 0 to 1.
float ScrollRect::NormalizedOnAxis(int a) {
    if (content) Layout::Rebuild(content->gameObject());
    Rect view = ViewBounds(), c = ContentBounds();
    float vMin = a == 0 ? view.x : view.y, vSize = a == 0 ? view.w : view.h;
    float cMin = a == 0 ? c.x : c.y, cSize = a == 0 ? c.w : c.h;
    float hidden = cSize - vSize;
    float v = hidden > 0.001f ? (vMin - cMin) / hidden : (vMin > cMin ? 1.0f : 0.0f);
    return a == 0 ? 1 - v : v;  // horizontally 0 is the left end
}

void ScrollRect::SetNormalizedOnAxis(float value, int a) {
    if (!content) return;
    // Rows added or resized since the last refresh must be laid out first, or the hidden length
    // would be stale.
    Layout::Rebuild(content->gameObject());
    Rect view = ViewBounds(), c = ContentBounds();
    float v = a == 0 ? 1 - value : value;
    float vMin = a == 0 ? view.x : view.y, vSize = a == 0 ? view.w : view.h;
    float cMin = a == 0 ? c.x : c.y, cSize = a == 0 ? c.w : c.h;
    float hidden = cSize - vSize;
    if (hidden <= 0) return;
    Vec2 p = content->AnchoredPosition();
    // Shifts by the gap between the wanted and the present lower edge. With a view of 0 to 100,
    // content 300 long and v = 0.25, the edge belongs at -50; if it is at -200, the content moves
    // by +150.
    Axis(p, a) += (vMin - v * hidden) - cMin;
    content->SetAnchoredPosition(p);
    // Stops a running fling from carrying the content away from the position just set.
    Axis(velocity, a) = 0;
    UpdateScrollbars();
}

float ScrollRect::VerticalNormalizedPosition() { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }
// Horizontal positions run 0 at the left end to 1 at the right, like the bar.
float ScrollRect::HorizontalNormalizedPosition() { return 1 - NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(1 - v, 0); }

bool ScrollRect::PointerInView(Vec2 screen, Vec2& local) {
    RectTransform* v = View();
    return v && EventSystem::Of(world()).ScreenToLocal(*v, screen, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    // Starts from where the pointer was pressed, so travel made before the drag was recognised
    // counts; the OnDrag call below applies it at once.
    if (!PointerInView(e.pressPosition, pointerStart_)) return;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
    OnDrag(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 local;
    if (!PointerInView(e.position, local)) return;
    // Worked out from the start of the drag each time, so edge corrections and rubber resistance
    // do not build up from one event to the next.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 cur = content->AnchoredPosition();
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    Vec2 offset = Offset(pos - cur);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        // The offset has already put the content back on the edge; this lets part of the excess
        // show. Pulled 30 past in a view of 300, it shows about 15.6.
        if (offset.x != 0) pos.x -= Rubber(offset.x, view.w);
        if (offset.y != 0) pos.y -= Rubber(offset.y, view.h);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    Vec2 cur = content->AnchoredPosition();
    // Wheel up shows what lies above: the content moves down.
    float d = -e.scrollDelta * scrollSensitivity;
    Vec2 pos = cur;
    // The vertical axis takes the wheel when both are on. Elastic content may pass the edge here,
    // and LateUpdate springs it back.
    if (vertical) pos.y += d;
    else if (horizontal) pos.x -= d;
    if (movementType == MovementType::Clamped) pos += Offset(pos - cur);
    SetContentPosition(pos);
    UpdateScrollbars();
}

void ScrollRect::UpdateScrollbars() {
    if (!content) return;
    Rect view = ViewBounds(), c = ContentBounds();
    if (verticalScrollbar) {
        verticalScrollbar->SetSize(c.h > 0 ? Clamp01(view.h / c.h) : 1.0f);
        // Set silently: a notification would reach the listener from Start, which moves the
        // content and calls this method again.
        verticalScrollbar->SetValueWithoutNotify(NormalizedOnAxis(1));
    }
    if (horizontalScrollbar) {
        horizontalScrollbar->SetSize(c.w > 0 ? Clamp01(view.w / c.w) : 1.0f);
        horizontalScrollbar->SetValueWithoutNotify(1 - NormalizedOnAxis(0));
    }
}

void ScrollRect::Start() {
    // A second call would add the listeners twice.
    if (wired_) return;
    wired_ = true;
    // The listeners hold a weak handle, so a bar that outlives this object calls into nothing.
    Weak<ScrollRect> self(this);
    if (verticalScrollbar)
        verticalScrollbar->onValueChanged.AddListener([self](float v) {
            if (ScrollRect* s = self.Get()) s->SetVerticalNormalizedPosition(v);
        });
    if (horizontalScrollbar)
        horizontalScrollbar->onValueChanged.AddListener([self](float v) {
            if (ScrollRect* s = self.Get()) s->SetHorizontalNormalizedPosition(v);
        });
    UpdateScrollbars();
}

// Needs content to be set, which LateUpdate checks first. Any move or resize of the content or the
// view gives it a new stamp and so ends the rest.
bool ScrollRect::StillAtRest() {
    RectTransform* v = View();
    return content->ChangeStamp() == restContentStamp_ && (v ? v->ChangeStamp() : 0) == restViewStamp_;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    if (resting_ && !dragging_ && velocity == Vec2{}) {
        if (StillAtRest()) return;
        resting_ = false;
    }
    // Unscaled time keeps scrolling alive while the game's time is slowed or paused.
    float dt = world().GetTime().UnscaledDeltaTime();
    Vec2 pos = content->AnchoredPosition();
    Vec2 offset = Offset({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) { Axis(velocity, a) = 0; continue; }
            float& v = Axis(velocity, a);
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float p = Axis(pos, a);
                Axis(pos, a) = SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, half a second leaves 0.25^0.5 = 0.5.
                v *= std::pow(decelerationRate, dt);
                // Decay alone only nears zero; without this cut-off the view would take far longer
                // to come to rest.
                if (std::fabs(v) < 1) v = 0;
                Axis(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        // The content has not been moved yet, so the difference is exactly this frame's step.
        if (movementType == MovementType::Clamped) pos += Offset(pos - content->AnchoredPosition());
        SetContentPosition(pos);
    }
    Vec2 now = content->AnchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vec2 measured = (now - prevPosition_) / dt;
        // Blends towards the measured speed to even out jitter: a frame of 0.02 s takes over a
        // fifth of the difference, one of 0.1 s or more all of it. Holding still before release
        // lets the speed fade.
        velocity = velocity + (measured - velocity) * std::min(1.0f, dt * 10);
    }
    // Compares with the last frame handled here, so moves made by a bar, the wheel or other code
    // are reported too.
    const bool moved = hasPrev_ && !(now == prevPosition_);
    if (moved) {
        UpdateScrollbars();
        onValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
    }
    prevPosition_ = now;
    hasPrev_ = true;
    // At rest inside the view: nothing to do until something moves it.
    if (!moved && !dragging_ && velocity == Vec2{} && Offset({}) == Vec2{}) {
        RectTransform* v = View();
        restContentStamp_ = content->ChangeStamp();
        restViewStamp_ = v ? v->ChangeStamp() : 0;
        resting_ = true;
    }
}

void ScrollRect::VisitFields(FieldVisitor& v) {
    v.Ref("content", content);
    v.Ref("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    UIFields::Enum(v, "movementType", movementType, 3, "0 (unrestricted), 1 (elastic) or 2 (clamped)");
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
    v.Ref("verticalScrollbar", verticalScrollbar);
    v.Ref("horizontalScrollbar", horizontalScrollbar);
    // Written as a negation so that NaN is refused as well. A rate above 1 would make a fling
    // speed up.
    if (!(decelerationRate >= 0 && decelerationRate <= 1)) throw TemplateError("field 'decelerationRate': expected a number from 0 to 1");
}

}  // namespace Engine
