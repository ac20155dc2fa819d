#include "ui/FitScreenBackGround.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/World.h"

WK_REGISTER_COMPONENT(FitScreenBackGround)

float FitScreenBackGround::FitFactor(float w, float h, float s, Engine::Vec2 screen) {
    if (w <= 0 || h <= 0 || screen.y <= 0) return 1;
    const float hr = 2 * s / h;
    const float wr = (2 * s / screen.y * screen.x) / w;
    // Always the larger ratio: keeping 1 whenever one ratio is exactly 1 would
    // leave bars beside a sprite that fits the height of a wider screen.
    return std::max(hr, wr);
}

void FitScreenBackGround::DoFitScreen() {
    auto* renderer = GetComponent<Engine::SpriteRenderer>();
    if (!renderer) return;
    transform().SetLocalScale({1, 1, 1});
    Engine::Camera* cam = Engine::Camera::Main(world());
    if (!cam) return;
    const Engine::Vec2 size = renderer->DrawSize();
    const float f = FitFactor(size.x, size.y, cam->orthographicSize, world().GetInput().ScreenSize());
    transform().SetLocalScale({f, f, 1});
}
