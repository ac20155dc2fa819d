/*
 * Edits a text box from the frame's input and keeps the objects that show it in step. The focused
 * field is held once per world, so taking focus first ends the edit of the previous holder. A
 * press records its frame and focuses; Update then applies typed characters, backspaces and
 * return, and LateUpdate blinks the caret or drops focus when a press landed elsewhere. That test
 * needs OnPointerDown to have run before LateUpdate in the same frame. Changes to text or focus
 * end in Refresh, which derives what is visible from both.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(InputField)

namespace {

// Which field of the world has the keyboard.
struct TextFocus final : System {
    // Only InputFields are stored here, which the static_cast in Focus relies on.
    Weak<Component> field;
    static TextFocus& Of(World& w) {
        if (auto* f = w.GetSystem<TextFocus>()) return *f;
        return w.AddSystem(std::make_unique<TextFocus>());
    }
};

// UTF-8 bytes after the first have the form 10xxxxxx: of C3 A9, only A9 matches.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += Continuation(c) ? 0 : 1;
    return n;
}

void PopCodePoint(std::string& s) {
    while (!s.empty() && Continuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace

// Rejected characters don't use up the limit. With digits only, limit 5 and already 3, "12a45"
// gives "12": the letter is skipped and the 4 stops the loop.
std::string InputField::Filter(std::string_view typed, InputContentType type, int32_t limit, size_t already) {
    std::string out;
    size_t count = already;
    for (size_t i = 0; i < typed.size();) {
        // One whole character (UTF-8 sequence) at a time.
        size_t len = 1;
        while (i + len < typed.size() && Continuation(typed[i + len])) ++len;
        const std::string_view ch = typed.substr(i, len);
        i += len;
        const unsigned char first = static_cast<unsigned char>(ch[0]);
        if (first < 0x20 || first == 0x7F) continue;  // control characters never go in
        if (type == InputContentType::IntegerNumber && !(ch.size() == 1 && first >= '0' && first <= '9')) continue;
        if (limit > 0 && count >= static_cast<size_t>(limit)) break;
        out += ch;
        ++count;
    }
    return out;
}

// Does not invoke onValueChanged, so a listener may call this without triggering itself.
void InputField::SetText(std::string_view text) {
    text_ = Filter(text, contentType, characterLimit, 0);
    Refresh();
}

bool InputField::IsFocused() const {
    const TextFocus* f = world().GetSystem<TextFocus>();
    return f && f->field.Get() == this;
}

void InputField::Focus() {
    // A press on the field that already has focus leaves its selection and blink time alone.
    if (IsFocused() || !IsActiveAndEnabled()) return;
    TextFocus& f = TextFocus::Of(world());
    // Must come before this field is stored: Blur clears the shared slot and turns text input off.
    if (auto* other = static_cast<InputField*>(f.field.Get())) other->Blur();
    f.field = this;
    allSelected_ = onFocusSelectAll && !text_.empty();
    focusedAt_ = world().GetTime().UnscaledTime();
    world().GetInput().SetTextInputWanted(true);
    Refresh();
}

void InputField::Blur() {
    if (!IsFocused()) return;
    // Cleared before Refresh and onEndEdit, so both see the field as unfocused and a nested Blur
    // returns at once.
    TextFocus::Of(world()).field = Weak<Component>();
    world().GetInput().SetTextInputWanted(false);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData&) {
    // Recorded even when already focused, or LateUpdate would take this press for one outside.
    pressedFrame_ = world().GetTime().FrameCount();
    Focus();
}

void InputField::Update() {
    if (!IsFocused()) return;
    Input& in = world().GetInput();
    bool changed = false;
    int backspaces = in.KeyPresses(Input::kBackspace);
    // Filtered as if the box were empty, since the selected text would go. A key that yields
    // nothing, such as a letter in a digits field, keeps the selection.
    if (allSelected_ && (backspaces > 0 || !Filter(in.TypedText(), contentType, characterLimit, 0).empty())) {
        // The selection goes as a whole, whichever key replaces it.
        text_.clear();
        allSelected_ = false;
        changed = true;
        // Clearing the selection uses up one backspace. With two backspaces and "ab" typed in one
        // frame, "ab" is added, then the remaining backspace leaves "a".
        if (backspaces > 0) --backspaces;
    }
    if (!in.TypedText().empty()) {
        const std::string add = Filter(in.TypedText(), contentType, characterLimit, CodePoints(text_));
        changed = changed || !add.empty();
        text_ += add;
    }
    for (int n = backspaces; n > 0 && !text_.empty(); --n) {
        PopCodePoint(text_);
        changed = true;
    }
    if (changed) {
        // The caret shows steadily while typing.
        focusedAt_ = world().GetTime().UnscaledTime();
        Refresh();
        onValueChanged.Invoke(text_);
    }
    // Comes last so that onEndEdit carries text typed in the same frame as return.
    if (in.KeyDown(Input::kReturn)) Blur();
}

void InputField::LateUpdate() {
    if (!IsFocused()) return;
    // The press of this frame went somewhere else.
    if (world().GetInput().PointerDown() && pressedFrame_ != world().GetTime().FrameCount()) {
        Blur();
        return;
    }
    if (caret && !allSelected_) {
        const double phase = (world().GetTime().UnscaledTime() - focusedAt_) * caretBlinkRate;
        // Shown for the first half of each cycle: at 0.85 blinks per second, about 0.59 s on and
        // 0.59 s off.
        caret->gameObject().SetActive(phase - std::floor(phase) < 0.5);
    }
}

void InputField::Refresh() {
    const bool focused = IsFocused();
    if (textComponent) textComponent->SetText(text_);
    if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused);
    const bool selected = focused && allSelected_;
    if (selection) selection->gameObject().SetActive(selected);
    if (caret) caret->gameObject().SetActive(focused && !selected);
    if (!focused || !textComponent || !(caret || selection)) return;
    // At the end of the last line, or where an empty line would start.
    const TextLayout lay = textComponent->Layout();
    const Rect r = textComponent->Rect() ? textComponent->Rect()->GetRect() : Rect{};
    // The remainder is the alignment's column: 0, 1 or 2 gives the left edge, centre or right
    // edge.
    float x = r.x + r.w * 0.5f * static_cast<float>(static_cast<int>(textComponent->alignment) % 3);
    float start = x;
    if (!lay.lines.empty() && !lay.lines.back().runs.empty()) {
        const PlacedRun& first = lay.lines.back().runs.front();
        const PlacedRun& last = lay.lines.back().runs.back();
        start = first.baselineLeft.x;
        x = last.baselineLeft.x + last.width;
    }
    if (selection && selected) {
        // Behind the text it would replace, a little wider than the glyphs.
        const float pad = r.h * 0.08f;
        selection->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // With start 10, x 50 and height 20, pad is 1.6 and the size 43.2 by 16.
        selection->SetSizeDelta({x - start + 2 * pad, r.h * 0.8f});
        // Placed through the world: it may sit beside the text, to be drawn under it.
        selection->transform().SetPosition(textComponent->transform().TransformPoint({(start + x) / 2, r.y + r.h * 0.5f, 0}));
    }
    if (!caret) return;
    caret->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    caret->transform().SetLocalPosition({x + caret->Size().x, r.y + r.h * 0.5f, 0});
}

void InputField::VisitFields(FieldVisitor& v) {
    v.Ref("textComponent", textComponent);
    v.Ref("placeholder", placeholder);
    v.Ref("caret", caret);
    v.Ref("selection", selection);
    v.Field("onFocusSelectAll", onFocusSelectAll);
    UIFields::Enum(v, "contentType", contentType, 2, "0 (any text) or 1 (digits only)");
    v.Field("characterLimit", characterLimit);
    v.Field("caretBlinkRate", caretBlinkRate);
}

}  // namespace Engine
