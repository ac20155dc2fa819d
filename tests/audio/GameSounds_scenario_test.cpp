/*
 * Plays a small test shop with the game's own sound files and checks what reaches the speakers,
 * and at what game time. Shop assembles a content folder and a save, builds a world with a fixed
 * seed and a hand-driven clock, and attaches a recorder before the game manager is made. The tests
 * then run frames until a condition holds or the time is up and read the recorded starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio/GameAudioManager.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "core/DataFolder.h"
#include "core/GameManager.h"
#include "stage/ShopFixture.h"
#include "support/RunCommand.h"

using Quill::Whiskerdom::Manager::GameAudioManager;
namespace fs = std::filesystem;

namespace {

// What the shop sends to the speakers, in order, with the game time.
struct Speakers : Engine::AudioOutput {
    // Has to be set before the first sound, because Start reads the game time from it.
    Engine::World* world = nullptr;
    std::vector<std::pair<double, std::string>> starts;
    bool paused = false;
    Voice Start(const Engine::AudioClip& clip, float, bool) override {
        starts.emplace_back(world->GetTime().TimeSinceStart(), clip.path);
        // The size after adding the entry gives voices 1, 2, 3 and so on, each used once.
        return static_cast<Voice>(starts.size());
    }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetPaused(bool p) override { paused = p; }

    int Count(const std::string& path) const {
        return static_cast<int>(std::count_if(starts.begin(), starts.end(), [&](auto& s) { return s.second == path; }));
    }
    double First(const std::string& path) const {
        for (auto& [t, p] : starts)
            if (p == path) return t;
        // A clip that never started gives -1, which no real start time can equal.
        return -1;
    }
};

// The small test shops with the game's own sounds and audio manager added.
struct Shop {
    fs::path content, dir;
    std::unique_ptr<Engine::World> world;
    Speakers speakers;

    Shop(const std::string& save, const char* name)
        : content(TestSupport::FreshTempDir((std::string(name) + "-content").c_str())), dir(TestSupport::FreshTempDir(name)) {
        // The fixture goes first because it brings the Managers folder that the audio manager's
        // file is copied into.
        fs::copy(std::string(WK_TEST_FIXTURES_DIR) + "/shop", content, fs::copy_options::recursive);
        fs::copy(std::string(WHISKERDOM_SOURCE_CONTENT_DIR) + "/Sounds", content / "Sounds", fs::copy_options::recursive);
        // copy_file throws if the target exists, so the shop fixture must not have a
        // GameAudioManager.json of its own.
        fs::copy_file(std::string(WHISKERDOM_SOURCE_CONTENT_DIR) + "/Managers/GameAudioManager.json",
                      content / "Managers" / "GameAudioManager.json");
        // An empty save writes no file, leaving the data folder without one.
        if (!save.empty()) std::ofstream(dir / "data.json") << save;
        Engine::WorldOptions o;
        o.seed = 3;
        o.contentDir = content.string();
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        world = std::make_unique<Engine::World>(std::move(o));
        speakers.world = world.get();
        Engine::AudioSystem::Of(*world).SetOutput(&speakers);
        Quill::Whiskerdom::Data::DataFolder::Of(*world).path = dir.string();
        // Comes last: the content, the save folder and the speakers must be in place before the
        // game manager is made.
        Quill::Whiskerdom::Manager::GameManager::Instance();
    }
    ~Shop() {
        // Members are destroyed in reverse order, so speakers would go before the world that
        // points to it. Resetting the world first avoids that, and also ends its use of the
        // folders before they are removed.
        world.reset();
        // With an error code the removals report failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(content, ec);
    }
    // Returns whether the condition was met in time; 180 seconds is a limit of 12600 frames.
    bool RunFor(double seconds, const std::function<bool()>& pred) {
        return world->RunUntil(static_cast<int>(seconds * 70), pred);
    }
};

const std::string kSave = TestSupport::SaveWith(1, 0, TestSupport::Product(1, 1, 10, 2));

}  // namespace

TEST(GameSounds, TheFirstStagePlaysItsTrackAndTheShopSoundsAsCatsWork) {
    Shop shop(kSave, "sounds");
    // Waiting for the second handover means at least one visit has gone through all its sounds.
    ASSERT_TRUE(shop.RunFor(180, [&] { return shop.speakers.Count("Sounds/_Give_item1") >= 2; }));
    Speakers& s = shop.speakers;

    // The stage's own track, faded in over the silence of a new player.
    EXPECT_EQ(s.Count("Sounds/Background1"), 1);
    for (int other = 2; other <= 7; ++other) EXPECT_EQ(s.Count("Sounds/Background" + std::to_string(other)), 0);
    GameAudioManager* audio = GameAudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->MusicPlayer()->IsPlaying());

    // The first track starts after a fade-out of about two seconds, even though nothing was
    // playing.
    EXPECT_NEAR(s.First("Sounds/Background1"), 2.0, 0.3);

    // A visit sounds in its order: the order taken, the item finished, handed over.
    const double taken = s.First("Sounds/_Take_Order"), finished = s.First("Sounds/FinishItem1"),
                 given = s.First("Sounds/_Give_item1");
    // Rules out the -1 of a missing sound. The comparisons below do the same for the other two,
    // since -1 could not be later than a positive time.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, finished);
    EXPECT_LT(finished, given);
    // Every start is a clip of the game's tables.
    std::vector<std::string> known;
    for (auto& i : GameAudioManager::SoundEffects()) known.push_back(i.resPath);
    for (auto& i : GameAudioManager::MusicTracks()) known.push_back(i.resPath);
    for (auto& [t, path] : s.starts) EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
    EXPECT_FALSE(s.paused);
}

TEST(GameSounds, SavedSwitchesApplyWhenTheGameStarts) {
    struct Case { bool sound, music; };
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << " music " << c.music);
        const std::string switches = std::string("{\"SoundOn\":") + (c.sound ? "true" : "false") +
                                     ",\"MusicOn\":" + (c.music ? "true" : "false") + ",";
        // The switches open the JSON object and end with a comma, so the save is joined on without
        // its own opening brace.
        Shop shop(switches + kSave.substr(1), "switches");
        // The condition is never true, so the full 60 seconds run and a sound that should stay off
        // has time to show up.
        shop.RunFor(60, [] { return false; });
        Speakers& s = shop.speakers;
        EXPECT_EQ(s.Count("Sounds/Background1"), c.music ? 1 : 0);
        // Compares two booleans, so it fails both when sound is on and nothing was heard and when
        // it is off and something was.
        EXPECT_EQ(s.Count("Sounds/_Give_item1") > 0, c.sound);
        EXPECT_EQ(s.paused, !c.sound && !c.music);
    }
}
