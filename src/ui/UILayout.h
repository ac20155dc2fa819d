#pragma once

#include <string>

#include "engine/Math.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// Small builders the screens lay themselves out with (reference 1080×1920).
// Colours and sizes stay at the call sites, where the screen is described.
namespace UILayout {

inline constexpr const char* kInk = "#3b2a20";
inline constexpr const char* kCream = "#fff4e0";
// Bonuses and gains: dark enough to read small on the cream panels.
inline constexpr const char* kIncomeGreen = "#2f6e20";

Engine::RectTransform* Rect(Engine::GameObject* parent, const std::string& name, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                            Engine::Vec2 pos, Engine::Vec2 size, Engine::Vec2 pivot = {0.5f, 0.5f});
// A rectangle stretched over its parent.
Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name);
// Sliced when the sprite has borders; empty sprite: a plain colour.
Engine::Image* Img(Engine::GameObject* parent, const std::string& name, const std::string& sprite, Engine::Vec2 pos, Engine::Vec2 size,
                   Engine::Vec2 anchor = {0.5f, 0.5f}, bool sliced = false);
Engine::Text* Txt(Engine::GameObject* parent, const std::string& name, const std::string& text, float size, Engine::Vec2 pos,
                  Engine::Vec2 box, const char* color = kInk, bool bold = true, int alignment = 4 /* middle centre */);
// An image that clicks (colour tint on press).
Engine::Button* Btn(Engine::GameObject* parent, const std::string& name, const std::string& sprite, Engine::Vec2 pos, Engine::Vec2 size,
                    Engine::Vec2 anchor = {0.5f, 0.5f}, bool sliced = true);
Engine::Color Hex(const char* hex);
// Shows or hides g; a missing object is left alone.
void SetShown(Engine::GameObject* g, bool on);

// The parts of a tall popup that lists rows under its title.
struct ListPopup {
    Engine::GameObject* panel = nullptr;
    Engine::Button* bgClose = nullptr;   // the dimmed background
    Engine::Button* closeBtn = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::Scrollbar* scrollbar = nullptr;
    Engine::GameObject* container = nullptr;  // the column the rows go in
};
// Lays such a popup out under screen (a full-screen object).
ListPopup BuildListPopup(Engine::GameObject* screen, const std::string& title);

}  // namespace UILayout
}  // namespace Quill::Whiskerdom::UI
