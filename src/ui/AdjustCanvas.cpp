#include "ui/AdjustCanvas.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace Quill::Whiskerdom::Utils {

WK_REGISTER_COMPONENT(AdjustCanvas)

float AdjustCanvas::MatchFor(Engine::Vec2 screen) {
    if (screen.x <= 0) return 0;
    // Height over width to two decimals, ties to even (1080×1920 is 1.78).
    const double r = std::nearbyint(static_cast<double>(screen.y) / screen.x * 100) / 100;
    return r < 1.78 ? 1.0f : 0.0f;
}

void AdjustCanvas::Awake() { Update(); }

void AdjustCanvas::Update() {
    // A desktop window can be resized, so the match follows the window.
    const Engine::Vec2 screen = world().GetInput().ScreenSize();
    if (screen.x == applied_.x && screen.y == applied_.y) return;
    applied_ = screen;
    if (auto* scaler = GetComponent<Engine::CanvasScaler>()) scaler->SetMatchWidthOrHeight(MatchFor(screen));
}

}  // namespace Quill::Whiskerdom::Utils
