/*
 * Tests how save requests travel from the game's data to the disk. A request only marks a save as
 * wanted; the next frame turns any number of them into one text, reported through onQueued, and a
 * flush does the same without waiting for a frame. The tests therefore compare two things: the
 * texts collected from the callback and the bytes found in the file. The last test goes through
 * the game manager instead, with a pause and the end of the world as the moments of writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/DataFolder.h"
#include "core/GameManager.h"
#include "core/SaveQueue.h"
#include "support/CoreFixture.h"
#include "support/RunCommand.h"

using namespace Quill::Whiskerdom;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kNow = 1767225600;

// Reads in binary so that the bytes can be compared with ToJsonText unaltered. A missing file
// gives an empty string, not an error.
std::string OnDisk(const fs::path& dir) {
    std::ifstream in(dir / "data.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The order of the members matters: queue is built from dir and world, so both must come before
// it. The callback captures this, so the fixture must stay where it was built.
struct QueueOnWorld {
    fs::path dir = TestSupport::FreshTempDir("save_queue");
    std::unique_ptr<Engine::World> world = TestSupport::MakeCoreWorld(kNow);
    Data::GameData data = Data::GameData::NewGame(kNow);
    Data::SaveQueue& queue = world->AddSystem(std::make_unique<Data::SaveQueue>(std::make_unique<Data::SaveFile>(dir)));
    std::vector<std::string> queued;

    QueueOnWorld() {
        queue.Attach(&data);
        queue.onQueued = [this](const std::string& text) { queued.push_back(text); };
    }
    ~QueueOnWorld() { fs::remove_all(dir); }
};

}  // namespace

TEST(SaveQueue, AFrameOfSavesIsWrittenOnceWithTheFramesLastState) {
    QueueOnWorld q;
    EXPECT_TRUE(q.queue.Background());
    for (int sale = 1; sale <= 8; ++sale) {
        q.data.CurrentStage.Gold += 10;
        q.queue.Request();
    }
    EXPECT_TRUE(q.queued.empty());  // nothing is written in the middle of a frame
    q.world->Frame(1.0f / 70);
    ASSERT_EQ(q.queued.size(), 1u);
    EXPECT_EQ(q.queued[0], q.data.ToJsonText());
    // A frame that asks for nothing writes nothing.
    q.world->RunFrames(3);
    EXPECT_EQ(q.queued.size(), 1u);
    // The frame has only queued the text, so a flush must come before the file is read.
    EXPECT_TRUE(q.queue.Flush(q.world->GetLog()));
    EXPECT_EQ(OnDisk(q.dir), q.data.ToJsonText());
}

TEST(SaveQueue, FlushWritesWhatWasAskedForAtOnce) {
    QueueOnWorld q;
    q.data.Diamond = 42;
    q.queue.Request();
    EXPECT_TRUE(q.queue.Flush(q.world->GetLog()));
    EXPECT_FALSE(q.queue.Requested());
    EXPECT_EQ(Data::GameData::FromJsonText(OnDisk(q.dir)).Diamond, 42);
    // Frames after a flush have nothing left to write.
    q.world->RunFrames(2);
    EXPECT_EQ(q.queued.size(), 1u);
}

// A plain file takes the folder's name, so creating the folder must fail, and Flush has to report
// that both by its result and in the log.
TEST(SaveQueue, AFailedWriteReachesTheGamesLog) {
    QueueOnWorld q;
    fs::remove_all(q.dir);
    std::ofstream(q.dir) << "a file where the folder was";
    q.queue.Request();
    EXPECT_FALSE(q.queue.Flush(q.world->GetLog()));
    bool logged = false;
    for (const auto& e : q.world->GetLog().Entries())
        logged |= e.level == Engine::LogLevel::Error && e.text.find("Save: cannot create the folder") != std::string::npos;
    EXPECT_TRUE(logged);
    // The next save tries again and succeeds once the folder is back.
    fs::remove(q.dir);
    q.queue.Request();
    EXPECT_TRUE(q.queue.Flush(q.world->GetLog()));
    EXPECT_TRUE(fs::exists(q.dir / "data.json"));
}

TEST(SaveQueue, PauseAndQuitLeaveEverySaveOnDisk) {
    const fs::path dir = TestSupport::FreshTempDir("save_queue_gm");
    {
        auto world = TestSupport::MakeCoreWorld(kNow);
        Data::DataFolder::Set(*world, dir.string());
        Manager::GameManager* gm = Manager::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->GameData().Diamond = 7;
        ASSERT_TRUE(gm->SaveGameData());
        world->SetApplicationPaused(true);  // to the background: written before the call returns
        EXPECT_EQ(Data::GameData::FromJsonText(OnDisk(dir)).Diamond, 7);
        world->SetApplicationPaused(false);
        gm->GameData().Diamond = 9;
        // No frame and no pause follows this request, so only the destruction of the world can
        // bring the 9 to disk; without that the file would still hold 7.
        gm->SaveGameData();
    }  // the game closes in the middle of a frame
    EXPECT_EQ(Data::GameData::FromJsonText(OnDisk(dir)).Diamond, 9);
    fs::remove_all(dir);
}
