/*
 * Records pointer and key input for one frame: BeginFrame clears the edges, scroll and text, then
 * the backend's calls fill them in, while the held state and position carry over.
 */
#include "engine/Input.h"

#include <algorithm>

namespace Engine {

bool Input::KeyDown(int key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

int Input::KeyPresses(int key) const { return static_cast<int>(std::count(keysDown_.begin(), keysDown_.end(), key)); }

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    scroll_ = 0;
    keysDown_.clear();
    typed_.clear();
}

void Input::PressPointer(Vec2 pos) {
    position_ = pos;
    down_ = true;
    held_ = true;
}

void Input::ReleasePointer(Vec2 pos) {
    position_ = pos;
    // A release without a press before it gives no up edge.
    if (held_) up_ = true;
    held_ = false;
}

}  // namespace Engine
