/*
 * Drives the audio manager inside a small engine world whose speakers are replaced by a recorder,
 * so the tests can check which clips started and when in game time. Short silent WAV files in a
 * temporary content folder stand in for the clips, with some left out or broken to exercise
 * failures. The fixture builds a fresh world for a test, then Audio() sets the saved switches
 * before it asks for the manager, which reads them when it is made. Time moves only when a test
 * runs frames, at 70 a second, so fades and delays can be measured closely.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIKit.h"
#include "ui/UIButton.h"
#include "support/CoreFixture.h"

using namespace Quill::Whiskerdom;
using Manager::GameAudioManager;
using Utils::AudioType;

namespace {

namespace fs = std::filesystem;

// Records what reaches the speakers.
struct RecordingOutput : Engine::AudioOutput {
    std::vector<std::string> starts;  // clip paths, in order
    // Holds the last pause state the audio system sent; false matches a system that has sent none.
    bool paused = false;
    Voice next = 0;
    // Hands out a new voice number for each start, so two sounding clips are not confused. Volume
    // and loop flag are dropped here because the tests read them from the AudioSource.
    Voice Start(const Engine::AudioClip& clip, float, bool) override {
        starts.push_back(clip.path);
        return next++;
    }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetPaused(bool p) override { paused = p; }
    int Count(const std::string& path) const { return static_cast<int>(std::count(starts.begin(), starts.end(), path)); }
};

// Writes a 16-bit mono PCM file of zero samples. The low rate of 1000 frames a second keeps files
// small: 0.5 seconds gives 500 frames, 1000 data bytes and a RIFF size of 1036.
void WriteSilentWav(const fs::path& file, double seconds) {
    const uint32_t rate = 1000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::ofstream f(file, std::ios::binary);
    // WAV numbers are little-endian, so the bytes go out lowest first whatever the order of the
    // host.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { f.put(static_cast<char>(v)).put(static_cast<char>(v >> 8)); };
    // The RIFF size counts what follows it: 36 bytes of remaining header plus the samples.
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVEfmt ", 8);
    // Format chunk in its fixed order: chunk size, PCM, one channel, frame rate, bytes per second,
    // bytes per frame, bits per sample. The rate times 2 and the 2 must agree with 16-bit mono.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) u16(0);
}

// A content folder with the two managers and some of the clips: Tap1 and
// the other effects not listed here are missing on purpose, two are broken.
class AudioContent {
public:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    AudioContent() : root_(fs::temp_directory_path() / ("wk-audio-" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "Managers");
        fs::create_directories(root_ / "Sounds");
        for (const char* m : {"GameManager", "GameAudioManager"})
            std::ofstream(root_ / "Managers" / (std::string(m) + ".json"))
                << R"({ "name": ")" << m << R"(", "components": [ { "type": ")" << m << R"(" } ] })";
        for (const char* s : {"_Tip1", "_Popup", "_Button_Open", "Button_Loop", "Meow1", "Meow2", "_Meow_3"})
            WriteSilentWav(root_ / "Sounds" / (std::string(s) + ".wav"), 0.5);
        // Thirty seconds is longer than the fades under test, so a track does not reach its end
        // while they are measured.
        for (const char* s : {"Background1", "Background2"}) WriteSilentWav(root_ / "Sounds" / (std::string(s) + ".wav"), 30);
        // These files exist but hold plain text, so they are found and then fail to decode, unlike
        // the missing ones.
        for (const char* s : {"_Take_Order.wav", "Background3.ogg"}) std::ofstream(root_ / "Sounds" / s) << "not a sound";
    }
    ~AudioContent() { fs::remove_all(root_); }
    std::string Dir() const { return root_.string(); }

private:
    fs::path root_;
};

class GameAudioManagerTest : public ::testing::Test {
protected:
    // The folder is built once for the suite and shared, since the tests read from it and do not
    // change it.
    static void SetUpTestSuite() { content_ = new AudioContent(); }
    static void TearDownTestSuite() { delete content_; }

    // The world must be current before a manager is asked for, because Instance() takes no world.
    // The recorder is attached before that too, so the first start or pause is not missed. One
    // test also calls this by hand to begin again with a new world.
    void SetUp() override {
        out_ = RecordingOutput{};
        world_ = TestSupport::MakeCoreWorld(1767225600, content_->Dir());
        world_->MakeCurrent();
        Engine::AudioSystem::Of(*world_).SetOutput(&out_);
    }

    // The manager as the game makes it: after the save, with its switches.
    GameAudioManager& Audio(bool soundOn = true, bool musicOn = true) {
        // GameManager comes first because the switches live in its data. They have to be set
        // before GameAudioManager::Instance() makes the audio manager, or it would start with the
        // wrong ones.
        Manager::GameManager* gm = Manager::GameManager::Instance();
        EXPECT_NE(gm, nullptr);
        gm->GameData().SoundOn = soundOn;
        gm->GameData().MusicOn = musicOn;
        GameAudioManager* audio = GameAudioManager::Instance();
        EXPECT_NE(audio, nullptr);
        return *audio;
    }

    double Now() const { return world_->GetTime().TimeSinceStart(); }
    // Adding 0.5 rounds to the nearest frame, so 1.9 seconds gives 133 frames even if the product
    // lands just under 133.
    void RunSeconds(double s) { world_->RunFrames(static_cast<int>(s * 70.0 + 0.5)); }
    // Gives -1 while there is no music player, a value outside the 0 to 1 range of the fades.
    float MusicVolume(GameAudioManager& a) const { return a.MusicPlayer() ? a.MusicPlayer()->volume : -1; }

    // Runs until the music fade ends; returns the seconds it took.
    double FinishFade(GameAudioManager& a) {
        // The limit of 700 frames is ten game seconds, well over a whole fade of about four, so a
        // stuck fade fails the test instead of hanging it.
        const double start = Now();
        EXPECT_TRUE(world_->RunUntil(70 * 10, [&] { return !a.Fading(); }));
        return Now() - start;
    }

    static AudioContent* content_;
    RecordingOutput out_;
    // Declared after out_ so that it is destroyed first, while the recorder its audio system
    // points to still exists.
    std::unique_ptr<Engine::World> world_;
};

AudioContent* GameAudioManagerTest::content_ = nullptr;

// An effect asked for while sound is off still gets its player, named and placed under the
// switched-off root, but the request is lost rather than kept for later.
TEST_F(GameAudioManagerTest, SoundOffCreatesThePlayerButPlaysNothingNorReplaysWhenSwitchedOn) {
    GameAudioManager& audio = Audio(/*soundOn=*/false);
    EXPECT_FALSE(audio.AudioRoot()->ActiveSelf());

    audio.PlaySound(AudioType::Tip);
    Engine::AudioSource* tip = audio.EffectPlayer(AudioType::Tip);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject().Name(), "Tip");
    EXPECT_EQ(tip->gameObject().Parent(), audio.AudioRoot());
    EXPECT_EQ(tip->clip, "Sounds/_Tip1");
    EXPECT_FALSE(tip->loop);
    EXPECT_FALSE(tip->IsPlaying());

    audio.EnableAudio(true);
    // Running frames gives a late replay the chance to show up before the check.
    world_->RunFrames(2);
    EXPECT_FALSE(tip->IsPlaying());
    EXPECT_TRUE(out_.starts.empty());

    audio.PlaySound(AudioType::Tip);
    audio.PlaySound(AudioType::Tip);  // still sounding: restarts on the same player
    EXPECT_EQ(audio.EffectPlayer(AudioType::Tip), tip);
    EXPECT_TRUE(tip->IsPlaying());
    // Both starts come from the two calls after the switch; the earlier silent call added none.
    EXPECT_EQ(out_.Count("Sounds/_Tip1"), 2);
}

TEST_F(GameAudioManagerTest, GlobalPauseOnlyWhenBothSwitchesAreOff) {
    struct Case { bool sound, music, paused; };
    for (Case c : {Case{true, true, false}, Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << " music " << c.music);
        // The saved switches apply when the manager is made...
        SetUp();
        GameAudioManager& audio = Audio(c.sound, c.music);
        EXPECT_EQ(audio.AudioRoot()->ActiveSelf(), c.sound);
        EXPECT_EQ(audio.MusicRoot()->ActiveSelf(), c.music);
        EXPECT_EQ(Engine::AudioSystem::Of(*world_).Paused(), c.paused);
        EXPECT_EQ(out_.paused, c.paused);
        // ...and the same result comes from the switches flipped at run time.
        audio.EnableAudio(!c.sound);
        // Flipping both and then restoring them passes through other states. From both on, the
        // middle state is both off, so the pause has to be set and then lifted; from both off, it
        // has to be lifted and then set again.
        audio.EnableMusic(!c.music);
        audio.EnableAudio(c.sound);
        audio.EnableMusic(c.music);
        EXPECT_EQ(Engine::AudioSystem::Of(*world_).Paused(), c.paused);
    }
}

TEST_F(GameAudioManagerTest, FirstTrackStartsAfterTheFadeOverSilenceThenSwitchingFadesOutAndIn) {
    GameAudioManager& audio = Audio();
    audio.PlaySound(AudioType::Background1);
    Engine::AudioSource* music = audio.MusicPlayer();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject().Parent(), audio.MusicRoot());
    EXPECT_EQ(music->gameObject().Name(), "Background1");
    EXPECT_EQ(audio.CurMusic(), AudioType::Background1);
    EXPECT_EQ(audio.LastMusic(), AudioType::MaxValue);

    // A new player has full volume and no clip: two silent seconds of fade-out first.
    ASSERT_TRUE(world_->RunUntil(70 * 5, [&] { return music->IsPlaying(); }));
    // The volume moves by 0.05 every 0.1 seconds, so going from 1 to 0 takes 20 ticks, or 2
    // seconds. Now() can be used directly because the request came before the first frame.
    EXPECT_NEAR(Now(), 2.0, 0.1);
    // The run above stopped when the clip started, so this measures the fade-in alone.
    EXPECT_NEAR(FinishFade(audio), 2.0, 0.15);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_EQ(out_.Count("Sounds/Background1"), 1);

    const double asked = Now();
    audio.PlaySound(AudioType::Background2);
    EXPECT_EQ(audio.LastMusic(), AudioType::Background1);
    EXPECT_EQ(audio.CurMusic(), AudioType::Background2);
    // The name and the current track change at the request, while the clip changes only once the
    // volume has reached the bottom.
    EXPECT_EQ(music->gameObject().Name(), "Background2");

    RunSeconds(1.0);
    // Ten ticks of 0.05 take the volume from 1 to 0.5. The tolerance leaves room for one tick more
    // or less.
    EXPECT_NEAR(MusicVolume(audio), 0.5f, 0.08f);
    EXPECT_EQ(music->clip, "Sounds/Background1");  // the old track fades on
    ASSERT_TRUE(world_->RunUntil(70 * 5, [&] { return music->clip == "Sounds/Background2"; }));
    EXPECT_NEAR(Now() - asked, 2.0, 0.1);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    // The clip has just been swapped at the bottom, so one second from here is halfway up.
    RunSeconds(1.0);
    EXPECT_NEAR(MusicVolume(audio), 0.5f, 0.08f);
    FinishFade(audio);
    EXPECT_NEAR(Now() - asked, 4.0, 0.15);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_EQ(out_.Count("Sounds/Background2"), 1);
}

// Asking for the track that is already playing is not ignored: it becomes both the last and the
// current one and goes through the whole fade.
TEST_F(GameAudioManagerTest, RequestingThePlayingTrackFadesItOutAndInAgain) {
    GameAudioManager& audio = Audio();
    audio.PlaySound(AudioType::Background1);
    FinishFade(audio);

    audio.PlaySound(AudioType::Background1);
    EXPECT_EQ(audio.LastMusic(), AudioType::Background1);
    EXPECT_EQ(audio.CurMusic(), AudioType::Background1);
    // After 19 of the 20 ticks the volume is about 0.05, so the old playback is nearly silent but
    // has not yet been restarted.
    RunSeconds(1.9);
    EXPECT_LT(MusicVolume(audio), 0.1f);
    EXPECT_EQ(out_.Count("Sounds/Background1"), 1);
    FinishFade(audio);
    EXPECT_EQ(out_.Count("Sounds/Background1"), 2);  // started again from the top
    EXPECT_FLOAT_EQ(MusicVolume(audio), 1.0f);
}

TEST_F(GameAudioManagerTest, ANewRequestDuringAFadeTakesItOver) {
    GameAudioManager& audio = Audio();
    audio.PlaySound(AudioType::Background1);
    FinishFade(audio);
    audio.PlaySound(AudioType::Background2);
    // Five ticks bring the volume to about 0.75. The new request then needs 0.75 / 0.05 * 0.1 =
    // 1.5 seconds to fade out and 2 to fade in, 3.5 in all.
    RunSeconds(0.5);
    const float left = MusicVolume(audio);
    audio.PlaySound(AudioType::Background1);
    EXPECT_EQ(audio.LastMusic(), AudioType::Background2);
    // Out from where the volume stood, then twenty ticks in.
    EXPECT_NEAR(FinishFade(audio), left / 0.05 * 0.1 + 2.0, 0.2);
    // The second track was replaced before the volume reached the bottom, so its clip was never
    // started.
    EXPECT_EQ(out_.Count("Sounds/Background2"), 0);
    EXPECT_EQ(audio.MusicPlayer()->clip, "Sounds/Background1");

    // Nothing of the interrupted fade keeps ticking: the next one runs at the normal pace.
    audio.PlaySound(AudioType::Background2);
    RunSeconds(1.0);
    // If two fades were ticking together, 20 steps would have passed in this second and the volume
    // would be near 0, not 0.5.
    EXPECT_NEAR(MusicVolume(audio), 0.5f, 0.08f);
}

TEST_F(GameAudioManagerTest, MusicSwitchedOffFadesSilentlyAndStartsTheTrackWhenSwitchedOn) {
    GameAudioManager& audio = Audio(true, /*musicOn=*/false);
    audio.PlaySound(AudioType::Background2);
    // The fade runs and swaps the clip even though the music root is inactive.
    FinishFade(audio);
    EXPECT_EQ(audio.MusicPlayer()->clip, "Sounds/Background2");
    EXPECT_FALSE(audio.MusicPlayer()->IsPlaying());
    EXPECT_TRUE(out_.starts.empty());

    audio.EnableMusic(true);
    // No frame has run since the switch, so the track has to start within EnableMusic itself. This
    // differs from effects, which are not replayed when sound comes back.
    EXPECT_TRUE(audio.MusicPlayer()->IsPlaying());
    EXPECT_EQ(out_.Count("Sounds/Background2"), 1);
}

TEST_F(GameAudioManagerTest, MissingClipsAndNoTrackChangeNothing) {
    GameAudioManager& audio = Audio();
    // Tap1 has no file in this content; MaxValue is a stage without a track.
    for (AudioType t : {AudioType::Tap1, AudioType::MaxValue, static_cast<AudioType>(42)}) {
        audio.PlaySound(t);
        EXPECT_EQ(audio.EffectPlayer(t), nullptr);
    }
    // Gives a delayed start or a fade time to appear before the counts are checked.
    world_->RunFrames(10);
    EXPECT_EQ(audio.AudioRoot()->ChildCount(), 0u);
    EXPECT_EQ(audio.MusicRoot()->ChildCount(), 0u);
    EXPECT_EQ(audio.MusicPlayer(), nullptr);
    EXPECT_FALSE(audio.Fading());
    EXPECT_EQ(audio.CurMusic(), AudioType::MaxValue);
    EXPECT_TRUE(out_.starts.empty());
}

TEST_F(GameAudioManagerTest, ABrokenClipIsReportedOnceAndStaysSilent) {
    GameAudioManager& audio = Audio();
    // The second pass would log the same errors again if the manager did not remember a broken
    // clip.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NO_THROW(audio.PlaySound(AudioType::TakeOrder));
        EXPECT_NO_THROW(audio.PlaySound(AudioType::Background3));
        // Waiting here lets each music request run its course; otherwise the second would just
        // take over the first one's fade.
        FinishFade(audio);
    }
    std::vector<std::string> errors;
    // Other parts of the world may write to the same log, so only entries with the sound prefix
    // are counted.
    for (const auto& e : world_->GetLog().Entries())
        if (e.text.rfind("Sound: ", 0) == 0) errors.push_back(e.text);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("_Take_Order.wav"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Background3.ogg"), std::string::npos) << errors[1];
    EXPECT_FALSE(audio.EffectPlayer(AudioType::TakeOrder)->IsPlaying());
    EXPECT_FALSE(audio.MusicPlayer()->IsPlaying());
    EXPECT_TRUE(out_.starts.empty());

    audio.PlaySound(AudioType::Background1);  // the next track plays as usual
    FinishFade(audio);
    EXPECT_EQ(out_.Count("Sounds/Background1"), 1);
}

TEST_F(GameAudioManagerTest, ButtonAndPopupSounds) {
    GameAudioManager& audio = Audio();
    audio.PlayButtonSound();
    // The button sound starts inside the call, as no frame has run yet.
    EXPECT_EQ(out_.starts, std::vector<std::string>{"Sounds/_Button_Open"});

    audio.PlayPopupSound();
    EXPECT_EQ(out_.Count("Sounds/_Popup"), 0);
    const double asked = Now();
    // The popup sound waits 0.1 seconds, about seven frames. The limit is one second, and the
    // tolerance below is a little over one frame.
    ASSERT_TRUE(world_->RunUntil(70, [&] { return out_.Count("Sounds/_Popup") == 1; }));
    EXPECT_NEAR(Now() - asked, 0.1, 0.02);
}

TEST_F(GameAudioManagerTest, HoldLoopsAreNewLoopingPlayersEachTime) {
    GameAudioManager& audio = Audio();
    Engine::AudioSource* a = audio.PlayButtonSoundLoop();
    Engine::AudioSource* b = audio.PlayButtonSoundLoop();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (Engine::AudioSource* s : {a, b}) {
        EXPECT_EQ(s->gameObject().Name(), "ButtonOpenLoop");
        EXPECT_EQ(s->gameObject().Parent(), audio.AudioRoot());
        EXPECT_EQ(s->clip, "Sounds/Button_Loop");
        EXPECT_TRUE(s->loop);
        EXPECT_TRUE(s->IsPlaying());
    }
    // The clip lasts 0.5 seconds, so two seconds cover it four times.
    RunSeconds(2);  // loops outlast their clip
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(audio.EffectPlayer(AudioType::ButtonLoop), nullptr);  // not the effect's own player

    audio.EnableAudio(false);
    EXPECT_FALSE(a->IsPlaying());
    // With sound off the caller still gets a player to hold on to, but it is silent.
    Engine::AudioSource* quiet = audio.PlayButtonSoundLoop();
    EXPECT_FALSE(quiet->IsPlaying());
    // Two starts, for a and b: repeating a loop is not a new start, and the quiet player sent
    // none.
    EXPECT_EQ(out_.Count("Sounds/Button_Loop"), 2);
}

TEST_F(GameAudioManagerTest, AHeldRepeatButtonLoopsItsSoundUntilReleasedOrHidden) {
    GameAudioManager& audio = Audio();
    Engine::Canvas* canvas = UIKit::MakeCanvas(*world_);
    Engine::Image* image = UIKit::MakeImage(&canvas->gameObject(), "LevelUp", {}, {300, 120});
    auto* button = image->gameObject().AddComponent<UIButton>();
    button->isSpamable = true;
    world_->RunFrames(1);
    button->interactable(true);
    const Engine::Vec2 at = UIKit::Centre(*image->Rect());
    // Counts the hold loops that still sound. Each hold makes a new player with the same name, so
    // children that are destroyed or stopped have to be left out.
    const auto loops = [&] {
        int n = 0;
        for (size_t i = 0; i < audio.AudioRoot()->ChildCount(); ++i) {
            Engine::GameObject* c = audio.AudioRoot()->Child(i);
            if (c->Name() == "ButtonOpenLoop" && !c->IsDestroyed() && c->GetComponent<Engine::AudioSource>()->IsPlaying()) ++n;
        }
        return n;
    };

    world_->GetInput().PressPointer(at);
    world_->RunFrames(1);
    EXPECT_EQ(loops(), 1);
    // The button repeats during this second of holding, and the repeats must not stack further
    // loops.
    world_->RunFrames(70);
    EXPECT_EQ(loops(), 1);
    world_->GetInput().ReleasePointer(at);
    world_->RunFrames(1);
    EXPECT_EQ(loops(), 0);
    EXPECT_EQ(out_.Count("Sounds/Button_Loop"), 1);

    // A screen closed under the finger never sees the release; the loop ends with the button.
    world_->GetInput().PressPointer(at);
    world_->RunFrames(1);
    EXPECT_EQ(loops(), 1);
    // Hiding the button while the pointer is still down has to end the loop without a release.
    image->gameObject().SetActive(false);
    world_->RunFrames(1);
    EXPECT_EQ(loops(), 0);
    world_->GetInput().ReleasePointer(at);
}

TEST_F(GameAudioManagerTest, DoNyaMeowsAboutThreeTimesInTenAfterASecond) {
    GameAudioManager& audio = Audio();
    constexpr int kCalls = 300;
    // All the calls fall in the same frame, so this also shows that pending meows do not cancel
    // one another.
    for (int i = 0; i < kCalls; ++i) audio.DoNya();
    RunSeconds(1.0);
    // After one second nothing has sounded yet; the short run that follows is enough for the whole
    // batch.
    EXPECT_TRUE(out_.starts.empty());
    RunSeconds(0.2);
    int meows = 0;
    for (const char* m : {"Sounds/Meow1", "Sounds/Meow2", "Sounds/_Meow_3"}) {
        EXPECT_GT(out_.Count(m), 0) << m;
        meows += out_.Count(m);
    }
    // The three clips account for every start, so nothing else was played.
    EXPECT_EQ(meows, static_cast<int>(out_.starts.size()));
    // Expects 90 meows, give or take 24. With a chance of 0.3 the standard deviation over 300
    // calls is about 8, so the margin is about three of them.
    EXPECT_NEAR(meows, kCalls * 0.3, kCalls * 0.08);
}

}  // namespace
