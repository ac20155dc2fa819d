/*
 * Builds a small interactive scene and the button that drives it. BuildDemo creates the camera,
 * the decoration, a skeleton cat, a heart emitter and a counter text, then joins them in the
 * button's onClick. Each frame DemoButton::Update turns pointer edges into a squash, a spring back
 * and, if the pointer is still over the button, a click. The click raises the counter and starts
 * the jump animation, whose events release the hearts and bring the idle animation back.
 */
#include "engine/DemoScene.h"

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"

namespace Engine {

WK_REGISTER_COMPONENT(DemoButton)

bool DemoButton::Hit(Vec2 screen) const {
    // Without a main camera a screen position has no world point, so nothing counts as hit.
    Camera* cam = Camera::Main(world());
    if (!cam) return false;
    // Looks through all hits, not just the first, so another collider over the button does not
    // block it.
    for (auto& hit : Physics2D::RaycastAll(world(), cam->ScreenToWorldPoint(screen)))
        if (hit.gameObject == &gameObject()) return true;
    return false;
}

void DemoButton::Update() {
    Input& in = world().GetInput();
    auto& tweens = Tweens::Of(world());
    if (in.PointerDown() && Hit(in.PointerPosition())) {
        pressed_ = true;
        // Ends a spring back that may still be running, so two tweens do not pull at the same
        // scale.
        tweens.Kill(&gameObject());
        tweens.Scale(transform(), Vec3{0.92f, 0.88f, 1}, 0.08f).SetEase(Ease::OutQuad);
    }
    // Not an else branch: a press and release within one frame must still give a click.
    if (pressed_ && in.PointerUp()) {
        pressed_ = false;
        tweens.Kill(&gameObject());
        tweens.Scale(transform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
        // The size springs back wherever the pointer is let go, but only a release over the button
        // clicks. pressed_ is already cleared when the handler runs.
        if (Hit(in.PointerPosition()) && onClick) onClick();
    }
}

namespace {

// Returns the component, not the object; callers reach the object through gameObject(). The
// position is local, so with a parent it is an offset from that parent.
SpriteRenderer* AddSprite(World& w, const char* name, const char* sprite, Vec2 at, int order, GameObject* parent = nullptr) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    return sr;
}

TextRenderer* AddText(World& w, const char* name, std::string text, Vec2 at, float size, Color color, int order, GameObject* parent = nullptr) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    auto* t = go->AddComponent<TextRenderer>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->sortingOrder = order;
    return t;
}

constexpr Color kInk{0.23f, 0.16f, 0.13f, 1};

void BuildDemo(World& w) {
    GameObject* camObj = w.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = {0.965f, 0.906f, 0.812f, 1};

    AddSprite(w, "Floor", "Sprites/Demo/Floor", {0, -0.6f}, -20);
    AddSprite(w, "Rug", "Sprites/Demo/Rug", {0, -2.3f}, -10);

    auto* title = AddText(w, "Title", "Whiskerdom", {0, 7.3f}, 120, {1.0f, 0.78f, 0.35f, 1}, 10);
    title->outline = 9;
    AddText(w, "Subtitle", "cats run an item shop", {0, 6.1f}, 46, kInk, 10)->bold = false;

    // The potion floats over a sparkle.
    GameObject* potion = &AddSprite(w, "Potion", "Sprites/Demo/Potion", {0, 2.6f}, 0)->gameObject();
    potion->transform().SetLocalScale({1.3f, 1.3f, 1});
    // Starts from the height of 2.6 given above, so the potion travels 0.4 units.
    Tweens::Of(w).MoveLocal(potion->transform(), {0, 3.0f, 0}, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, true);
    GameObject* sparkles = w.CreateObject("Sparkles");
    sparkles->transform().SetLocalPosition({0, 3.6f});
    auto* fx = sparkles->AddComponent<ParticleEmitter>();
    fx->sprite = "Sprites/Demo/Sparkle";
    fx->loop = true;
    fx->rate = 5;
    fx->lifetimeMin = 1.0f;
    fx->lifetimeMax = 1.6f;
    fx->speedMin = 0.6f;
    fx->speedMax = 1.2f;
    fx->spread = 360;
    fx->sizeStart = 0.35f;
    fx->sizeEnd = 0.05f;
    fx->spin = 90;
    fx->colorEnd = {1, 1, 1, 0.2f};
    fx->sortingOrder = 1;
    fx->Play();
    fx->Burst(4);

    // The cat on its rug.
    AddSprite(w, "Shadow", "Sprites/Demo/Shadow", {0, -2.25f}, -5)->transform().SetLocalScale({1.2f, 1.2f, 1});
    GameObject* catObj = w.CreateObject("Cat");
    catObj->transform().SetLocalPosition({0, -2.35f});
    catObj->transform().SetLocalScale({1.45f, 1.45f, 1});
    auto* cat = catObj->AddComponent<SkeletonAnimation>();
    cat->skeleton = "Skeletons/DemoCat";
    cat->Initialize();
    cat->SetAnimation("Idle", true);

    GameObject* heartsObj = w.CreateObject("Hearts");
    heartsObj->transform().SetLocalPosition({0, 0.6f});
    auto* hearts = heartsObj->AddComponent<ParticleEmitter>();
    hearts->sprite = "Sprites/Demo/Heart";
    // No steady flow: hearts come from the Burst calls made when the cat lands.
    hearts->rate = 0;
    hearts->speedMin = 1.5f;
    hearts->speedMax = 3.0f;
    hearts->spread = 100;
    hearts->gravity = 2.5f;
    hearts->lifetimeMin = 0.8f;
    hearts->lifetimeMax = 1.2f;
    hearts->sizeStart = 0.45f;
    hearts->sizeEnd = 0.25f;
    hearts->colorEnd = {1, 1, 1, 0};
    hearts->sortingOrder = 5;

    auto* counter = AddText(w, "Counter", "Tap the button to pet the cat", {0, -4.75f}, 44, kInk, 10);
    counter->bold = false;

    auto* button = AddSprite(w, "PetButton", "Sprites/Demo/Button", {0, -6.6f}, 20);
    button->size = {5.2f, 1.4f};
    // The collider repeats the sprite's size so that the area that reacts matches the one drawn;
    // change both together.
    button->gameObject().AddComponent<BoxCollider2D>()->size = {5.2f, 1.4f};
    // A child of the button, so it follows the squash. Order 21 puts it just above the button's
    // 20.
    auto* label = AddText(w, "Label", "Pet the cat", {0, 0.08f}, 64, {1, 1, 1, 1}, 21, &button->gameObject());
    label->outline = 5;
    auto* demo = button->gameObject().AddComponent<DemoButton>();

    // The count must outlive this function, and std::function may copy its lambda; the shared
    // pointer lets all copies use one count.
    auto purrs = std::make_shared<int>(0);
    // Holds plain pointers to components, so the cat, the hearts and the counter must live as long
    // as the button can be clicked.
    demo->onClick = [cat, hearts, counter, purrs] {
        ++*purrs;
        counter->text = *purrs == 1 ? std::string("1 happy purr") : fmt::format("{} happy purrs", *purrs);
        auto jump = cat->SetAnimation("Jump", false);
        // The purr is already counted and shown, even if no jump could be started.
        if (!jump) return;
        // The handlers belong to this one track entry, so each click sets them anew.
        jump->onEvent = [hearts](TrackEntry&, const EventKey& ev) {
            if (ev.name == "land") hearts->Burst(6);
        };
        // Jump does not loop, so its end has to start Idle again.
        jump->onComplete = [cat](TrackEntry&) { cat->SetAnimation("Idle", true); };
    };
}

}  // namespace

// BuildDemo is local to this source file; this is how other code gets at it, by scene name.
void RegisterDemoScene(World& world) { world.RegisterScene("EngineDemo", BuildDemo); }

}  // namespace Engine
