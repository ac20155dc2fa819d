#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// Pointer and key state of the current frame, filled by the backend before the
// frame runs (or by tests and scripts). Positions are window pixels with the
// origin at the bottom-left, like the engines the game imitates.
class Input {
public:
    // --- read by the game ---
    bool PointerDown() const { return down_; }        // pressed this frame
    bool PointerHeld() const { return held_; }        // pressed now
    bool PointerUp() const { return up_; }            // released this frame
    Vec2 PointerPosition() const { return position_; }
    float ScrollDelta() const { return scroll_; }     // wheel steps this frame, up positive
    bool KeyDown(int key) const;                      // pressed this frame
    int KeyPresses(int key) const;                    // how often (a held key repeats)
    Vec2 ScreenSize() const { return screen_; }
    // What was typed this frame (UTF-8); only a focused text field reads it.
    const std::string& TypedText() const { return typed_; }
    // A focused text field asks for typing; the backend then opens the
    // platform's text input (the on-screen keyboard on a phone).
    bool TextInputWanted() const { return textWanted_; }
    void SetTextInputWanted(bool on) { textWanted_ = on; }

    // --- written by the backend, a script or a test ---
    void BeginFrame();                       // clears the per-frame edges
    void SetScreenSize(Vec2 size) { screen_ = size; }
    void PressPointer(Vec2 pos);
    void MovePointer(Vec2 pos) { position_ = pos; }
    void ReleasePointer(Vec2 pos);
    void AddScroll(float steps) { scroll_ += steps; }
    void PressKey(int key) { keysDown_.push_back(key); }
    void AddText(std::string_view utf8) { typed_ += utf8; }

    // Keys the game reacts to, independent of the backend's codes.
    static constexpr int kEscape = 27;
    static constexpr int kBack = 1000;
    static constexpr int kBackspace = 8;
    static constexpr int kReturn = 13;

private:
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{};
    Vec2 screen_{1080, 1920};
    float scroll_ = 0;
    std::vector<int> keysDown_;
    std::string typed_;
    bool textWanted_ = false;
};

}  // namespace Engine
