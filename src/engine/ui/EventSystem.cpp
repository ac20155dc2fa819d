/*
 * Turns the world's pointer input into handler calls on the components beneath its canvases. A
 * tick refreshes the canvases, stores their draw order in canvases_, then runs press, move,
 * release and scroll in that order; Raycast works over that stored list, so it must be filled
 * first. A press picks its handlers once and keeps them as weak references, and the rest of the
 * gesture goes to them, whatever the pointer passes over. Release ends the gesture and clears
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIWalk.h"

namespace Engine {

namespace {

// The first live component implementing I on g or its nearest ancestor.
template <class I>
Component* FindHandler(GameObject* g) {
    for (; g; g = g->Parent())
        for (auto& c : g->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}

// Checks the component again at the time of use, because a handler chosen at the press may be gone
// or disabled by now. The cast also lets one stored component be asked for another interface, as
// when the drag handler is asked for IBeginDragHandler.
template <class I>
I* As(const Weak<Component>& w) {
    Component* c = w.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<I*>(c) : nullptr;
}

// Unlike As, this ignores whether the component is enabled, so a disabled handler still names its
// object.
GameObject* ObjectOf(const Weak<Component>& w) {
    Component* c = w.Get();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

EventSystem& EventSystem::Of(World& world) {
    if (auto* e = world.GetSystem<EventSystem>()) return *e;
    return world.AddSystem(std::make_unique<EventSystem>(world));
}

bool EventSystem::ScreenToCanvasSpace(const Canvas& canvas, Vec2 screen, Vec2& out) const {
    if (canvas.IsOverlay()) {
        out = screen;
        return true;
    }
    // An installed conversion replaces the camera entirely: when it returns false, the main camera
    // is not tried.
    if (screenToWorld_) return screenToWorld_(screen, out);
    Camera* cam = Camera::Main(world_);
    if (!cam) return false;
    out = cam->ScreenToWorldPoint(screen);
    return true;
}

// Climbs from the nearest canvas to the root, each further canvas replacing the one before, so an
// overlay nested in a world-space canvas is still converted as world space. local is written only
// on success.
bool EventSystem::ScreenToLocal(RectTransform& rect, Vec2 screen, Vec2& local) const {
    Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    // The outermost canvas decides the space.
    for (GameObject* g = canvas ? canvas->gameObject().Parent() : nullptr; g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) canvas = c;
    Vec2 p;
    if (!canvas || !ScreenToCanvasSpace(*canvas, screen, p)) return false;
    local = rect.WorldToLocal(p);
    return true;
}

bool EventSystem::ScreenBounds(RectTransform& rect, Vec2& min, Vec2& max) const {
    Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    for (GameObject* g = canvas ? canvas->gameObject().Parent() : nullptr; g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) canvas = c;
    if (!canvas) return false;
    // A null cam past the next check means overlay: its corners are already window pixels and need
    // no conversion.
    Camera* cam = canvas->IsOverlay() ? nullptr : Camera::Main(world_);
    if (!canvas->IsOverlay() && !cam) return false;
    bool first = true;
    for (Vec2 c : rect.WorldCorners()) {
        const Vec2 s = cam ? cam->WorldToScreenPoint(c) : c;
        // The first corner seeds both bounds, so the caller's old values never count. Taking the
        // extremes of the corners also covers a turned rectangle.
        min = first ? s : Vec2{std::min(min.x, s.x), std::min(min.y, s.y)};
        max = first ? s : Vec2{std::max(max.x, s.x), std::max(max.y, s.y)};
        first = false;
    }
    return true;
}

// Refreshes before casting so that hits match the current layout, and replaces the stored draw
// order on the way. The events of a tick call Raycast directly, since Tick has done both already.
std::vector<UIRaycastHit> EventSystem::RaycastAll(Vec2 screen) {
    Canvas::RefreshAll(world_);
    canvases_ = Canvas::DrawOrder(world_);
    return Raycast(screen);
}

std::vector<UIRaycastHit> EventSystem::Raycast(Vec2 screen) {
    std::vector<UIRaycastHit> hits;
    const std::vector<Canvas*>& canvases = canvases_;
    // Topmost first: the last canvas drawn, and in it the last graphic drawn.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        Vec2 p;
        // A canvas that cannot be converted is passed over; the others can still be hit.
        if (!ScreenToCanvasSpace(*canvas, screen, p)) continue;
        std::vector<UIRaycastHit> inCanvas;
        WalkCanvasGraphics(*canvas, [&](Graphic& g, const UIClip& clip) {
            if (!g.raycastTarget) return;
            RectTransform* rt = g.Rect();
            if (!rt || !rt->ContainsWorldPoint(p)) return;
            // Masks cut hits as they cut drawing; a cut-out is hit only outside its innermost mask.
            size_t inside = clip.masks.size();
            // With masks A and, inside it, B, a cut-out is hit where the point is outside B but
            // inside A. B is tested here and then left out of the loop below, which demands
            // containment.
            if (g.cutOut && !clip.masks.empty()) {
                if (clip.masks.back()->ContainsWorldPoint(p)) return;
                --inside;
            }
            for (size_t i = 0; i < inside; ++i)
                if (!clip.masks[i]->ContainsWorldPoint(p)) return;
            inCanvas.push_back({&g, &g.gameObject(), canvas, p});
        });
        // The walk gives drawing order, so each canvas's hits are appended in reverse to put the
        // topmost first.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(world_.GetInput().PointerPosition()); }

GameObject* EventSystem::CurrentPress() const { return pressed_ ? ObjectOf(pressHandler_) : nullptr; }

// delta is measured from lastPosition_, so this must be called before that moves on.
// pointerCurrent is what the last press or release hit; moving does not update it.
PointerEventData EventSystem::Data(Vec2 pos) const {
    PointerEventData d;
    d.position = pos;
    d.pressPosition = pressPosition_;
    d.delta = pos - lastPosition_;
    d.pointerCurrent = hitObject_.Get();
    d.pointerPress = ObjectOf(pressHandler_);
    d.dragging = dragging_;
    d.eligibleForClick = eligibleForClick_;
    return d;
}

void EventSystem::Tick(World& world) {
    if (!enabled) return;
    // Once a frame, so anchors and layout are current for the game even with nothing drawn.
    Canvas::RefreshAll(world);
    Input& in = world.GetInput();
    Vec2 pos = in.PointerPosition();
    // Sorting the canvases waits for a frame with something to hit.
    const bool pointerEvents = in.PointerDown() || pressed_ || in.ScrollDelta() != 0;
    // A held press needs the list even without new input, because its release casts against it.
    canvases_ = pointerEvents ? Canvas::DrawOrder(world) : std::vector<Canvas*>{};
    if (in.PointerDown()) {
        if (pressed_) Release(lastPosition_);  // a press we never saw end
        Press(pos);
    }
    // Runs before the release, so a pointer that jumps past the threshold in the frame it lets go
    // still begins its drag and then ends it.
    if (pressed_) Move(pos);
    if (pressed_ && !in.PointerHeld()) Release(pos);
    if (in.ScrollDelta() != 0) Scroll(pos, in.ScrollDelta());
}

void EventSystem::Press(Vec2 pos) {
    auto hits = Raycast(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    hitObject_ = hit;
    pressed_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    pressPosition_ = lastPosition_ = pos;

    Component* down = FindHandler<IPointerDownHandler>(hit);
    clickHandler_ = FindHandler<IPointerClickHandler>(hit);
    // Without a down handler the click handler counts as pressed, and is the one asked for
    // pointer-up later.
    pressHandler_ = down ? down : clickHandler_.Get();
    dragHandler_ = FindHandler<IDragHandler>(hit);

    PointerEventData d = Data(pos);
    if (auto* h = down ? dynamic_cast<IPointerDownHandler*>(down) : nullptr) h->OnPointerDown(d);
    if (auto* h = As<IInitializePotentialDragHandler>(dragHandler_)) {
        PointerEventData dd = Data(pos);
        h->OnInitializePotentialDrag(dd);
        // The handler gets a copy of the state, so its refusal of a click takes effect only by
        // being read back here.
        if (!dd.eligibleForClick) eligibleForClick_ = false;
    }
}

void EventSystem::Move(Vec2 pos) {
    // With a threshold of 10, a press at (0, 0) becomes a drag at (6, 8), exactly 10 away. Without
    // a drag handler it never does.
    if (!dragging_ && dragHandler_.Get() && Vec2::Distance(pos, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        PointerEventData d = Data(pos);
        // The first delta spans the whole way from the press, including the movement that stayed
        // below the threshold.
        d.delta = pos - pressPosition_;
        if (auto* h = As<IBeginDragHandler>(dragHandler_)) h->OnBeginDrag(d);
        // The drag belongs to someone else: the pressed object lets go without a click.
        if (ObjectOf(pressHandler_) && ObjectOf(pressHandler_) != ObjectOf(dragHandler_)) {
            PointerEventData u = Data(pos);
            if (auto* h = As<IPointerUpHandler>(pressHandler_)) h->OnPointerUp(u);
            // Cleared so that Release does not send a second pointer-up.
            pressHandler_ = Weak<Component>();
            eligibleForClick_ = false;
        }
    }
    if (dragging_ && !(pos == lastPosition_)) {
        PointerEventData d = Data(pos);
        if (auto* h = As<IDragHandler>(dragHandler_)) h->OnDrag(d);
    }
    lastPosition_ = pos;
}

void EventSystem::Release(Vec2 pos) {
    auto hits = Raycast(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    hitObject_ = hit;
    PointerEventData d = Data(pos);
    if (auto* h = As<IPointerUpHandler>(pressHandler_)) h->OnPointerUp(d);
    Component* clickUnder = FindHandler<IPointerClickHandler>(hit);
    // Both ends must lead to the same component: pressing a button's label and releasing on its
    // icon clicks, sliding to another button does not. The null test keeps two missing handlers
    // from matching.
    if (eligibleForClick_ && clickUnder && clickHandler_.Get() == clickUnder)
        if (auto* h = As<IPointerClickHandler>(clickHandler_)) h->OnPointerClick(d);
    if (dragging_)
        if (auto* h = As<IEndDragHandler>(dragHandler_)) h->OnEndDrag(d);
    // Reset only after the handlers have run, so they still see the drag as going on.
    pressed_ = dragging_ = eligibleForClick_ = false;
    pressHandler_ = clickHandler_ = dragHandler_ = Weak<Component>();
}

void EventSystem::Scroll(Vec2 pos, float steps) {
    auto hits = Raycast(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    PointerEventData d = Data(pos);
    // Set on the event alone, leaving hitObject_ to the press that may be under way.
    d.pointerCurrent = hit;
    d.scrollDelta = steps;
    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(hit))) h->OnScroll(d);
}

}  // namespace Engine
