#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Data {

// Takes the cost of saving off the frame. However many saves a frame asks
// for, its end turns the record into text once and hands that to a thread of
// its own, which writes it (with its flushes to disk) while the game plays
// on. A newer text replaces one still waiting, so the disk never falls more
// than one write behind. Where no thread can be started the text is written
// at the frame's end instead.
class SaveQueue final : public Engine::System {
public:
    explicit SaveQueue(std::unique_ptr<SaveFile> file);
    ~SaveQueue() override;
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // The record written from now on; null stops writing it.
    void Attach(const GameData* data) { data_ = data; }
    // Asks for the record to be written at the end of this frame.
    void Request() { requested_ = true; }
    bool Requested() const { return requested_; }

    // At the end of every frame: queues the record if it was asked for, and
    // brings what the writer logged into the world's log.
    void FrameEnd(Engine::World& world) override;
    // Writes what was asked for and waits until every queued text is on disk
    // (pause, quit, moving to another stage). False when the last write failed.
    bool Flush(Engine::Log& log);

    SaveFile& File() { return *file_; }
    bool Background() const { return thread_.joinable(); }
    // Called with each text as it is queued, on the game's thread.
    std::function<void(const std::string& text)> onQueued;
    // Called on the game's thread after each write with whether it worked
    // and, when not, why in the player's words.
    std::function<void(bool ok, const std::string& reason)> onWritten;

private:
    void Queue();
    void Run();
    void TakeMessages(Engine::Log& log);
    // Writes one text, collecting what it logs for the game's thread.
    bool Write(const std::string& text);

    std::unique_ptr<SaveFile> file_;
    const GameData* data_ = nullptr;
    bool requested_ = false;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool stop_ = false;
    bool lastOk_ = true;
    std::vector<Engine::LogEntry> messages_;
    std::vector<std::pair<bool, std::string>> results_;  // writes not yet reported
    std::thread thread_;
};

}  // namespace Quill::Whiskerdom::Data
