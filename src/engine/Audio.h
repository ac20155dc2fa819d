#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace Engine {

// A sound file under content/Sounds (WAV or OGG Vorbis) and its length,
// read from its header so a headless game keeps the same playing state.
struct AudioClip {
    std::string path;  // "Sounds/Meow1"
    std::string file;
    double length = 0;  // seconds
};

// What plays sound: the SDL backend mixes, the headless game has none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    using Voice = int64_t;
    // Starts a clip from its beginning; returns a voice, or -1 when it cannot play.
    virtual Voice Start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
};

// The world's clips, its global pause and the output (null: silent).
class AudioSystem final : public System {
public:
    // Throws ContentError naming the file when it is missing or not a sound.
    const AudioClip* GetClip(World& world, std::string_view path);
    // Reads a clip's length from WAV or OGG Vorbis bytes; throws ContentError naming file.
    static double ClipLength(const std::vector<uint8_t>& bytes, const std::string& file);

    // Everything stops advancing and goes quiet while paused, then resumes.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    float masterVolume = 1;

    void SetOutput(AudioOutput* out) { output_ = out; }
    AudioOutput* Output() const { return output_; }

    static AudioSystem& Of(World& world);

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    AudioOutput* output_ = nullptr;
    bool paused_ = false;
};

// Plays one clip at a time on its object: volume, loop, play from the start, stop.
class AudioSource : public Component {
    WK_COMPONENT(AudioSource)
public:
    std::string clip;  // resource path, "Sounds/Meow1"
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();   // from the start, even when already playing
    void Stop();
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
    bool IsPlaying() const { return playing_; }
    double Time() const { return time_; }
    void SetVolume(float v);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float EffectiveVolume() const;
    void StopVoice();
    bool playing_ = false;
    double time_ = 0, length_ = 0;
    AudioOutput::Voice voice_ = -1;
    struct Shot { AudioOutput::Voice voice; double left; };
    std::vector<Shot> shots_;
};

}  // namespace Engine
