/*
 * Finds sound files, works out their length from the bytes and keeps the playing state of each
 * source. GetClip loads a clip once and caches it; Play copies its length, and Update then
 * advances the source's own time against it. The state therefore moves on the same way with an
 * output or without one. A voice is the output's handle for a running sound, and -1 stands for
 * none.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cstring>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace Engine {

WK_REGISTER_COMPONENT(AudioSource)

namespace {

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks after the 12-byte RIFF header, which ClipLength has already checked, and
// divides the data size by the byte rate: 176400 bytes at 88200 bytes per second last 2 seconds.
double WavLength(const std::vector<uint8_t>& b, const std::string& file) {
    auto fail = [&](const std::string& what) { return ContentError("Sound '" + file + "': " + what); };
    uint32_t byteRate = 0, dataSize = 0;
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            // The 16 bytes must be both declared and present, since the reads below go up to body
            // + 11.
            if (size < 16 || pos + 8 + 16 > b.size()) throw fail("the fmt chunk is too short");
            byteRate = U32(body + 8);
            if (U16(body + 2) == 0 || U32(body + 4) == 0 || byteRate == 0) throw fail("the fmt chunk has no channels or rate");
            haveFmt = true;
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            // A declared size beyond the end of the file is cut to what is there: 100 declared
            // with 60 left counts as 60.
            dataSize = static_cast<uint32_t>(std::min<size_t>(size, b.size() - pos - 8));
            haveData = true;
        }
        // Chunk bodies are padded to an even length, so a body of 5 bytes moves pos by 8 + 5 + 1 =
        // 14.
        pos += 8 + size + (size & 1);
    }
    if (!haveFmt) throw fail("no fmt chunk");
    if (!haveData) throw fail("no data chunk");
    return static_cast<double>(dataSize) / byteRate;
}

// Length from the Vorbis identification header's rate and the last page's granule position.
double OggLength(const std::vector<uint8_t>& b, const std::string& file) {
    auto fail = [&](const std::string& what) { return ContentError("Sound '" + file + "': " + what); };
    // This minimum also keeps b[26] and the size - 27 further down in range.
    if (b.size() < 58) throw fail("too short for an Ogg stream");
    // First page: 27-byte header + segment table, then the identification packet.
    size_t segs = b[26];
    size_t packet = 27 + segs;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) throw fail("not an Ogg Vorbis stream");
    // The rate sits 12 bytes into the packet: 1 type byte, 6 of "vorbis", 4 of version and 1
    // channel count.
    uint32_t rate = U32(&b[packet + 12]);
    if (rate == 0) throw fail("the Vorbis header has no sample rate");
    // Searches backwards from the last place where a 27-byte page header still fits, so the first
    // usable hit is the last page. With 58 bytes i runs from 31 down to 0.
    for (size_t i = b.size() - 27 + 1; i-- > 0;) {
        if (std::memcmp(&b[i], "OggS", 4) != 0) continue;
        uint64_t granule = 0;
        // The position is 8 bytes, lowest first, at offset 6, so it is built from the top byte
        // down. A value of 96000 at a rate of 48000 gives 2 seconds.
        for (int k = 7; k >= 0; --k) granule = (granule << 8) | b[i + 6 + k];
        // All bits set means that no packet ends on this page, so an earlier page has to give the
        // position.
        if (granule == ~0ull) continue;
        return static_cast<double>(granule) / rate;
    }
    throw fail("no Ogg page with a position");
}

}  // namespace

double AudioSystem::ClipLength(const std::vector<uint8_t>& b, const std::string& file) {
    // The leading bytes decide, not the extension, so an Ogg stream named .wav still gets its
    // length.
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0) return WavLength(b, file);
    if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return OggLength(b, file);
    throw ContentError("Sound '" + file + "': neither a WAV nor an Ogg file");
}

// The clip is held by pointer in the map and no method here removes one, so the result stays valid
// as long as the system. A failed load throws before anything is cached, and the next call tries
// again.
const AudioClip* AudioSystem::GetClip(World& world, std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    auto file = world.GetResources().Locate(path, {".wav", ".ogg"});
    if (!file) throw ContentError("Sound '" + std::string(path) + "': no file " + world.GetResources().Root() + "/" + std::string(path) + ".wav or .ogg");
    // Narrowed to the extension Locate found, so that the bytes belong to the file named in the
    // clip.
    auto bytes = world.GetResources().LoadBytes(path, {file->ends_with(".wav") ? ".wav" : ".ogg"});
    if (!bytes) throw ContentError("Sound '" + *file + "': cannot be read");
    auto clip = std::make_unique<AudioClip>();
    clip->path = std::string(path);
    clip->file = *file;
    clip->length = ClipLength(*bytes, *file);
    const AudioClip* raw = clip.get();
    clips_.emplace(std::string(path), std::move(clip));
    return raw;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (output_) output_->SetPaused(paused);
}

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* a = world.GetSystem<AudioSystem>()) return *a;
    return world.AddSystem(std::make_unique<AudioSystem>());
}

// ------------------------------------------------------------------ source

float AudioSource::EffectiveVolume() const { return mute ? 0 : std::clamp(volume, 0.0f, 1.0f) * AudioSystem::Of(world()).masterVolume; }

void AudioSource::StopVoice() {
    if (voice_ >= 0)
        if (auto* out = AudioSystem::Of(world()).Output()) out->Stop(voice_);
    voice_ = -1;
}

void AudioSource::Play() {
    StopVoice();
    // Cleared before GetClip, which may throw, so a failed load leaves the source stopped.
    playing_ = false;
    if (clip.empty()) return;
    auto& audio = AudioSystem::Of(world());
    const AudioClip* c = audio.GetClip(world(), clip);
    playing_ = true;
    time_ = 0;
    length_ = c->length;
    if (auto* out = audio.Output()) voice_ = out->Start(*c, EffectiveVolume(), loop);
}

// One-shots overlap each other and the main clip and leave playing_ alone. Their volume is fixed
// at the start, as SetVolume reaches only voice_.
void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    auto& audio = AudioSystem::Of(world());
    const AudioClip* c = audio.GetClip(world(), clipPath);
    AudioOutput::Voice v = -1;
    if (auto* out = audio.Output()) v = out->Start(*c, EffectiveVolume() * volumeScale, false);
    shots_.push_back({v, c->length});
}

void AudioSource::Stop() {
    StopVoice();
    playing_ = false;
    time_ = 0;
}

// Writing the volume field directly affects only later starts; this also changes the voice already
// running.
void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_ >= 0)
        if (auto* out = AudioSystem::Of(world()).Output()) out->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    auto& audio = AudioSystem::Of(world());
    if (audio.Paused()) return;
    // Sound runs on real time: the game's time scale does not slow it.
    double dt = world().GetTime().UnscaledDeltaTime();
    for (auto& s : shots_) s.left -= dt;
    // Finished shots are dropped so that OnDisable stops only voices still counted as running.
    std::erase_if(shots_, [](const Shot& s) { return s.left <= 0; });
    if (!playing_) return;
    time_ += dt;
    if (loop) {
        // Keeps the remainder on wrapping: at a length of 2 seconds, 2.3 becomes 0.3.
        if (length_ > 0) time_ = std::fmod(time_, length_);
    } else if (time_ >= length_) {
        playing_ = false;
        voice_ = -1;  // the mixer has finished it
        time_ = 0;
    }
}

void AudioSource::OnDisable() {
    Stop();
    auto* out = AudioSystem::Of(world()).Output();
    // Stop ends only the main voice, so the one-shots are silenced separately.
    for (auto& s : shots_)
        if (out && s.voice >= 0) out->Stop(s.voice);
    shots_.clear();
}

void AudioSource::OnDestroy() { StopVoice(); }

void AudioSource::VisitFields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
}

}  // namespace Engine
