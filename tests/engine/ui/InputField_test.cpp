/*
 * Drives input fields as a player would, with taps, queued text and key presses that a world frame
 * then handles, and checks text, focus, caret, placeholder and the end-of-edit event. Each test
 * builds its own Form: a world with two integer fields on one canvas, plus a log of the edits that
 * ended in the first field. Input has to be queued before the frame that reads it, so the typing
 * helpers do both in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIKit.h"
#include "engine/Input.h"
#include "engine/PlayScript.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace UIKit;

namespace {

struct Form {
    // Before the world: a field still focused when the world goes ends its edit into it.
    std::vector<std::string> ended;
    World w{Quiet()};
    InputField* field = nullptr;
    InputField* other = nullptr;

    // The text and hint rects are anchored from (0, 0) to (1, 1) with no extra size, so they fill
    // the box. The caret is a child of the text, so its local x is measured in the text's space.
    // Digits with a limit of four are the starting point; a test that needs free text overrides
    // both.
    InputField* MakeField(const std::string& name, Vec2 pos) {
        Canvas* canvas = GetCanvas();
        Image* box = MakeImage(&canvas->gameObject(), name, pos, {600, 120});
        auto* f = box->gameObject().AddComponent<InputField>();
        f->textComponent = MakeRect(&box->gameObject(), "Text", {0, 0}, {1, 1}, {}, {})->gameObject().AddComponent<Text>();
        f->textComponent->alignment = TextAnchor::MiddleLeft;
        f->placeholder = MakeRect(&box->gameObject(), "Hint", {0, 0}, {1, 1}, {}, {})->gameObject().AddComponent<Text>();
        f->caret = MakeImage(&f->textComponent->gameObject(), "Caret", {}, {6, 60})->GetComponent<RectTransform>();
        f->contentType = InputContentType::IntegerNumber;
        f->characterLimit = 4;
        return f;
    }
    Canvas* GetCanvas() {
        if (!canvas_) canvas_ = MakeCanvas(w);
        return canvas_;
    }
    Form() {
        field = MakeField("Stage", {0, 200});
        other = MakeField("Gold", {0, -200});
        // Only the first field writes to the log, so an edit that ends in the other one leaves no
        // entry.
        field->onEndEdit.AddListener([this](std::string s) { ended.push_back(s); });
        w.Frame(1.0f / 70);
    }
    Vec2 At(InputField* f) { return Centre(*f->GetComponent<RectTransform>()); }
    void Type(const std::string& s) {
        w.GetInput().AddText(s);
        w.Frame(1.0f / 70);
    }
    void Key(int key) {
        w.GetInput().PressKey(key);
        w.Frame(1.0f / 70);
    }

private:
    // Null until the first MakeField call, after which both fields share the one canvas.
    Canvas* canvas_ = nullptr;
};

}  // namespace

TEST(InputField, TakesTypingOnlyWhileFocusedAndOnlyWhatItAccepts) {
    Form f;
    f.Type("12");
    EXPECT_EQ(f.field->GetText(), "") << "not focused yet";
    EXPECT_TRUE(f.field->placeholder->gameObject().ActiveSelf());

    Tap(f.w, f.At(f.field));
    ASSERT_TRUE(f.field->IsFocused());
    EXPECT_TRUE(f.w.GetInput().TextInputWanted());
    EXPECT_FALSE(f.field->placeholder->gameObject().ActiveSelf());
    EXPECT_TRUE(f.field->caret->gameObject().ActiveSelf());
    // Digits only, up to the limit; the rest of a paste is dropped.
    f.Type("1a-2\xC3\xA9" "34567");
    // Of the typed text 1, 2, 3 and 4 are kept, the letter, the minus and the two-byte é are
    // refused, and 567 is over the limit. The 12 typed before the focus was not saved up. The
    // literal is split because the hex escape would otherwise swallow the digits after it.
    EXPECT_EQ(f.field->GetText(), "1234");
    EXPECT_EQ(f.field->textComponent->GetText(), "1234");
    f.Key(Input::kBackspace);
    EXPECT_EQ(f.field->GetText(), "123");
    EXPECT_FALSE(f.other->IsFocused());

    // A press on the other field moves the focus and ends this edit.
    Tap(f.w, f.At(f.other));
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_TRUE(f.other->IsFocused());
    EXPECT_EQ(f.ended, std::vector<std::string>{"123"});
    EXPECT_FALSE(f.field->caret->gameObject().ActiveSelf());
    f.Type("9");
    EXPECT_EQ(f.field->GetText(), "123");
    EXPECT_EQ(f.other->GetText(), "9");

    // Return ends the edit; so does a press on nothing.
    f.Key(Input::kReturn);
    EXPECT_FALSE(f.other->IsFocused());
    EXPECT_FALSE(f.w.GetInput().TextInputWanted());
    Tap(f.w, f.At(f.field));
    Tap(f.w, {1000, 1800});
    EXPECT_FALSE(f.field->IsFocused());
    // Both entries come from the first field: one when the focus moved to the other field, one
    // from the press at (1000, 1800), which lies outside both boxes.
    EXPECT_EQ(f.ended.size(), 2u);
}

TEST(InputField, FreeTextDeletesWholeCharactersAndHidingEndsTheEdit) {
    Form f;
    f.field->contentType = InputContentType::Standard;
    // Zero lifts the limit rather than refusing all text.
    f.field->characterLimit = 0;
    f.field->onFocusSelectAll = false;  // edits the end of the text, not a selection
    f.field->SetText("caf\xC3\xA9\n");
    EXPECT_EQ(f.field->GetText(), "caf\xC3\xA9") << "no control characters";
    f.field->Focus();
    f.Key(Input::kBackspace);
    // The é is two bytes in UTF-8, so one backspace has to remove both.
    EXPECT_EQ(f.field->GetText(), "caf");
    f.field->gameObject().SetActive(false);
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_FALSE(f.w.GetInput().TextInputWanted());
    EXPECT_EQ(f.ended, std::vector<std::string>{"caf"});
}

TEST(InputField, APrefilledValueIsSelectedOnFocusAndReplacedAsAWhole) {
    Form f;
    f.field->SetText("25");
    Tap(f.w, f.At(f.field));
    EXPECT_TRUE(f.field->AllSelected());
    f.Type("9");
    EXPECT_EQ(f.field->GetText(), "9");
    f.Type("1");
    EXPECT_EQ(f.field->GetText(), "91") << "only the first key replaces";
    // Focused again: one backspace takes the whole selection.
    Tap(f.w, f.At(f.other));
    // The detour over the other field matters: the selection is made when focus is gained, and
    // this field still had it.
    Tap(f.w, f.At(f.field));
    f.Key(Input::kBackspace);
    EXPECT_EQ(f.field->GetText(), "");
    // A key the field refuses leaves the selection alone.
    f.field->SetText("7");
    Tap(f.w, f.At(f.other));
    Tap(f.w, f.At(f.field));
    f.Type("x");
    EXPECT_EQ(f.field->GetText(), "7");
    EXPECT_TRUE(f.field->AllSelected());
}

TEST(InputField, ACaretFollowsTheTextEnd) {
    Form f;
    f.field->Focus();
    const float empty = f.field->caret->transform().LocalPosition().x;
    f.Type("12");
    const float two = f.field->caret->transform().LocalPosition().x;
    f.Type("34");
    const float four = f.field->caret->transform().LocalPosition().x;
    EXPECT_LT(empty, two);
    EXPECT_LT(two, four);
    // Each step adds two digits, so the caret should advance by about the same width both times.
    EXPECT_NEAR(four - two, two - empty, 1.0f);
}

TEST(InputField, AScriptTypesIntoTheFieldItTapped) {
    Form f;
    const PlayScript script = PlayScript::Parse("tap Gold\ntype 42x7\n", "t.txt");
    std::string error;
    ASSERT_TRUE(script.Run(f.w, {}, error)) << error;
    // Gold is the object name Form gives its second field; the x is refused as it would be from
    // the keyboard.
    EXPECT_EQ(f.other->GetText(), "427");
}
