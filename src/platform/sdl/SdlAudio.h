#pragma once
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace Platform {

// Mixes the game's sounds through SDL_mixer. Open() fails softly: without a
// sound device the game runs silent after one warning.
class SdlAudio final : public Engine::AudioOutput {
public:
    ~SdlAudio() override;
    // bufferSamples: the device's buffer; browsers need a larger one than desktops.
    bool Open(std::string& error, int bufferSamples = 1024);
    bool IsOpen() const { return open_; }

    Voice Start(const Engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPaused(bool paused) override;
    // Pauses the device itself (window minimised), independent of the game's pause.
    void SetSuspended(bool suspended);

    // A clip as the mixer holds it: interleaved 16-bit samples at the
    // device's rate and channel count. For checking the shipped sounds.
    struct Decoded {
        int rate = 0;
        int channels = 0;
        std::vector<int16_t> samples;
    };
    Decoded Decode(const Engine::AudioClip& clip);

private:
    Mix_Chunk* Chunk(const Engine::AudioClip& clip);
    int Channel(Voice v) const;
    void ApplyPause();
    bool open_ = false, paused_ = false, suspended_ = false;
    bool subsystemUp_ = false;  // SDL's audio, kept up after a failed open until we go
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint32_t> generation_;
};

}  // namespace Platform
