/*
 * Builds UI objects in code, from a bare rectangle up to a whole list popup. Rect creates the
 * object and sets its anchors, pivot, size and position; Fill, Img and Txt go through it, and Btn
 * goes through Img. BuildListPopup combines them and hands back the parts a screen needs to fill
 * with rows and connect to actions. The builders use the parent without a null check, so it must
 * exist and belong to a world.
 */
#include "ui/UILayout.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Quill::Whiskerdom::UI::UILayout {

// Expects a leading # and then six or eight hex digits of either case; the characters are not
// checked. In "#2a1a10a0" the red pair 2a is 2 × 16 + 10 = 42, or about 0.165, and the alpha pair
// a0 is 160, or about 0.63. Six digits give an alpha of 1.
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
    rt->SetPivot(pivot);
    // With both anchors equal this is the real size; with anchors apart it is added to the span
    // between them.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name) {
    // Anchors on opposite corners with a zero size delta make the rectangle follow its parent's
    // size.
    return Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Engine::Image* Img(Engine::GameObject* parent, const std::string& name, const std::string& sprite, Engine::Vec2 pos, Engine::Vec2 size,
                   Engine::Vec2 anchor, bool sliced) {
    auto* rt = Rect(parent, name, anchor, anchor, pos, size);
    auto* img = rt->gameObject().AddComponent<Engine::Image>();
    img->sprite = sprite;
    // A sliced image is meant to stretch, so only a plain one with a sprite keeps its proportions.
    // Without a sprite the colour fills the box.
    if (sliced) img->type = Engine::ImageType::Sliced;
    else if (!sprite.empty()) img->preserveAspect = true;
    return img;
}

Engine::Text* Txt(Engine::GameObject* parent, const std::string& name, const std::string& text, float size, Engine::Vec2 pos,
                  Engine::Vec2 box, const char* color, bool bold, int alignment) {
    auto* rt = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    auto* t = rt->gameObject().AddComponent<Engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->color = Hex(color);
    t->alignment = static_cast<Engine::TextAnchor>(alignment);
    // Text taller than its box runs past it instead of being cut off.
    t->SetVerticalOverflow(Engine::VerticalWrap::Overflow);
    return t;
}

Engine::Button* Btn(Engine::GameObject* parent, const std::string& name, const std::string& sprite, Engine::Vec2 pos, Engine::Vec2 size,
                    Engine::Vec2 anchor, bool sliced) {
    Engine::Image* img = Img(parent, name, sprite, pos, size, anchor, sliced);
    // The button sits on the image's own object, so callers can reach the image or add children
    // through the button.
    return img->gameObject().AddComponent<Engine::Button>();
}

ListPopup BuildListPopup(Engine::GameObject* screen, const std::string& title) {
    ListPopup p;
    Engine::Image* dim = Fill(screen, "BgClose")->gameObject().AddComponent<Engine::Image>();
    dim->color = Hex("#2a1a10a0");
    p.bgClose = dim->gameObject().AddComponent<Engine::Button>();
    // The dimmed background takes taps to close, but should not change colour like a button.
    p.bgClose->transition = Engine::ButtonTransition::None;
    p.panel = &Img(screen, "Panel", "Sprites/UI/Panel", {0, -60}, {960, 1400}, {0.5f, 0.5f}, true)->gameObject();
    // The title bar sits inside the panel's rounded top, the list below it.
    Engine::Image* header = Img(p.panel, "Header", "Sprites/UI/PanelHeader", {0, 590}, {640, 130}, {0.5f, 0.5f}, true);
    Txt(&header->gameObject(), "Title", title, 60, {0, 4}, {600, 90}, kCream);
    p.closeBtn = Btn(p.panel, "CloseBtn", "Sprites/UI/IconClose", {395, 590}, {110, 114}, {0.5f, 0.5f}, false);

    // The view spans x from -440 to 410, leaving 13 units before the scrollbar, which starts at
    // 423. Its top is at 490, 35 below the header's lower edge at 525.
    Engine::RectTransform* view = Rect(p.panel, "ScrollView", {0.5f, 0.5f}, {0.5f, 0.5f}, {-15, -85}, {850, 1150});
    view->gameObject().AddComponent<Engine::RectMask>();
    Engine::Image* hit = view->gameObject().AddComponent<Engine::Image>();
    hit->color = Hex("#00000000");  // catches drags between rows
    // Anchored along the view's top edge with its pivot there too, so it takes the view's width
    // and grows downwards as rows are added.
    Engine::RectTransform* content = Rect(&view->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* layout = content->gameObject().AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(18);
    Engine::Padding padding;
    padding.top = padding.bottom = 10;
    layout->SetPadding(padding);
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The content starts with no height; this sizes it from the rows. Three rows of 200 need 10 +
    // 600 + 2 × 18 + 10 = 656.
    content->gameObject().AddComponent<Engine::ContentSizeFitter>();
    p.container = &content->gameObject();
    p.scrollRect = view->gameObject().AddComponent<Engine::ScrollRect>();
    p.scrollRect->content = content;
    p.scrollRect->horizontal = false;

    Engine::RectTransform* track = Rect(p.panel, "Scrollbar", {0.5f, 0.5f}, {0.5f, 0.5f}, {432, -85}, {18, 1110});
    track->gameObject().AddComponent<Engine::Image>()->color = Hex("#e6c9a0");
    Engine::RectTransform* area = Fill(&track->gameObject(), "Sliding");
    Engine::RectTransform* handle = Fill(&area->gameObject(), "Handle");
    handle->gameObject().AddComponent<Engine::Image>()->color = Hex("#b9773f");
    p.scrollbar = track->gameObject().AddComponent<Engine::Scrollbar>();
    p.scrollbar->handleRect = handle;
    // Both links are needed: the bar must know its handle, and the scroll area its bar.
    p.scrollRect->verticalScrollbar = p.scrollbar;
    return p;
}

void SetShown(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace Quill::Whiskerdom::UI::UILayout
