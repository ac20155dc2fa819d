#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace Engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class RectTransform;

// One pointer's state as handed to the handlers below. Positions are window
// pixels, origin bottom-left (as Input).
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;                       // since the previous event of this press
    float scrollDelta = 0;            // wheel steps, up positive
    GameObject* pointerCurrent = nullptr;  // the object hit under the pointer
    GameObject* pointerPress = nullptr;    // the object that received the press
    bool dragging = false;
    // False once the press turned into a drag handled elsewhere; no click follows.
    bool eligibleForClick = false;
};

// Interfaces a component implements to receive pointer events. An event goes
// to the first enabled component implementing it on the object hit or on its
// nearest ancestor that has one (so a press on a button's label reaches the
// button, and a drag on a list row reaches its scroll view).
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
// A pointer target that can be switched off (a greyed-out button); scripted
// play waits on it.
struct IInteractable { virtual ~IInteractable() = default; virtual bool IsInteractable() const = 0; };

struct UIRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    Vec2 worldPoint;  // in the canvas's space (window pixels for an overlay)
};

// Turns the world's Input into pointer events for the topmost raycast-target
// graphic, once per frame after Update (the world's systems tick there), after
// refreshing every canvas. Made on first use; every Canvas makes sure it exists.
//
// A press then release on the same handler is a click; moving more than
// dragThreshold pixels while pressed starts a drag on the nearest drag handler,
// and if that is not the pressed object the press is released without a click
// (a list row scrolled by its view is not tapped).
class EventSystem final : public System {
public:
    static EventSystem& Of(World& world);
    explicit EventSystem(World& world) : world_(world) {}

    float dragThreshold = 10;  // window pixels
    bool enabled = true;

    void Tick(World&) override;

    // Every raycast-target graphic under the screen point, topmost first.
    std::vector<UIRaycastHit> RaycastAll(Vec2 screen);
    bool IsPointerOverUI();  // at the input's pointer position
    bool IsPointerOverUI(Vec2 screen) { return !RaycastAll(screen).empty(); }

    // Screen point into the space of a canvas's root (identity for overlays,
    // through the camera for world-space canvases); false when it cannot be
    // converted (no camera).
    bool ScreenToCanvasSpace(const Canvas& canvas, Vec2 screen, Vec2& out) const;
    // World-space canvases are hit through the main camera (Camera::Main);
    // a test or tool may install another conversion.
    // Screen point into a rectangle's local space (pivot at the origin).
    bool ScreenToLocal(RectTransform& rect, Vec2 screen, Vec2& local) const;
    // The rectangle's bounds on the screen (window pixels), through the camera
    // for world-space canvases; false when it is under no canvas or there is no camera.
    bool ScreenBounds(RectTransform& rect, Vec2& min, Vec2& max) const;
    using ScreenToWorldFn = std::function<bool(Vec2 screen, Vec2& world)>;
    void SetScreenToWorld(ScreenToWorldFn fn) { screenToWorld_ = std::move(fn); }

    // The object holding the current press, or null.
    GameObject* CurrentPress() const;
    bool IsDragging() const { return dragging_; }

private:
    void Press(Vec2 pos);
    void Move(Vec2 pos);
    void Release(Vec2 pos);
    void Scroll(Vec2 pos, float steps);
    PointerEventData Data(Vec2 pos) const;
    // Over the canvases of the last refresh.
    std::vector<UIRaycastHit> Raycast(Vec2 screen);

    World& world_;
    std::vector<Canvas*> canvases_;
    ScreenToWorldFn screenToWorld_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vec2 pressPosition_, lastPosition_;
    Weak<GameObject> hitObject_;
    Weak<Component> pressHandler_, clickHandler_, dragHandler_;
};

}  // namespace Engine
