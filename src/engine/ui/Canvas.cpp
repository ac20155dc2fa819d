#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(Canvas)
WK_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending the logarithms keeps a 2× wider and 2× taller screen symmetric.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    UIFields::Enum(v, "uiScaleMode", uiScaleMode, 2, "0 (constant pixel size) or 1 (scale with screen size)");
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) throw TemplateError("field 'referenceResolution': must be positive");
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFor(world().GetInput().ScreenSize());
}

void Canvas::Awake() {
    // Made here, not on first use: first use may come while the world ticks its systems.
    EventSystem::Of(world());
    TextMetrics::Of(world());
    RenderSettings::Of(world());
}

void Canvas::Refresh() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    if (IsOverlay()) {
        Vec2 screen = world().GetInput().ScreenSize();
        float s = ScaleFactor();
        rt->pivot = {0.5f, 0.5f};
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = screen / s;
        transform().SetLocalScale({s, s, 1});
        transform().SetLocalRotation(0);
        transform().SetPosition({screen.x / 2, screen.y / 2, 0});
    }
    Layout::Rebuild(gameObject());
}

std::vector<Canvas*> Canvas::RefreshAll(World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (!c->IsActiveAndEnabled()) continue;
        GameObject* p = c->gameObject().Parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        roots.push_back(c);
    }
    RenderSettings& layers = RenderSettings::Of(world);
    std::vector<std::pair<int, Canvas*>> keyed;
    for (Canvas* c : roots) keyed.push_back({c->IsOverlay() ? 0 : layers.LayerIndex(c->sortingLayer), c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->IsOverlay() != b.second->IsOverlay()) return !a.second->IsOverlay();
        if (a.first != b.first) return a.first < b.first;
        return a.second->sortingOrder < b.second->sortingOrder;
    });
    for (size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].second;
    for (Canvas* c : roots) c->Refresh();
    return roots;
}

void Canvas::VisitFields(FieldVisitor& v) {
    UIFields::Enum(v, "renderMode", renderMode, 2, "0 (screen overlay) or 1 (world space)");
    v.Field("sortingOrder", sortingOrder);
    v.Field("sortingLayer", sortingLayer);
}

}  // namespace Engine
