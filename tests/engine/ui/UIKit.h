/*
 * Helpers that build a small UI tree in a World and tap it. A test makes a canvas, hangs
 * rectangles or images under its game object, then passes Centre's result to Tap, both working in
 * window pixels. The builders return plain pointers to components on objects created in the given
 * world.
 */
#pragma once
// Small builders for UI trees in tests.
#include <string>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UIKit {

inline Engine::WorldOptions Quiet() {
    Engine::WorldOptions o;
    o.echoLog = false;
    return o;
}

inline Engine::Canvas* MakeCanvas(Engine::World& w, int order = 0, float match = 0) {
    Engine::GameObject* g = w.CreateObject("Canvas");
    g->AddComponent<Engine::RectTransform>();
    auto* c = g->AddComponent<Engine::Canvas>();
    c->sortingOrder = order;
    g->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(match);
    // Comes last, once the sort order and the scaler's match value are set.
    c->Refresh();
    return c;
}

// The parent must not be null, as the new object is created in its world. With equal anchors, size
// is the rectangle's full size and pos places its pivot relative to the anchor point.
inline Engine::RectTransform* MakeRect(Engine::GameObject* parent, const std::string& name, Engine::Vec2 anchorMin,
                                       Engine::Vec2 anchorMax, Engine::Vec2 pos, Engine::Vec2 size,
                                       Engine::Vec2 pivot = {0.5f, 0.5f}) {
    Engine::GameObject* g = parent->world().CreateObject(name, parent);
    auto* rt = g->AddComponent<Engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A centred image of the given size at pos (canvas units from the centre).
inline Engine::Image* MakeImage(Engine::GameObject* parent, const std::string& name, Engine::Vec2 pos, Engine::Vec2 size) {
    auto* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return rt->gameObject().AddComponent<Engine::Image>();
}

// Centre of a rectangle in window pixels.
inline Engine::Vec2 Centre(Engine::RectTransform& rt) {
    auto c = rt.WorldCorners();
    return (c[0] + c[2]) * 0.5f;
}

// Press and release each get a frame of their own, so a tap advances the world by two frames.
inline void Tap(Engine::World& w, Engine::Vec2 at) {
    w.GetInput().PressPointer(at);
    w.Frame(1.0f / 70);
    w.GetInput().ReleasePointer(at);
    w.Frame(1.0f / 70);
}

}  // namespace UIKit
