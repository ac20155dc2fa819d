#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/World.h"

namespace Engine {

// A world-space button: a sprite with a box collider that squashes while
// pressed and clicks when released over itself.
class DemoButton : public Component {
    WK_COMPONENT(DemoButton)
public:
    std::function<void()> onClick;
    bool IsPressed() const { return pressed_; }
    void Update() override;

private:
    bool Hit(Vec2 screen) const;
    bool pressed_ = false;
};

// The engine's own small scene (a sprite, texts, a button and an animated
// skeleton), shown by play and screenshot with --engine-demo. Registered as
// "EngineDemo".
void RegisterDemoScene(World& world);

}  // namespace Engine
