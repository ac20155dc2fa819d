#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "audio/GameAudioManager.h"
#include "engine/Audio.h"
#include "engine/World.h"
#include "platform/sdl/SdlAudio.h"

using Quill::Whiskerdom::Manager::AudioInfo;
using Quill::Whiskerdom::Manager::GameAudioManager;
using Quill::Whiskerdom::Utils::AudioType;

namespace {

// The first channel of a decoded clip, scaled to -1..1.
std::vector<double> FirstChannel(const Platform::SdlAudio::Decoded& d) {
    std::vector<double> out;
    for (size_t i = 0; i + static_cast<size_t>(d.channels) <= d.samples.size(); i += static_cast<size_t>(d.channels))
        out.push_back(d.samples[i] / 32768.0);
    return out;
}

}  // namespace

// Every clip the game names is shipped, decodes through the mixer, is audible
// without clipping, and is of its kind: loops wrap without a jump, one-shots
// start and end in silence so they never click.
TEST(ShippedSounds, EveryClipLoadsSoundsAndIsOfItsKind) {
    Engine::WorldOptions o;
    o.contentDir = WHISKERDOM_SOURCE_CONTENT_DIR;
    o.echoLog = false;
    Engine::World world(std::move(o));
    // Decoding needs an open mixer, not speakers.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::SdlAudio mixer;
    std::string error;
    ASSERT_TRUE(mixer.Open(error)) << error;

    std::vector<std::pair<AudioInfo, bool>> clips;  // info, is music
    for (const AudioInfo& i : GameAudioManager::SoundEffects()) clips.emplace_back(i, false);
    for (const AudioInfo& i : GameAudioManager::MusicTracks()) clips.emplace_back(i, true);
    ASSERT_EQ(clips.size(), 21u);

    std::set<std::vector<int16_t>> distinct;
    for (const auto& [info, music] : clips) {
        SCOPED_TRACE(info.resPath);
        EXPECT_EQ(info.loop, music || info.type == AudioType::ButtonLoop);
        EXPECT_FLOAT_EQ(info.volume, 1.0f);

        const Engine::AudioClip* clip = Engine::AudioSystem::Of(world).GetClip(world, info.resPath);
        if (music) EXPECT_GE(clip->length, 20.0);
        else EXPECT_LT(clip->length, 3.0);

        const Platform::SdlAudio::Decoded decoded = mixer.Decode(*clip);
        ASSERT_GT(decoded.rate, 0);
        EXPECT_NEAR(static_cast<double>(decoded.samples.size()) / decoded.channels / decoded.rate, clip->length, 0.05);
        const std::vector<double> x = FirstChannel(decoded);
        ASSERT_GT(x.size(), 100u);

        double sum = 0, peak = 0;
        for (double v : x) {
            sum += v * v;
            peak = std::max(peak, std::fabs(v));
        }
        const double rmsDb = 10 * std::log10(sum / static_cast<double>(x.size()));
        EXPECT_GT(rmsDb, -35.0) << "too quiet";
        EXPECT_LT(peak, 0.97) << "clips";

        if (info.loop) {
            // A click is a kink sharper than anything around it: compare the
            // second differences across the wrap with those of the 10 ms on
            // either side.
            const size_t n = x.size(), near = std::min(n / 4, static_cast<size_t>(decoded.rate / 100));
            const auto kink = [&](size_t i) { return std::fabs(x[(i + 1) % n] - 2 * x[i % n] + x[(i + n - 1) % n]); };
            double around = 0;
            for (size_t i = 2; i < near; ++i) around = std::max({around, kink(i), kink(n - i)});
            EXPECT_LE(std::max(kink(0), kink(n - 1)), around) << "the loop jumps where it wraps";
        } else {
            EXPECT_LT(std::fabs(x.front()), 0.01) << "starts with a click";
            EXPECT_LT(std::fabs(x.back()), 0.01) << "ends with a click";
        }
        EXPECT_TRUE(distinct.insert(decoded.samples).second) << "same sound as another clip";
    }
}
