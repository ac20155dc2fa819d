#include "engine/ui/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Setting.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(Canvas)
WK_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
    // Blending the logarithms keeps a 2× wider and 2× taller screen symmetric.
    float logW = std::log2(screen.x / referenceResolution_.x);
    float logH = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight_)));
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    UIFields::Enum(v, "uiScaleMode", uiScaleMode_, 2, "0 (constant pixel size) or 1 (scale with screen size)");
    v.Field("referenceResolution", referenceResolution_);
    v.Field("matchWidthOrHeight", matchWidthOrHeight_);
    v.Field("scaleFactor", scaleFactor_);
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) throw TemplateError("field 'referenceResolution': must be positive");
    SettingsChanged();
}

namespace {
std::atomic<uint64_t> g_scalerSettings{1};
}  // namespace

uint64_t CanvasScaler::SettingsStamp() { return g_scalerSettings.load(std::memory_order_relaxed); }

void CanvasScaler::SettingsChanged() { g_scalerSettings.fetch_add(1, std::memory_order_relaxed); }

void CanvasScaler::SetUiScaleMode(CanvasScaleMode mode) {
    if (ChangeSetting(uiScaleMode_, mode)) SettingsChanged();
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    if (ChangeSetting(referenceResolution_, resolution)) SettingsChanged();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (ChangeSetting(matchWidthOrHeight_, match)) SettingsChanged();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (ChangeSetting(scaleFactor_, factor)) SettingsChanged();
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFor(world().GetInput().ScreenSize());
}

namespace {

// Every canvas that has woken, so a frame's refresh need not search the
// whole object tree for them.
struct CanvasList final : System {
    std::vector<Weak<Canvas>> all;
    // The root canvases, and the same in hierarchy order, as of the tree's stamp.
    std::vector<Canvas*> roots, rootsInTreeOrder;
    uint64_t rootsStamp = 0, treeOrderStamp = 0;
    uint64_t metricsVersion = 0;
    // What the last refresh saw: with the same screen and scaler settings and no
    // canvas marked due since, a refresh has nothing to do.
    bool anyDue = true;
    Vec2 screen{-1, -1};
    uint64_t scalerSettings = 0;

    static CanvasList& Of(World& world) {
        if (auto* l = world.GetSystem<CanvasList>()) return *l;
        return world.AddSystem(std::make_unique<CanvasList>());
    }
};

// Position in a depth-first walk of the world: the scene (active first),
// then the sibling index at every level from the root down.
std::vector<int> HierarchyKey(World& world, const GameObject& g) {
    std::vector<int> key;
    const GameObject* root = &g;
    for (const GameObject* at = &g; at; at = at->Parent()) {
        key.push_back(at->SiblingIndex());
        root = at;
    }
    key.push_back(root->GetScene() == &world.ActiveScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void Canvas::Awake() {
    // Made here, not on first use: first use may come while the world ticks its systems.
    EventSystem::Of(world());
    TextMetrics::Of(world());
    RenderSettings::Of(world());
    CanvasList::Of(world()).all.push_back(this);
    changeStamp_ = RectTransform::NewStamp();
}

void Canvas::OnEnable() { NoteChange(true); }

void Canvas::NoteChange(bool layout) {
    changeStamp_ = RectTransform::NewStamp();
    if (!layout) return;
    layoutDue_ = true;
    if (auto* list = world().GetSystem<CanvasList>()) list->anyDue = true;
}

void CanvasScaler::CanvasLooksAgain() {
    if (auto* c = GetComponent<Canvas>()) c->scalerLooked_ = false;
}

void Canvas::Refresh() {
    RectTransform* rt = rect_.Get();
    if (!rt) {
        rt = GetComponent<RectTransform>();
        if (!rt) rt = gameObject().AddComponent<RectTransform>();
        rect_ = Weak<RectTransform>(rt);
    }
    if (IsOverlay()) {
        const Vec2 screen = world().GetInput().ScreenSize();
        if (!scalerLooked_) {
            scaler_ = Weak<CanvasScaler>(GetComponent<CanvasScaler>());
            scalerLooked_ = true;
        }
        const CanvasScaler* scaler = scaler_.Get();
        const bool scaled = scaler && scaler->Enabled();
        const std::array<float, 8> want{screen.x, screen.y, scaled ? 1.0f + static_cast<float>(scaler->UiScaleMode()) : 0.0f,
                                        scaled ? scaler->ReferenceResolution().x : 0, scaled ? scaler->ReferenceResolution().y : 0,
                                        scaled ? scaler->MatchWidthOrHeight() : 0, scaled ? scaler->ScaleFactor() : 0, 0};
        // Placed once per screen size and scaler setting, and again if anyone moved it.
        if (want != placedFor_ || placedStamp_ != rt->ChangeStamp() || placedStamp_ == 0) {
            const float s = ScaleFactor();
            rt->SetPivot({0.5f, 0.5f});
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetSizeDelta(screen / s);
            transform().SetLocalScale({s, s, 1});
            transform().SetLocalRotation(0);
            transform().SetPosition({screen.x / 2, screen.y / 2, 0});
            placedFor_ = want;
            placedStamp_ = rt->ChangeStamp();
        }
    }
    if (layoutDue_) layoutDue_ = !Layout::Rebuild(gameObject());
}

namespace {

// Active canvases that are not part of another canvas.
const std::vector<Canvas*>& RootCanvases(World& world) {
    CanvasList& list = CanvasList::Of(world);
    if (list.rootsStamp == world.HierarchyStamp()) return list.roots;
    list.rootsStamp = world.HierarchyStamp();
    std::vector<Canvas*>& roots = list.roots;
    roots.clear();
    auto& all = list.all;
    std::erase_if(all, [](const Weak<Canvas>& c) { return !c.Get(); });
    for (const Weak<Canvas>& w : all) {
        Canvas* c = w.Get();
        if (!c->IsActiveAndEnabled()) continue;
        GameObject* p = c->gameObject().Parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        roots.push_back(c);
    }
    return roots;
}

}  // namespace

void Canvas::RefreshAll(World& world) {
    CanvasList& list = CanvasList::Of(world);
    if (const uint64_t metrics = TextMetrics::Of(world).Version(); metrics != list.metricsVersion) {
        // Every text measures anew.
        list.metricsVersion = metrics;
        Layout::MarkAllDirty(world);
        for (const Weak<Canvas>& c : list.all)
            if (Canvas* at = c.Get()) at->layoutDue_ = true;
        list.anyDue = true;
    }
    const Vec2 screen = world.GetInput().ScreenSize();
    const uint64_t scalers = CanvasScaler::SettingsStamp();
    if (!list.anyDue && screen == list.screen && scalers == list.scalerSettings) return;
    list.anyDue = false;
    list.screen = screen;
    list.scalerSettings = scalers;
    // Root canvases share nothing, so the order they refresh in does not matter.
    // Laying out shows and hides nothing, so the list holds throughout.
    const std::vector<Canvas*>& roots = RootCanvases(world);
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->Refresh();
    // Layout that ran out of rounds goes on next frame (what it marked is under these roots).
    list.anyDue = false;
    for (Canvas* c : roots) list.anyDue = list.anyDue || c->layoutDue_;
}

std::vector<Canvas*> Canvas::DrawOrder(World& world) {
    CanvasList& list = CanvasList::Of(world);
    const std::vector<Canvas*>& found = RootCanvases(world);
    if (list.treeOrderStamp != world.HierarchyStamp()) {
        std::vector<std::pair<std::vector<int>, Canvas*>> ordered;
        for (Canvas* c : found) ordered.push_back({HierarchyKey(world, c->gameObject()), c});
        // Ties below keep hierarchy order, as a walk of the tree would give them.
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        list.rootsInTreeOrder.clear();
        for (auto& [key, c] : ordered) list.rootsInTreeOrder.push_back(c);
        list.treeOrderStamp = world.HierarchyStamp();
    }
    std::vector<Canvas*> roots = list.rootsInTreeOrder;
    RenderSettings& layers = RenderSettings::Of(world);
    std::vector<std::pair<int, Canvas*>> keyed;
    for (Canvas* c : roots) keyed.push_back({c->IsOverlay() ? 0 : layers.LayerIndex(c->sortingLayer), c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->IsOverlay() != b.second->IsOverlay()) return !a.second->IsOverlay();
        if (a.first != b.first) return a.first < b.first;
        return a.second->sortingOrder < b.second->sortingOrder;
    });
    for (size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].second;
    return roots;
}

void Canvas::VisitFields(FieldVisitor& v) {
    UIFields::Enum(v, "renderMode", renderMode, 2, "0 (screen overlay) or 1 (world space)");
    v.Field("sortingOrder", sortingOrder);
    v.Field("sortingLayer", sortingLayer);
}

}  // namespace Engine
