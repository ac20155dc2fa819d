#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

namespace Engine {
class World;
}

namespace Platform {

class SvgCache;
class TextCache;
class SdlAudio;
class Painter;
class Compositor;
class DrawList;
class RetainedFrame;
struct PixelRect;

// How finished frames reach the window: copied into the window's own
// surface (cheapest without a graphics card: no GL driver at all), or
// uploaded to a texture a GPU renderer draws (cheapest with one, and
// synchronised to the display). Auto picks by whether the machine has a GPU.
enum class Presentation { Auto, Software, Gpu };

struct WindowOptions {
    int width = 540;   // logical size; portrait
    int height = 960;
    std::string title = "Whiskerdom";
    bool audio = true;
    int audioBufferSamples = 1024;
    Presentation presentation = Presentation::Auto;
};

// The SDL platform: a window (or an offscreen surface), drawing the world's
// renderers and canvases, pointer input and sound.
//
// Frames are composed in memory by our own compositor, then shown through
// one streaming texture, so the window shows exactly what a screenshot
// saves, whatever renderer the machine has.
class SdlBackend final : public Engine::Backend {
public:
    // Throws std::runtime_error when no window can be made, Engine::ContentError
    // when no font is found.
    static std::unique_ptr<SdlBackend> CreateWindow(Engine::World& world, const WindowOptions& options = {});
    // Draws into a software surface; needs no display. Sound is off unless asked for.
    static std::unique_ptr<SdlBackend> CreateOffscreen(Engine::World& world, int width, int height, bool audio = false);
    ~SdlBackend() override;

    void PollEvents(Engine::World& world) override;
    void Draw(Engine::World& world) override;
    bool QuitRequested() const override { return quit_; }
    bool IsHeadless() const override { return false; }

    // Minimised windows draw nothing; the loop waits for events instead.
    bool Minimised() const { return minimised_; }
    // Without the focus the game plays on but draws only a few frames a second.
    bool Focused() const { return focused_; }
    static constexpr double kUnfocusedDrawSeconds = 0.25;
    // The path chosen for this window (never Auto once made).
    Presentation PresentationPath() const { return presentation_; }
    // Blocks until an event arrives (at most timeoutMs) and handles it.
    void WaitForEvents(Engine::World& world, int timeoutMs);
    void RequestQuit() { quit_ = true; }

    // An offscreen picture needs only the frame that is saved: while held,
    // frames run without drawing. DrawNow draws the current state regardless.
    void HoldDrawing(bool hold) { drawingHeld_ = hold; }
    void DrawNow(Engine::World& world);
    // Whether frames may draw world art never drawn before a frame or two late,
    // rather than take as long as rasterising all of it (on in a window; off
    // offscreen, where each frame's picture must be whole).
    void SetDeferNewArt(bool defer) { deferNewArt_ = defer; }
    // How long, at most, such frames keep the last picture up while the art
    // of a new one (a loading screen come or gone) is made.
    void SetArtWait(std::chrono::milliseconds wait);

    // Size of the drawn image in pixels (the window's drawable size, high-DPI included).
    Engine::Vec2 OutputSize() const;
    // The last drawn frame as a PNG; false with a reason in error.
    bool SavePng(const std::string& file, std::string& error) const;
    // RGBA of a pixel of the last frame, (0, 0) at the top-left.
    uint32_t PixelAt(int x, int y) const;
    // Number of sprite rasters made at the current scale.
    size_t CachedSprites() const;
    // Sprite rasters asked for and still being made in the background.
    size_t QueuedSprites() const;
    // Sprite rasters the last drawn frame was the first to ask for.
    int NewArtLastFrame() const;
    // Sprite rasters the last drawn frame asked for and did not have (made
    // then, or left out for a later frame).
    int ArtMissedLastFrame() const;
    // Whether the last frame showed all it drew: no opaque screen over the
    // scene, and not kept back for art it had just revealed.
    bool LastFrameUncovered() const;
    size_t CachedTexts() const;
    // Art the last frame asked for that is still being decoded (browser only).
    int PendingArt() const;
    // How the last frame was drawn over the one before.
    const RetainedFrame& Frames() const { return *retained_; }
    SDL_Window* NativeWindow() const { return window_; }
    // Frames drawn and shown so far (a held or throttled frame is not one).
    uint64_t FramesShown() const { return framesShown_; }

private:
    SdlBackend() = default;
    void Init(Engine::World& world, bool audio, int audioBufferSamples = 1024);
    void HandleEvent(Engine::World& world, const SDL_Event& e);
    Engine::Vec2 ToScreen(float windowX, float windowY) const;
    void SetMinimised(Engine::World& world, bool minimised);
    // The frame's surface (and the window's texture) at the output size.
    void FitFrame();
    // The frame's surface no longer holds the last picture: the next is drawn and shown whole.
    void ForgetFrame();
    // Shows the frame; `changed` are the parts that differ from the last one shown.
    void Present(const std::vector<PixelRect>& changed, bool whole);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // the window's, only to show frames
    SDL_Texture* texture_ = nullptr;    // the window's copy of the frame
    SDL_Surface* surface_ = nullptr;    // the frame
    // Software presentation: the window's surface; the frame is drawn straight
    // into it when the pixel layouts agree (then surface_ is it, not ours).
    SDL_Surface* windowSurface_ = nullptr;
    bool ownsSurface_ = true;
    Presentation presentation_ = Presentation::Software;
    uint64_t lastDrawTicks_ = 0;
    uint64_t framesShown_ = 0;
    std::unique_ptr<Compositor> compositor_;
    std::unique_ptr<DrawList> drawList_;
    std::unique_ptr<RetainedFrame> retained_;
    bool presentWhole_ = true;  // the window lost its picture: show all of the next frame
    std::vector<SDL_Rect> rects_;
    std::unique_ptr<SvgCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlAudio> silentAudio_;  // a device that failed to open
    std::unique_ptr<Painter> painter_;
    Engine::World* world_ = nullptr;
    bool quit_ = false;
    bool minimised_ = false;
    bool drawingHeld_ = false;
    bool deferNewArt_ = false;
    bool pictureUp_ = false;  // the frame's surface holds the last picture shown
    bool focused_ = true;
    int64_t touchFinger_ = -1;
    bool videoInit_ = false;
};

}  // namespace Platform
