/*
 * Plays clips on a fixed set of SDL_mixer channels and hands out voices that go stale once their
 * channel is stopped or reused. Open must succeed before sounds start; until then Start returns -1
 * and the other calls do nothing to the mixer. Chunk loads each file once and keeps it until the
 * destructor. Two pause flags are kept apart and joined in ApplyPause.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Sprite.h"

namespace Platform {

namespace {
// Must stay at 256 or below, as a voice keeps its channel in the low 8 bits.
constexpr int kChannels = 32;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Channels stop before their chunks are freed, and chunks go before the mixer that loaded
        // them closes.
        Mix_HaltChannel(-1);
        for (auto& [f, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open(std::string& error, int bufferSamples) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystemUp_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferSamples) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        // Shutting SDL's audio down now would wait ~100 ms on its device-watching
        // thread before the first frame; it goes when this object does.
        return false;
    }
    Mix_AllocateChannels(kChannels);
    generation_.assign(kChannels, 0);
    open_ = true;
    return true;
}

int SdlAudio::Channel(Voice v) const {
    // Undoes the packing in Start: voice 515 is channel 3 with generation 2.
    if (v < 0) return -1;
    int ch = static_cast<int>(v & 0xff);
    uint32_t gen = static_cast<uint32_t>(v >> 8);
    // A voice whose channel has since been reused is gone.
    if (ch >= static_cast<int>(generation_.size()) || generation_[ch] != gen) return -1;
    return ch;
}

Mix_Chunk* SdlAudio::Chunk(const Engine::AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV(clip.file.c_str());
        if (!c) throw Engine::ContentError("Sound '" + clip.file + "': SDL_mixer cannot load it (" + Mix_GetError() + ")");
        it = chunks_.emplace(clip.file, c).first;
    }
    return it->second;
}

SdlAudio::Decoded SdlAudio::Decode(const Engine::AudioClip& clip) {
    Decoded out;
    if (!open_) return out;
    Mix_Chunk* c = Chunk(clip);
    Uint16 format = 0;
    if (!Mix_QuerySpec(&out.rate, &format, &out.channels) || format != AUDIO_S16SYS) return Decoded{};
    const auto* data = reinterpret_cast<const int16_t*>(c->abuf);
    // alen counts bytes, so 8 bytes give 4 samples, or two stereo frames.
    out.samples.assign(data, data + c->alen / sizeof(int16_t));
    return out;
}

Engine::AudioOutput::Voice SdlAudio::Start(const Engine::AudioClip& clip, float volume, bool loop) {
    if (!open_) return -1;
    int ch = Mix_PlayChannel(-1, Chunk(clip), loop ? -1 : 0);
    if (ch < 0) return -1;  // every channel busy: drop the sound
    // A new channel plays at once, so a sound started during a pause has to be paused by itself.
    if (paused_ || suspended_) Mix_Pause(ch);
    // A channel keeps the volume of its previous sound, so it is set on each start; 0.5 becomes 64
    // of 128.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return (static_cast<Voice>(++generation_[ch]) << 8) | ch;
}

void SdlAudio::Stop(Voice v) {
    int ch = Channel(v);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        // Makes the stopped voice stale at once, before the channel is reused.
        ++generation_[ch];
    }
}

void SdlAudio::SetVolume(Voice v, float volume) {
    int ch = Channel(v);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::ApplyPause() {
    if (!open_) return;
    // Sound resumes only when both flags are clear, so restoring the window does not end the
    // game's own pause.
    if (paused_ || suspended_) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void SdlAudio::SetPaused(bool paused) {
    paused_ = paused;
    ApplyPause();
}

void SdlAudio::SetSuspended(bool suspended) {
    suspended_ = suspended;
    ApplyPause();
}

}  // namespace Platform
