/*
 * Feeds synthetic input events and chosen audio drivers to the SDL backend and checks what comes
 * out on the engine's side. Input is pushed into SDL's own queue and has no effect until the world
 * runs a frame or the backend waits for events, so every push has to come before the step whose
 * result is checked. A probe component copies the input state during its update, which shows what
 * game code would see. The audio test plays one generated tone in two worlds, first into a
 * recording and then with a driver that cannot open.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "platform/sdl/SdlBackend.h"
#include "support/RunCommand.h"

using namespace Engine;

namespace {

// Records what the game sees during its frames.
class PauseProbe : public Component {
    WK_COMPONENT(PauseProbe)
public:
    // Kept as a list, so a repeated or missing notification shows up even when the last state is
    // right.
    std::vector<bool> calls;
    // Overwritten on each update, so they describe the latest frame and a press does not linger
    // into the next check.
    bool down = false, up = false;
    Vec2 at{};
    void OnApplicationPause(bool p) override { calls.push_back(p); }
    void Update() override {
        const Input& in = world().GetInput();
        down = in.PointerDown();
        up = in.PointerUp();
        at = in.PointerPosition();
    }
};

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

// SDL copies the event into its queue, so the address of a by-value parameter is enough. The
// assertion leaves this helper, not the calling test.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

// The dummy video driver gives a real SDL window without a display.
TEST(SdlInput, MouseTouchPauseAndQuitReachTheWorld) {
    World world(Quiet());
    auto b = Platform::SdlBackend::CreateWindow(world, {});
    auto* backend = b.get();
    // Moving the pointer hands over ownership without moving the object, so the raw pointer taken
    // above stays valid.
    world.SetBackend(std::move(b));
    auto* probe = world.CreateObject("Probe")->AddComponent<PauseProbe>();
    world.Frame(1.0f / 70);
    Vec2 size = backend->OutputSize();
    EXPECT_EQ(world.GetInput().ScreenSize(), size);
    // Mouse events come in window coordinates, 540 by 960 here, while the engine works in output
    // pixels. On a display at twice the scale both factors are 2.
    float sx = size.x / 540, sy = size.y / 960;

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    Push(down);
    world.Frame(1.0f / 70);
    // Window y runs down; the engine's runs up from the bottom.
    EXPECT_TRUE(probe->down);
    // With an output of 540 by 960 the click at (100, 200) lands at (100, 760).
    EXPECT_EQ(probe->at, (Vec2{100 * sx, size.y - 200 * sy}));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    world.Frame(1.0f / 70);
    EXPECT_TRUE(probe->up);
    EXPECT_FALSE(world.GetInput().PointerHeld());

    // A finger is the pointer too; mouse copies made from touches are ignored.
    SDL_Event finger{};
    // SDL gives finger positions as fractions of the window, so no scale factor applies: 0.25 from
    // the top is 0.75 of the height from the bottom.
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event copy = down;
    // SDL marks mouse events it makes from touches with this id. The copy is queued after the
    // finger, so if it counted, the pointer would end up near the top left corner.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.x = 1;
    copy.button.y = 1;
    Push(copy);
    world.Frame(1.0f / 70);
    EXPECT_TRUE(probe->down);
    EXPECT_EQ(probe->at, (Vec2{size.x / 2, size.y * 0.75f}));

    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    world.Frame(1.0f / 70);
    EXPECT_TRUE(world.ApplicationPaused());
    EXPECT_TRUE(backend->Minimised());
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    // No frame runs between the push and the checks, so the restore has to be handled inside this
    // call.
    backend->WaitForEvents(world, 100);  // the play loop sleeps here while minimised
    EXPECT_FALSE(backend->Minimised());
    EXPECT_FALSE(world.ApplicationPaused());
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The request is noticed when events are read, not when they are queued.
    EXPECT_FALSE(backend->QuitRequested());
    world.Frame(1.0f / 70);
    EXPECT_TRUE(backend->QuitRequested());
}

namespace {
// Writes a mono 16-bit PCM file with a 44-byte header. The numbers go out in the host's byte
// order, and RIFF expects little-endian.
void WriteSine(const std::filesystem::path& file, int rate, float seconds) {
    int frames = static_cast<int>(rate * seconds);
    std::vector<int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i) pcm[i] = static_cast<int16_t>(12000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its first 8 bytes: 36 header bytes plus the samples, so
    // 44136 for one second at 22050 Hz.
    out.write("RIFF", 4); u32(36 + frames * 2); out.write("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, 2 bytes per frame,
    // 16 bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(frames * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), frames * 2);
}
}  // namespace

TEST(SdlAudio, MixesToTheDeviceAndRunsSilentWithoutOne) {
    auto dir = TestSupport::FreshTempDir("sdl-audio");
    std::filesystem::create_directories(dir / "Sounds");
    WriteSine(dir / "Sounds" / "Beep.wav", 22050, 1.0f);
    auto recording = dir / "mixed.raw";
    {
        // The disk driver writes the mixed output to a file.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // Both variables have to be in place before the backend is created, as SDL reads them when
        // it opens audio.
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        WorldOptions o = Quiet();
        o.contentDir = dir.string();
        World world(std::move(o));
        world.SetBackend(Platform::SdlBackend::CreateOffscreen(world, 32, 32, true));
        ASSERT_NE(AudioSystem::Of(world).Output(), nullptr) << "no output";
        auto* src = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        src->clip = "Sounds/Beep";
        src->Play();
        for (int i = 0; i < 20; ++i) {
            world.Frame(1.0f / 70);
            // Audio is pulled in real time on a thread of its own, so the frames are spread over
            // at least 300 ms to give it time to record.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    std::ifstream in(recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Samples are put together low byte first. The unsigned casts keep a low byte of 0x80 or
        // more from spreading its sign into the high byte.
        int16_t s = static_cast<int16_t>((static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i]));
        // A quarter of the tone's peak of 12000, so silence does not count but a quieter mix still
        // can.
        if (std::abs(s) > 3000) ++loud;
    }
    EXPECT_GT(loud, 1000u) << bytes.size() << " bytes recorded";

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        WorldOptions o = Quiet();
        o.contentDir = dir.string();
        World world(std::move(o));
        world.SetBackend(Platform::SdlBackend::CreateOffscreen(world, 32, 32, true));
        EXPECT_EQ(AudioSystem::Of(world).Output(), nullptr);
        size_t warnings = 0;
        for (auto& e : world.GetLog().Entries())
            if (e.level == LogLevel::Warning && e.text.find("No sound device") != std::string::npos) ++warnings;
        // Counted before a sound is played, so the one warning comes from setting up.
        EXPECT_EQ(warnings, 1u);
        auto* src = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        src->clip = "Sounds/Beep";
        src->Play();  // silent, but the state is kept
        world.RunFrames(10);
        EXPECT_TRUE(src->IsPlaying());
    }
    // The environment outlives the test, so later tests in the process get a driver that opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::remove_all(dir);
}
