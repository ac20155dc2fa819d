#include "ui/UILayout.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quill::Whiskerdom::UI::UILayout {

Engine::Color Hex(const char* hex) {
    auto nib = [](char c) { return c <= '9' ? c - '0' : (c | 32) - 'a' + 10; };
    auto byte = [&](int i) { return (nib(hex[1 + i * 2]) * 16 + nib(hex[2 + i * 2])) / 255.0f; };
    std::string s(hex);
    return {byte(0), byte(1), byte(2), s.size() >= 9 ? byte(3) : 1.0f};
}

Engine::RectTransform* Rect(Engine::GameObject* parent, const std::string& name, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                            Engine::Vec2 pos, Engine::Vec2 size, Engine::Vec2 pivot) {
    Engine::GameObject* g = parent->world().CreateObject(name, parent);
    g->SetLayer(5);  // the "UI" layer
    auto* rt = g->AddComponent<Engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name) {
    return Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Engine::Image* Img(Engine::GameObject* parent, const std::string& name, const std::string& sprite, Engine::Vec2 pos, Engine::Vec2 size,
                   Engine::Vec2 anchor, bool sliced) {
    auto* rt = Rect(parent, name, anchor, anchor, pos, size);
    auto* img = rt->gameObject().AddComponent<Engine::Image>();
    img->sprite = sprite;
    if (sliced) img->type = Engine::ImageType::Sliced;
    else if (!sprite.empty()) img->preserveAspect = true;
    return img;
}

Engine::Text* Txt(Engine::GameObject* parent, const std::string& name, const std::string& text, float size, Engine::Vec2 pos,
                  Engine::Vec2 box, const char* color, bool bold, int alignment) {
    auto* rt = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    auto* t = rt->gameObject().AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    t->color = Hex(color);
    t->alignment = static_cast<Engine::TextAnchor>(alignment);
    t->verticalOverflow = Engine::VerticalWrap::Overflow;
    return t;
}

Engine::Button* Btn(Engine::GameObject* parent, const std::string& name, const std::string& sprite, Engine::Vec2 pos, Engine::Vec2 size,
                    Engine::Vec2 anchor, bool sliced) {
    Engine::Image* img = Img(parent, name, sprite, pos, size, anchor, sliced);
    return img->gameObject().AddComponent<Engine::Button>();
}

}  // namespace Quill::Whiskerdom::UI::UILayout
