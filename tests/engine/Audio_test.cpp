/*
 * Tests clip lengths and the playing state of audio sources without any sound device. Small WAV
 * and Ogg files are built in memory, and their length must follow from the headers alone. A source
 * is then played in a world once without an output and once with a recording one: its state must
 * be the same in both runs, and the recorded calls show what reaches the output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Audio.h"
#include "engine/Sprite.h"
#include "support/RunCommand.h"

using namespace Engine;

namespace {

// Builds a silent 16-bit PCM file: a 44-byte header and then frames x channels x 2 bytes of zeros.
// For example, 11025 mono frames at 22050 Hz give 22050 data bytes at 44100 bytes per second,
// which is 0.5 s.
std::vector<uint8_t> Wav(uint32_t rate, uint16_t channels, uint32_t frames) {
    std::vector<uint8_t> b;
    // WAV numbers are stored with the lowest byte first, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
    uint32_t data = frames * channels * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16); u16(1); u16(channels); u32(rate); u32(rate * channels * 2); u16(channels * 2); u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    b.resize(b.size() + data, 0);
    return b;
}

// Writes down each call as text. Voices count up from 0 and are not reused, so the log tells the
// first playback from the second. Volumes appear as whole percentages.
struct FakeOutput : AudioOutput {
    std::vector<std::string> calls;
    Voice next = 0;
    Voice Start(const AudioClip& c, float volume, bool loop) override {
        calls.push_back("start " + c.path + " " + std::to_string(static_cast<int>(volume * 100)) + (loop ? " loop" : ""));
        return next++;
    }
    void Stop(Voice v) override { calls.push_back("stop " + std::to_string(v)); }
    void SetVolume(Voice v, float volume) override { calls.push_back("volume " + std::to_string(v) + " " + std::to_string(static_cast<int>(volume * 100))); }
    void SetPaused(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

}  // namespace

TEST(AudioClip, LengthFromWavAndOggHeadersAndClearErrors) {
    EXPECT_DOUBLE_EQ(AudioSystem::ClipLength(Wav(22050, 1, 11025), "a.wav"), 0.5);
    EXPECT_DOUBLE_EQ(AudioSystem::ClipLength(Wav(44100, 2, 44100 * 3), "b.wav"), 3.0);

    // Two Ogg pages: the identification header (48 kHz), then a last page at granule 72000.
    std::vector<uint8_t> ogg(27, 0);
    std::memcpy(ogg.data(), "OggS", 4);
    ogg[26] = 1;
    ogg.push_back(30);
    // 16 bytes with the sample rate in the last four, lowest byte first: 0xBB80 is 48000. The 14
    // zeros added below fill the page to the 30 bytes its segment table announces.
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x80, 0xBB, 0, 0};
    ogg.insert(ogg.end(), id.begin(), id.end());
    ogg.resize(ogg.size() + 14, 0);
    std::vector<uint8_t> last(27, 0);
    std::memcpy(last.data(), "OggS", 4);
    uint64_t granule = 72000;
    // The granule position takes bytes 6 to 13 of the page header. It counts samples, so the
    // length is 72000 / 48000 = 1.5 s.
    for (int k = 0; k < 8; ++k) last[6 + k] = static_cast<uint8_t>(granule >> (8 * k));
    ogg.insert(ogg.end(), last.begin(), last.end());
    EXPECT_DOUBLE_EQ(AudioSystem::ClipLength(ogg, "c.ogg"), 1.5);

    auto noData = Wav(22050, 1, 10);
    // 36 bytes hold the RIFF header and the whole format chunk, and end just before the data
    // chunk.
    noData.resize(36);
    // The Ogg file cut at 40 bytes keeps 12 bytes of the identification header and so ends right
    // before the sample rate.
    for (auto& [bytes, fault] : std::vector<std::pair<std::vector<uint8_t>, std::string>>{
             {{'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg"}, {noData, "no data chunk"}, {std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40), "too short"}}) {
        try {
            AudioSystem::ClipLength(bytes, "Sounds/Bad.wav");
            ADD_FAILURE() << fault;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Sounds/Bad.wav"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
    }
}

TEST(AudioSource, KeepsItsPlayingStateWithOrWithoutAnOutput) {
    auto dir = TestSupport::FreshTempDir("audio");
    std::filesystem::create_directories(dir / "Sounds");
    {
        auto b = Wav(1000, 1, 500);  // 0.5 s
        std::ofstream(dir / "Sounds" / "Meow.wav", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    for (bool withOutput : {false, true}) {
        SCOPED_TRACE(withOutput);
        WorldOptions o;
        o.contentDir = dir.string();
        o.echoLog = false;
        World world(std::move(o));
        FakeOutput out;
        if (withOutput) AudioSystem::Of(world).SetOutput(&out);
        auto* src = world.CreateObject("Cat")->AddComponent<AudioSource>();
        src->clip = "Sounds/Meow";
        src->volume = 0.5f;
        src->Play();
        EXPECT_TRUE(src->IsPlaying());
        world.RunFrames(30);  // 0.43 s
        EXPECT_TRUE(src->IsPlaying());
        AudioSystem::Of(world).SetPaused(true);
        world.RunFrames(70);
        EXPECT_TRUE(src->IsPlaying());  // paused time does not count
        AudioSystem::Of(world).SetPaused(false);
        // Only the unpaused frames count: 30 + 6 = 36 frames of 1/70 s make 0.51 s, just past the
        // clip's 0.5 s.
        world.RunFrames(6);
        EXPECT_FALSE(src->IsPlaying());

        src->loop = true;
        src->Play();
        world.GetTime().SetTimeScale(0);  // real time, not game time
        world.RunFrames(200);
        EXPECT_TRUE(src->IsPlaying());
        src->SetVolume(0.25f);
        src->Stop();
        EXPECT_FALSE(src->IsPlaying());
        src->clip = "Sounds/Missing";
        EXPECT_THROW(src->Play(), ContentError);
        if (withOutput) {
            // The first playback ends by itself and sends no stop, and the missing clip throws
            // before anything is started.
            std::vector<std::string> want = {"start Sounds/Meow 50", "pause", "resume", "start Sounds/Meow 50 loop", "volume 1 25", "stop 1"};
            EXPECT_EQ(out.calls, want);
        }
    }
    std::filesystem::remove_all(dir);
}
