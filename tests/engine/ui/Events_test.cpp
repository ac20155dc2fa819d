#include <gtest/gtest.h>

#include "UIKit.h"
#include "engine/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"

using namespace Engine;
using namespace UIKit;

namespace {

struct Clicks {
    int count = 0;
    void Watch(Button* b) { b->onClick.AddListener([this] { ++count; }); }
};

Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Image* img = MakeImage(parent, name, pos, size);
    return img->gameObject().AddComponent<Button>();
}

}  // namespace

TEST(EventSystem, ClickReachesTheTopmostButtonOnly) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    Button* under = MakeButton(&canvas->gameObject(), "Under", {0, 0}, {300, 300});
    Button* over = MakeButton(&canvas->gameObject(), "Over", {100, 0}, {300, 300});  // later sibling: drawn on top
    Clicks a, b;
    a.Watch(under);
    b.Watch(over);

    Tap(w, {540 - 120, 960});  // only Under is here
    Tap(w, {540 + 20, 960});   // both: Over wins
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 1);

    // A canvas with a higher sorting order covers the whole screen.
    Canvas* popup = MakeCanvas(w, 5);
    MakeImage(&popup->gameObject(), "Dim", {0, 0}, {1080, 1920});
    Tap(w, {540 - 120, 960});
    EXPECT_EQ(a.count, 1);
}

TEST(EventSystem, NonInteractableButtonsAndMissedReleasesDoNotClick) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    Button* button = MakeButton(&canvas->gameObject(), "Buy", {0, 0}, {300, 150});
    Clicks c;
    c.Watch(button);
    Vec2 at = Centre(*button->GetComponent<RectTransform>());

    button->SetInteractable(false);
    Tap(w, at);
    EXPECT_EQ(c.count, 0);
    // Still catches the pointer: a disabled button is UI under the finger.
    EXPECT_TRUE(EventSystem::Of(w).IsPointerOverUI(at));

    button->SetInteractable(true);
    Tap(w, at);
    EXPECT_EQ(c.count, 1);

    // Pressed on the button, released beside it: no click, and the press look ends.
    w.GetInput().PressPointer(at);
    w.Frame(0.02f);
    EXPECT_TRUE(button->IsPressed());
    w.GetInput().ReleasePointer({at.x + 400, at.y});
    w.Frame(0.02f);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(c.count, 1);

    // Press and release within one frame still clicks.
    w.GetInput().PressPointer(at);
    w.GetInput().ReleasePointer(at);
    w.Frame(0.02f);
    EXPECT_EQ(c.count, 2);
}

TEST(EventSystem, ButtonLooksFollowItsState) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    Button* button = MakeButton(&canvas->gameObject(), "Btn", {0, 0}, {300, 150});
    auto* img = button->GetComponent<Image>();
    img->sprite = "Sprites/UI/Normal";
    button->transition = ButtonTransition::SpriteSwap;
    button->pressedSprite = "Sprites/UI/Pressed";
    button->disabledSprite = "Sprites/UI/Disabled";

    PointerEventData e;
    button->OnPointerDown(e);
    EXPECT_EQ(img->overrideSprite, "Sprites/UI/Pressed");
    button->OnPointerUp(e);
    EXPECT_EQ(img->overrideSprite, "");
    button->SetInteractable(false);
    EXPECT_EQ(img->overrideSprite, "Sprites/UI/Disabled");
    button->OnPointerDown(e);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(img->sprite, "Sprites/UI/Normal");  // the screen's own sprite is never replaced

    button->transition = ButtonTransition::ColorTint;
    button->SetInteractable(true);
    button->OnPointerDown(e);
    EXPECT_EQ(img->tint, button->pressedColor);
}

TEST(EventSystem, PointerOverUI) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    EventSystem& es = EventSystem::Of(w);
    Image* panel = MakeImage(&canvas->gameObject(), "Panel", {0, 500}, {400, 200});
    Image* label = MakeImage(&canvas->gameObject(), "Label", {0, -500}, {400, 200});
    label->raycastTarget = false;
    Image* hidden = MakeImage(&canvas->gameObject(), "Hidden", {300, 0}, {200, 200});
    hidden->gameObject().SetActive(false);
    // A list row sticking out of its masked viewport is not hit outside it.
    auto* view = MakeRect(&canvas->gameObject(), "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {200, 200});
    view->gameObject().AddComponent<RectMask>();
    MakeImage(&view->gameObject(), "Row", {0, 0}, {200, 600});

    struct Case { Vec2 at; bool over; const char* what; };
    const Case cases[] = {
        {{540, 960 + 500}, true, "panel"},
        {{540, 960 - 500}, false, "not a raycast target"},
        {{540 + 300, 960}, false, "inactive"},
        {{540, 960}, false, "nothing"},
        {{540 - 300, 960 + 50}, true, "row inside the mask"},
        {{540 - 300, 960 + 200}, false, "row outside the mask"},
    };
    for (const Case& c : cases) {
        w.GetInput().MovePointer(c.at);
        EXPECT_EQ(es.IsPointerOverUI(), c.over) << c.what;
    }
    auto hits = es.RaycastAll({540, 960 + 500});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, panel);
}

TEST(EventSystem, CutOutGraphicIsHitOnlyOutsideItsMask) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    auto* hole = MakeRect(&canvas->gameObject(), "Hole", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    hole->gameObject().AddComponent<RectMask>();
    Image* shade = MakeImage(&hole->gameObject(), "Shade", {0, 0}, {1080, 1920});
    shade->cutOut = true;
    EventSystem& es = EventSystem::Of(w);
    EXPECT_FALSE(es.IsPointerOverUI({540, 960}));
    EXPECT_TRUE(es.IsPointerOverUI({540, 1500}));
}

// A product label: a world-space canvas (0.01 units per canvas unit) seen by
// the main camera, clicked through screen-to-world conversion.
TEST(EventSystem, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    World w(Quiet());
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();  // 9.6 units half height: 100 px per unit at 1080×1920
    cam->transform().SetLocalPosition({0, 2, -10});

    GameObject* label = w.CreateObject("Label");
    label->transform().SetLocalPosition({3, 4, 0});
    label->transform().SetLocalScale({0.01f, 0.01f, 1});
    label->AddComponent<RectTransform>()->SetSizeDelta({120, 120});
    label->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    Button* button = MakeButton(label, "Tap", {0, 0}, {120, 120});
    Clicks c;
    c.Watch(button);

    // World (3, 4) is 3 units right of and 2 above the camera: pixel (840, 1160).
    EXPECT_TRUE(EventSystem::Of(w).IsPointerOverUI({840 + 50, 1160 - 50}));
    EXPECT_FALSE(EventSystem::Of(w).IsPointerOverUI({840 + 70, 1160}));
    Tap(w, {840, 1160});
    EXPECT_EQ(c.count, 1);
}

namespace {
struct LateSystem final : System {
    int ticks = 0;
    void Tick(World&) override { ++ticks; }
};
}  // namespace

// A click handler is the first to need a service that lives as a system.
TEST(EventSystem, ClickHandlerMayAddAWorldSystem) {
    World w(Quiet());
    Canvas* canvas = MakeCanvas(w);
    Button* button = MakeButton(&canvas->gameObject(), "Open", {0, 0}, {300, 300});
    button->onClick.AddListener([&w] {
        for (int i = 0; i < 8; ++i) w.AddSystem(std::make_unique<LateSystem>());
    });
    Tap(w, {540, 960});
    w.Frame(1.0f / 70);
    ASSERT_NE(w.GetSystem<LateSystem>(), nullptr);
    EXPECT_GE(w.GetSystem<LateSystem>()->ticks, 1);
}
