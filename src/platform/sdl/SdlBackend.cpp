/*
 * Connects a game world to an SDL window or an offscreen surface: it feeds input in and brings
 * pictures and sound out. For each picture DrawNow fits the surface to the output, has the painter
 * record the world into a draw list, lets the retained frame composite what changed, and passes
 * those rectangles to Present. A window is shown either through a renderer and a streaming texture
 * or through its own SDL surface, and most size and surface handling splits on whether renderer_
 * is set. ForgetFrame must run whenever the surface is replaced, or old pixels would be taken for
 * current ones.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "platform/sdl/Compositor.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/RetainedFrame.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SvgCache.h"
#include "platform/sdl/TextCache.h"

namespace Platform {

using Engine::Vec2;

namespace {

// Text widths from the font the backend draws with, so layout and pixels agree.
// Sizes are canvas units; measuring at that many pixels gives canvas units back.
class TtfMeasurer final : public Engine::TextMeasurer {
public:
    explicit TtfMeasurer(TextCache& texts) : texts_(texts) {}
    float Width(std::string_view utf8, float size, bool bold) const override {
        // Fonts are measured at whole pixel sizes and the result is scaled back: size 13.4 is
        // measured at 13, and a width of 65 becomes 67.
        int px = Px(size);
        return texts_.Measure(std::string(utf8), px, bold) * size / px;
    }
    float LineHeight(float size) const override { return texts_.LineHeight(Px(size), false) * size / Px(size); }
    float Ascent(float size) const override { return texts_.Ascent(Px(size), false) * size / Px(size); }

private:
    // At least 1, as the callers divide by it; a size of 0.3 would otherwise round to 0.
    static int Px(float size) { return std::max(1, static_cast<int>(std::lround(size))); }
    TextCache& texts_;
};

// Made as the program loads, so the first frame's time counts from there.
const auto kProgramStart = std::chrono::steady_clock::now();

// A GPU shows itself as a render node; without one a GL renderer is Mesa's
// software rasteriser, far slower at showing a frame than a plain copy.
bool HasGpu() {
    // With the error code a missing directory gives an empty loop instead of an exception, and so
    // counts as no GPU.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Layouts the compositor's 0xAARRGGBB pixels can be written into as they are.
bool SameLayout(const SDL_Surface* s) {
    // The two formats differ only in the top byte, which is alpha in one and unused in the other.
    return s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::CreateWindow(Engine::World& world, const WindowOptions& o) {
    // Held by the pointer from the start, so a throw further down runs the destructor on whatever
    // has been made so far.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touch and mouse arrive separately; synthetic copies would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // An explicit choice of presentation wins; the GPU probe decides only for Auto.
    const bool software = o.presentation == Presentation::Software || (o.presentation == Presentation::Auto && !HasGpu());
    // The window's surface, then, is plain memory shown by the window system, not a GL texture.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    b->videoInit_ = true;
    b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(b->window_, 270, 480);
    b->presentation_ = software ? Presentation::Software : Presentation::Gpu;
    if (!software) {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // A renderer that cannot be made is no error: with renderer_ null, FitFrame and Present
        // take the window-surface path.
        if (!b->renderer_) b->presentation_ = Presentation::Software;
    }
    // Creating the window may queue show and hide events; its state now is what counts.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    b->minimised_ = (SDL_GetWindowFlags(b->window_) & SDL_WINDOW_MINIMIZED) != 0;
    // Runs before Init, so retained_ does not exist yet; ForgetFrame checks for that.
    b->FitFrame();
    // Set for windows only, and applied by Draw, not by DrawNow.
    b->deferNewArt_ = true;
    b->Init(world, o.audio, o.audioBufferSamples);
    return b;
}

std::unique_ptr<SdlBackend> SdlBackend::CreateOffscreen(Engine::World& world, int width, int height, bool audio) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    // With neither window_ nor renderer_, this surface is the output itself: its size is the
    // screen size, and FitFrame and Present return at once.
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    b->Init(world, audio);
    return b;
}

// The order matters: the painter refers to the draw list and both caches, and the measurer to the
// text cache, so those are made first.
void SdlBackend::Init(Engine::World& world, bool audio, int audioBufferSamples) {
    world_ = &world;
    compositor_ = std::make_unique<Compositor>();
    drawList_ = std::make_unique<DrawList>();
    retained_ = std::make_unique<RetainedFrame>();
    sprites_ = std::make_unique<SvgCache>();
    texts_ = std::make_unique<TextCache>(FontFiles::Find());
    painter_ = std::make_unique<Painter>(*drawList_, *sprites_, *texts_);
    Engine::TextMetrics::Of(world).SetMeasurer(std::make_unique<TtfMeasurer>(*texts_));
    // The world learns its screen size here, before the first PollEvents.
    world.GetInput().SetScreenSize(OutputSize());
    if (audio) {
        audio_ = std::make_unique<SdlAudio>();
        std::string err;
        if (audio_->Open(err, audioBufferSamples)) {
            Engine::AudioSystem::Of(world).SetOutput(audio_.get());
            // The game may already be paused when the output is attached, so the present state is
            // carried over.
            audio_->SetPaused(Engine::AudioSystem::Of(world).Paused());
        } else {
            world.GetLog().Warning("No sound device (" + err + "); the game runs silent");
            silentAudio_ = std::move(audio_);  // let go of at the end, not in the way of the first frame
        }
    }
}

// Takes the audio output and the measurer out of the world before destroying them, so the world
// must still exist here. Objects then go before the things they refer to: the painter before its
// caches, the texture before the renderer, the renderer before the window.
SdlBackend::~SdlBackend() {
    if (world_ && audio_) {
        auto* sys = world_->GetSystem<Engine::AudioSystem>();
        // Another output may have been set since Init; only our own is taken out.
        if (sys && sys->Output() == audio_.get()) sys->SetOutput(nullptr);
    }
    // The measurer reads our fonts; a world that outlives us falls back to its estimate.
    if (world_)
        if (auto* metrics = world_->GetSystem<Engine::TextMetrics>()) metrics->SetMeasurer(nullptr);
    audio_.reset();
    silentAudio_.reset();
    painter_.reset();
    retained_.reset();
    drawList_.reset();
    texts_.reset();
    sprites_.reset();
    compositor_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // A surface obtained from the window belongs to the window and goes with it, so only one we
    // made is freed.
    if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Only a full quit closes the desktop-bus connections the video system opened.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The size in pixels, not window units, which differ on high-density displays. It comes from the
// window, the offscreen surface or the renderer, whichever stands for the output.
Vec2 SdlBackend::OutputSize() const {
    if (!renderer_ && window_) {
        // What the window's surface holds: its size in pixels.
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    if (!renderer_) return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Makes surface_ match the output before each picture. Without a renderer it is the window's own
// surface when the layout fits, or else a private one that Present converts. With a renderer it is
// a private surface paired with a texture of the same size. An unchanged output keeps its surface,
// and with it the last picture.
void SdlBackend::FitFrame() {
    if (!window_) return;  // offscreen: the surface is the output
    if (!renderer_) {
        // A resize replaces the window's surface; asking again gives the current one.
        SDL_Surface* ws = SDL_GetWindowSurface(window_);
        if (!ws) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        if (ws != windowSurface_) {
            // A new surface holds no picture yet.
            ForgetFrame();
        }
        windowSurface_ = ws;
        // Drawing goes straight into the window's memory here, which saves Present a copy.
        if (SameLayout(ws)) {
            if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
            surface_ = ws;
            ownsSurface_ = false;
            return;
        }
        // The private surface still fits, so its pixels stay valid even if the window's surface is
        // new.
        if (surface_ && ownsSurface_ && surface_->w == ws->w && surface_->h == ws->h) return;
        if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
        ForgetFrame();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, ws->w, ws->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw std::runtime_error(std::string("cannot make the frame's surface: ") + SDL_GetError());
        // Blits out of this surface must copy pixels as they are; SDL would otherwise blend them
        // by their alpha.
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        ownsSurface_ = true;
        return;
    }
    Vec2 out = OutputSize();
    // A window can report a size of zero, for which no surface or texture can be made.
    int w = std::max(1, static_cast<int>(out.x)), h = std::max(1, static_cast<int>(out.y));
    if (surface_ && surface_->w == w && surface_->h == h && texture_) return;
    ForgetFrame();
    if (texture_) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make the frame's surface: ") + SDL_GetError());
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) throw std::runtime_error(std::string("cannot make the window's texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

// Call when the pixels on the surface can no longer be relied on: the next frame is composited in
// full and sent in full, and the painter is told that no picture is up.
void SdlBackend::ForgetFrame() {
    if (retained_) retained_->Forget();
    presentWhole_ = true;
    pictureUp_ = false;
}

// Turns window coordinates, with y down from the top, into output pixels with y up from the
// bottom. In a 400 by 800 window with 800 by 1600 pixels, (100, 200) becomes (200, 1200).
Vec2 SdlBackend::ToScreen(float x, float y) const {
    Vec2 out = OutputSize();
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    else {
        ww = static_cast<int>(out.x);
        wh = static_cast<int>(out.y);
    }
    // The lower bound of 1 keeps a window of zero size from dividing by zero.
    float sx = out.x / std::max(1, ww), sy = out.y / std::max(1, wh);
    return {x * sx, out.y - y * sy};
}

void SdlBackend::SetMinimised(Engine::World& world, bool minimised) {
    minimised_ = minimised;
    // Sound is suspended for a minimised window only; losing focus alone does not get here.
    if (audio_) audio_->SetSuspended(minimised);
    world.SetApplicationPaused(minimised_ || !focused_);
}

void SdlBackend::HandleEvent(Engine::World& world, const SDL_Event& e) {
    Engine::Input& in = world.GetInput();
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: SetMinimised(world, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Show and maximise events also reach a window that was never minimised; those
                    // change nothing.
                    if (minimised_) SetMinimised(world, false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The window's surface goes with its old size.
                    if (!ownsSurface_) surface_ = nullptr;
                    // Cleared so that FitFrame treats whatever surface it gets next as new, even
                    // one at the same address.
                    windowSurface_ = nullptr;
                    ForgetFrame();
                    break;
                // The surface still holds the right picture and only the window lost it, so it is
                // sent again without being redrawn.
                case SDL_WINDOWEVENT_EXPOSED: presentWhole_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    world.SetApplicationPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    // Gaining focus does not unpause a window that is still minimised.
                    world.SetApplicationPaused(minimised_);
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) in.PressPointer(ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) in.ReleasePointer(ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) in.MovePointer(ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: in.AddScroll(e.wheel.preciseY); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is the pointer; others are ignored until it lifts.
            if (e.type == SDL_FINGERDOWN && touchFinger_ < 0) touchFinger_ = e.tfinger.fingerId;
            // If finger 5 is down and finger 7 joins, 7 is dropped here. After 5 lifts, 7 stays
            // ignored until it is put down anew.
            if (e.tfinger.fingerId != touchFinger_) break;
            Vec2 out = OutputSize();
            // Finger positions run from 0 to 1 across the window, so they scale by the output
            // directly: (0.25, 0.25) on 800 by 1600 is (200, 1200).
            Vec2 p{e.tfinger.x * out.x, out.y - e.tfinger.y * out.y};
            if (e.type == SDL_FINGERDOWN) in.PressPointer(p);
            else if (e.type == SDL_FINGERMOTION) in.MovePointer(p);
            else {
                in.ReleasePointer(p);
                touchFinger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
            // Held backspace keeps deleting, as in any text box.
            if (e.key.keysym.sym == SDLK_BACKSPACE) in.PressKey(Engine::Input::kBackspace);
            // Stands after the backspace test, so that key alone repeats while the rest act once
            // per press.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) in.PressKey(Engine::Input::kEscape);
            else if (e.key.keysym.sym == SDLK_AC_BACK) in.PressKey(Engine::Input::kBack);
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) in.PressKey(Engine::Input::kReturn);
            break;
        case SDL_TEXTINPUT: in.AddText(e.text.text); break;
        default: break;
    }
}

void SdlBackend::PollEvents(Engine::World& world) {
    // Set before events are handled, so that the input's screen size and the pointer positions
    // from ToScreen come from the same output.
    world.GetInput().SetScreenSize(OutputSize());
    if (!window_) return;
    // Typing flows only while a text field has the focus.
    if (const bool wanted = world.GetInput().TextInputWanted(); wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        // Reached only when the wish and SDL's state differ, so text input is not restarted on
        // each poll.
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(world, e);
}

void SdlBackend::WaitForEvents(Engine::World& world, int timeoutMs) {
    SDL_Event e;
    // Sleeps until one event arrives or the time is up, then takes everything else queued without
    // waiting again.
    if (SDL_WaitEventTimeout(&e, timeoutMs)) {
        HandleEvent(world, e);
        while (SDL_PollEvent(&e)) HandleEvent(world, e);
    }
}

void SdlBackend::Draw(Engine::World& world) {
    if (drawingHeld_) return;
    if (window_ && !focused_) {
        // Nobody is looking closely: a few pictures a second, the game itself at full pace.
        const uint64_t now = SDL_GetTicks64();
        // Zero means nothing has been drawn yet, so the first picture comes out even in a window
        // without focus.
        if (lastDrawTicks_ != 0 && now - lastDrawTicks_ < static_cast<uint64_t>(kUnfocusedDrawSeconds * 1000)) return;
    }
    painter_->SetDeferWorldArt(deferNewArt_);
    DrawNow(world);
    // Switched off again, so that a direct call to DrawNow does not inherit the deferral.
    painter_->SetDeferWorldArt(false);
}

void SdlBackend::DrawNow(Engine::World& world) {
    if (minimised_) return;
    FitFrame();
    const bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    // The compositor counts pitch in pixels, SDL in bytes; a pixel has 4.
    compositor_->SetTarget(static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4);
    painter_->BeginFrame(world, {static_cast<float>(surface_->w), static_cast<float>(surface_->h)});
    const bool drawn = painter_->DrawWorld(world, pictureUp_);
    if (drawn) {
        // Swaps the contents of the two draw lists, not the objects, so the painter's reference to
        // drawList_ stays good. The rectangles belong to retained_ and hold until its next Draw.
        const std::vector<PixelRect>& changed = retained_->Draw(*compositor_, *drawList_);
        // Must come before Present, as SDL does not blit from a locked surface.
        if (locked) SDL_UnlockSurface(surface_);
        Present(changed, retained_->DrewWhole());
        ++framesShown_;
    } else if (locked) {
        SDL_UnlockSurface(surface_);  // the last picture stays up
    }
    pictureUp_ = true;
    // Logs once, since the tick count is set right below.
    if (lastDrawTicks_ == 0 && window_ && world_) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
        world_->GetLog().Info("Window: first frame shown " + std::to_string(ms.count()) + " ms after start (" +
                              (renderer_ ? "GPU" : "software") + " presentation)");
    }
    lastDrawTicks_ = SDL_GetTicks64();
    // Both caches are told that the frame is over even when the painter held the picture back.
    texts_->EndFrame();
    sprites_->EndFrame();
}

void SdlBackend::Present(const std::vector<PixelRect>& changed, bool whole) {
    if (!window_) return;
    // A pending full send is used up here, so one expose or resize costs one full copy.
    whole = whole || presentWhole_;
    presentWhole_ = false;
    // Only what changed travels to the window.
    rects_.clear();
    // From edges to sizes: {16, 32, 64, 48} becomes x 16, y 32, width 48, height 16.
    for (const PixelRect& r : changed) rects_.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    if (renderer_) {
        if (whole) {
            SDL_UpdateTexture(texture_, nullptr, surface_->pixels, surface_->pitch);
        } else {
            // The source pointer has to start at the rectangle's first pixel: with a pitch of 3200
            // bytes, x 16 and y 2 lie 6464 bytes in.
            for (const SDL_Rect& r : rects_)
                SDL_UpdateTexture(texture_, &r, static_cast<const uint8_t*>(surface_->pixels) + r.y * surface_->pitch + r.x * 4, surface_->pitch);
        }
        // The back buffer holds nothing after a flip: the whole texture is drawn each time.
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    // The window's layout differs from the compositor's, so the blit converts the pixels on the
    // way.
    if (surface_ != windowSurface_) {
        if (whole) SDL_BlitSurface(surface_, nullptr, windowSurface_, nullptr);
        else
            for (SDL_Rect r : rects_) {
                // SDL writes the clipped area back into the destination rectangle, so it gets a
                // copy.
                SDL_Rect to = r;
                SDL_BlitSurface(surface_, &r, windowSurface_, &to);
            }
    }
    // When nothing changed and no full send is due, the window is left as it is.
    if (whole) SDL_UpdateWindowSurface(window_);
    else if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

// Writes the surface as the last draw left it, without drawing anything itself.
bool SdlBackend::SavePng(const std::string& file, std::string& error) const {
    if (!surface_) {
        error = "nothing drawn yet";
        return false;
    }
    bool ok = IMG_SavePNG(surface_, file.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    return ok;
}

uint32_t SdlBackend::PixelAt(int x, int y) const {
    // Zero stands for both no surface and a point outside it, so a caller cannot tell these from a
    // pixel whose value is zero.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Here y counts from the top row, unlike the pointer positions from ToScreen.
    uint32_t argb = static_cast<const uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    // For example 0x80112233 becomes 0x11223380.
    return (argb << 8) | (argb >> 24);  // ARGB to RGBA
}

// This and the calls below go straight to the painter and caches that Init made; the backend keeps
// no copy of their numbers.
void SdlBackend::SetArtWait(std::chrono::milliseconds wait) { painter_->SetHoldLimit(wait); }
size_t SdlBackend::CachedSprites() const { return sprites_->Count(); }
size_t SdlBackend::QueuedSprites() const { return sprites_->Queued(); }
int SdlBackend::ArtMissedLastFrame() const { return sprites_->MissedLastFrame(); }
int SdlBackend::NewArtLastFrame() const { return sprites_->NewLastFrame(); }
bool SdlBackend::LastFrameUncovered() const { return painter_->Uncovered(); }
size_t SdlBackend::CachedTexts() const { return texts_->Count(); }
int SdlBackend::PendingArt() const { return sprites_->Pending(); }

}  // namespace Platform
