#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;
class Text;

enum class InputContentType { Standard = 0, IntegerNumber = 1 /* digits only */ };

// A one-line text box. A press on it takes the focus (one field of a world
// at a time); while focused it takes what Input says was typed, backspace
// deletes the last character and return ends the edit. A press anywhere else,
// or the field going away, ends the edit too. The caret blinks at the end of
// the text; the placeholder shows while the box is empty and not focused.
class InputField final : public Component, public IPointerDownHandler {
    WK_COMPONENT(InputField)
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    RectTransform* caret = nullptr;  // a child of the text, drawn at the text's end
    // Drawn behind the text (a sibling before it) while the whole text is selected; may be none.
    RectTransform* selection = nullptr;
    // Focusing selects what is there, so the first key typed replaces a
    // prefilled value instead of adding to it.
    bool onFocusSelectAll = true;
    InputContentType contentType = InputContentType::Standard;
    int32_t characterLimit = 0;  // in characters; 0: no limit
    float caretBlinkRate = 0.85f;  // blinks per second

    // Runs after each change the player makes, with the new text.
    UIEvent<std::string> onValueChanged;
    // Runs when the field loses the focus, with its text.
    UIEvent<std::string> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Keeps only what the field would let a player type.
    void SetText(std::string_view text);
    bool IsFocused() const;
    bool AllSelected() const { return allSelected_ && IsFocused(); }
    void Focus();
    void Blur();

    // Of text, what this content type accepts within the limit, given what is already there.
    static std::string Filter(std::string_view typed, InputContentType type, int32_t limit, size_t already);

    void OnPointerDown(PointerEventData&) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { Blur(); }
    void VisitFields(FieldVisitor& v) override;

private:
    void Refresh();
    std::string text_;
    int64_t pressedFrame_ = -1;
    double focusedAt_ = 0;
    bool allSelected_ = false;
};

}  // namespace Engine
