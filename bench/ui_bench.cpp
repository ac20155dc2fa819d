#include <benchmark/benchmark.h>

#include <string>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDraw.h"

using namespace Engine;

namespace {

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

RectTransform* Rect(GameObject* parent, const char* name, Vec2 size) {
    GameObject* g = parent->world().CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

// A busy screen: a HUD of 20 buttons with labels over a scrolling list of
// `rows` rows, each an image, an icon, two texts and a button.
void BuildScreen(World& w, int rows) {
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int i = 0; i < 20; ++i) {
        auto* b = Rect(canvas, "HudBtn", {120, 120});
        b->SetAnchoredPosition({-500.0f + 50 * i, 850});
        b->gameObject().AddComponent<Image>();
        b->gameObject().AddComponent<Button>();
        Rect(&b->gameObject(), "Label", {120, 40})->gameObject().AddComponent<Text>()->SetText("<b>Shop</b>");
    }
    auto* view = Rect(canvas, "View", {900, 1200});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<RectMask>();
    auto* content = Rect(&view->gameObject(), "Content", {0, 0});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->gameObject().AddComponent<VerticalLayoutGroup>()->SetSpacing(12);
    content->gameObject().AddComponent<ContentSizeFitter>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    for (int i = 0; i < rows; ++i) {
        auto* row = Rect(&content->gameObject(), "Row", {900, 160});
        row->gameObject().AddComponent<Image>();
        Rect(&row->gameObject(), "Icon", {120, 120})->gameObject().AddComponent<Image>();
        Rect(&row->gameObject(), "NameText", {400, 50})->gameObject().AddComponent<Text>()->SetText("More customers");
        Rect(&row->gameObject(), "CostText", {200, 50})->gameObject().AddComponent<Text>()->SetText("<color=#ffd23f>12.5k</color>");
        auto* btn = Rect(&row->gameObject(), "UnlockBtn", {200, 90});
        btn->gameObject().AddComponent<Image>();
        btn->gameObject().AddComponent<Button>();
    }
}

}  // namespace

// Refreshing the canvases and building the draw lists of a screen with 40 list
// rows (about 300 graphics), as the backend does every frame. Target: under 0.5 ms.
static void BM_UIDrawLists(benchmark::State& state) {
    World w(Quiet());
    BuildScreen(w, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BuildUIDrawLists(w));
}
BENCHMARK(BM_UIDrawLists)->Arg(40)->Unit(benchmark::kMicrosecond);

// One pointer-over-UI query (the camera asks every frame). Target: under 0.2 ms.
static void BM_UIPointerOverUI(benchmark::State& state) {
    World w(Quiet());
    BuildScreen(w, static_cast<int>(state.range(0)));
    EventSystem& es = EventSystem::Of(w);
    for (auto _ : state) benchmark::DoNotOptimize(es.IsPointerOverUI({540, 900}));
}
BENCHMARK(BM_UIPointerOverUI)->Arg(40)->Unit(benchmark::kMicrosecond);
