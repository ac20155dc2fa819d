#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class GameObject;
class World;

// A plain-text list of player actions that drives a world through its Input,
// as a finger would. One step a line, '#' starts a comment:
//
//   wait SECONDS                 let the game run
//   wait NAME SECONDS            let it run until NAME is shown; fails after SECONDS
//   tap NAME                     press and release at the centre of NAME
//   hold NAME SECONDS            press at NAME's centre, release after SECONDS
//   drag X1 Y1 X2 Y2 SECONDS     press, move evenly, release (reference
//                                1080×1920 units, origin bottom-left)
//   screenshot FILE              save a picture of the window
//   type TEXT                    type TEXT (one word) into the focused text field
//   until NAME SECONDS           wait until NAME can be tapped (shown, not
//                                covered, interactable); fails after SECONDS
//   repeat N ... end             the steps between, N times
//
// Blocks that look at the game as a player would, for play that cannot be
// timed in advance. A CONDITION is NAME (it can be tapped now, as 'until'
// asks) or 'shown NAME' (it is shown, as 'wait NAME' asks):
//
//   if CONDITION ... end                    the steps between, once, when it holds
//   while CONDITION SECONDS ... end         the steps between again and again while
//                                           it holds; fails when it still does after
//                                           SECONDS of game time
//   repeat until CONDITION SECONDS ... end  again and again until it holds; fails
//                                           when SECONDS pass first
//
// A loop checks its condition before each pass; a pass that let no time go
// by runs one frame, so a loop always reaches its limit.
//
// NAME is the name of an active object: a UI element, or a scene object with
// a collider; "Parent/Name" picks one under an active object named Parent.
// A decoration that takes no taps (an arrow drawn on a label) is tapped
// through the element under it. A tap on something that is missing or
// covered by other interface fails the run with a message naming it: a
// script never taps blindly.
class PlayScript {
public:
    enum class Kind { Wait, WaitFor, Tap, Hold, Drag, Screenshot, Until, Repeat, If, While, RepeatUntil, Type };
    struct Step {
        Kind kind = Kind::Wait;
        // WaitFor, Tap, Hold, Until and the conditions: the object; Screenshot: the file; Type: the text
        std::string name;
        float seconds = 0;
        Vec2 from{}, to{};  // Drag, in reference units
        int times = 0;      // Repeat
        bool shown = false; // If, While, RepeatUntil: NAME shown rather than tappable
        std::vector<Step> body;  // Repeat, If, While, RepeatUntil
        int line = 0;
        std::string text;   // the line as written, for messages
    };
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Deeper blocks than this are refused (the line that opens one too many is named).
    static constexpr size_t kMaxNesting = 64;
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;

    // Parses a script; a bad line throws Error naming the file and line.
    static PlayScript Parse(const std::string& text, const std::string& fileName);
    static PlayScript Load(const std::string& path);

    // The top-level steps; blocks hold theirs in body.
    const std::vector<Step>& Steps() const { return steps_; }
    // Whether a step of this kind appears anywhere, blocks included.
    bool Uses(Kind kind) const;

    struct Hooks {
        // Saves a picture; false with a message when it cannot.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // After each step ran (the test's chance to look at the game).
        std::function<void(const Step&)> afterStep;
        float frameSeconds = 1.0f / 70.0f;
    };
    // Runs every step on the world; false with a message naming the failing
    // step's line when one fails (or the world asks to quit: quit() true).
    bool Run(World& world, const Hooks& hooks, std::string& error, const std::function<bool()>& quit = {}) const;

    // Where a finger would tap NAME now, in window pixels. Null with the
    // reason when it is missing or covered.
    static bool TapPoint(World& world, const std::string& name, Vec2& point, std::string& why);
    // Also false while NAME's button is not interactable.
    static bool Tappable(World& world, const std::string& name, Vec2& point, std::string& why);

private:
    std::string file_;
    std::vector<Step> steps_;
};

}  // namespace Engine
