// Frame time (CPU) of composing a frame in memory at the window's default size.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "platform/sdl/SdlBackend.h"

using namespace Engine;

namespace {

void BuildScene(World& world, int sprites, int texts, int skeletons) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    // Positions and sprite orders come from the world's own random generator, drawn in creation
    // order, so adding a draw here shifts the values of everything created after it.
    Rng& rng = world.GetRandom().Looks();
    const char* art[] = {"Sprites/Demo/Potion", "Sprites/Demo/Sparkle", "Sprites/Demo/Heart", "Sprites/Demo/CatPaws", "Sprites/Demo/Shadow"};
    for (int i = 0; i < sprites; ++i) {
        auto* sr = world.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        sr->sprite = art[i % 5];
        sr->sortingOrder = rng.Range(0, 20);
        sr->transform().SetLocalPosition({rng.Range(-5.0f, 5.0f), rng.Range(-9.0f, 9.0f)});
        sr->transform().SetLocalScale({0.6f, 0.6f, 1});
    }
    for (int i = 0; i < texts; ++i) {
        auto* t = world.CreateObject("Text")->AddComponent<TextRenderer>();
        // Each string differs, from "Gold 1000" at i = 0 to "Gold 2813" at i = 49, so no two texts
        // can share one rasterised picture.
        t->text = fmt::format("Gold {}", 1000 + i * 37);
        t->fontSize = 32;
        t->sortingOrder = 30;
        t->transform().SetLocalPosition({rng.Range(-4.0f, 4.0f), rng.Range(-9.0f, 9.0f)});
    }
    for (int i = 0; i < skeletons; ++i) {
        GameObject* go = world.CreateObject("Cat");
        // Five cats to a row, using integer division for the row: i = 7 stands at x = -4 + 2 * 2 =
        // 0 and y = -8 + 1 * 4 = -4.
        go->transform().SetLocalPosition({-4.0f + (i % 5) * 2.0f, -8.0f + (i / 5) * 4.0f});
        go->transform().SetLocalScale({0.7f, 0.7f, 1});
        auto* sk = go->AddComponent<SkeletonAnimation>();
        sk->skeleton = "Skeletons/DemoCat";
        sk->sortingOrder = 10;
        // The skeleton name has to be set before this call, and the animation is chosen after it.
        sk->Initialize();
        // Speeds step from 0.5 for the first cat to 2.4 for the twentieth, so the cats drift out
        // of step and don't all share one pose.
        sk->SetAnimation("Idle", true)->timeScale = 0.5f + 0.1f * i;
    }
}

// The three arguments are the sprite, text and skeleton counts, in that order. A zero leaves that
// kind out, so a run with a single non-zero count, set against the all-zero run, shows what that
// kind adds.
void BM_RenderFrame(benchmark::State& state) {
    WorldOptions o;
    o.echoLog = false;
    World world(std::move(o));
    world.SetBackend(Platform::SdlBackend::CreateOffscreen(world, 540, 960));
    BuildScene(world, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    world.RunFrames(3);  // rasterise the art and the strings once
    for (auto _ : state) world.Frame(1.0f / 70.0f);
}

}  // namespace

// 500 sprites, 50 texts and 20 skeletons: the budget is 4 ms of a 14.3 ms frame.
BENCHMARK(BM_RenderFrame)->Args({500, 50, 20})->Args({0, 0, 20})->Args({500, 0, 0})->Args({0, 50, 0})->Args({0, 0, 0})->Unit(benchmark::kMillisecond);
