/*
 * Checks that typing goes from SDL's event queue into an input field while it has focus, and is
 * dropped once it has not. Focus changes made by the test or by the return key reach the
 * platform's text input state through frames, so a frame runs between each action and its check.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlBackend.h"

using namespace Engine;

namespace {

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is left alone, so the text stays terminated even
    // when it is cut to fit.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

}  // namespace

// The window's typing reaches a focused box, and the platform's text input
// is on only while one is focused.
TEST(SdlTextInput, TypingAndKeysReachTheFocusedBoxOnly) {
    WorldOptions o;
    o.echoLog = false;
    World world(std::move(o));
    world.SetBackend(Platform::SdlBackend::CreateWindow(world, {}));
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* box = world.CreateObject("Box", canvas);
    box->AddComponent<RectTransform>()->SetSizeDelta({600, 120});
    box->AddComponent<Image>();
    auto* field = box->AddComponent<InputField>();
    GameObject* label = world.CreateObject("Text", box);
    label->AddComponent<RectTransform>();
    field->textComponent = label->AddComponent<Text>();
    world.Frame(1.0f / 70);
    EXPECT_FALSE(SDL_IsTextInputActive());

    field->Focus();
    world.Frame(1.0f / 70);
    EXPECT_TRUE(SDL_IsTextInputActive());
    PushText("12");
    // One character in two UTF-8 bytes.
    PushText("\xC3\xA9");
    world.Frame(1.0f / 70);
    EXPECT_EQ(field->GetText(), "12\xC3\xA9");
    // Backspace repeats while held; return ends the edit.
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_BACKSPACE, true);
    world.Frame(1.0f / 70);
    // The press removes both bytes of the accented letter and the repeat removes the 2. Deleting
    // by byte would leave "12".
    EXPECT_EQ(field->GetText(), "1");
    PushKey(SDLK_RETURN);
    world.Frame(1.0f / 70);
    EXPECT_FALSE(field->IsFocused());
    // The field lost focus during the last frame; the platform's text input is checked one frame
    // later.
    world.Frame(1.0f / 70);
    EXPECT_FALSE(SDL_IsTextInputActive());
    PushText("9");
    world.Frame(1.0f / 70);
    EXPECT_EQ(field->GetText(), "1");
}
