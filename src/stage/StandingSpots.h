#pragma once

#include "engine/Math.h"

namespace Engine { class GameObject; }

namespace Quill::Whiskerdom::Controller {

class Employee;
class StageController;

// Where staff with nothing to do wait when no bed is free for them: never on
// the spot another member of staff holds or is walking to, so idle cats do
// not pile up on one pixel (where they came in, by a workstation, at a hatch).
class StandingSpots {
public:
    // Closer than this, two cats stand in one another.
    static constexpr float kRoom = 0.8f;

    // The free walkway point nearest `staff` to step to, or none when where it
    // stands (or is walking to) is its own or nothing nearer is free.
    static Engine::GameObject* Find(const StageController& stage, const Employee& staff, const Engine::GameObject* avoid = nullptr);
    static bool Near(Engine::Vec3 a, Engine::Vec3 b);
    // Free, awake, out of bed and standing still: one that can make room.
    static bool Idles(const Employee& e);
};

}  // namespace Quill::Whiskerdom::Controller
