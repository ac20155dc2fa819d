/*
 * Moves texts from the game's thread to a writer thread and brings the results back. Queue puts
 * the text in pending_, Run takes it and Write stores the outcome, which TakeMessages delivers at
 * the end of the frame or in Flush. The state both threads use is guarded by mutex_, which is not
 * held during disk work.
 */
#include "core/SaveQueue.h"

#include <system_error>

namespace Quill::Whiskerdom::Data {

SaveQueue::SaveQueue(std::unique_ptr<SaveFile> file) : file_(std::move(file)) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No threads here (a browser build without them): write at the frame's end.
    }
}

// Covers texts already queued; a request still waiting for the frame's end needs Flush first.
SaveQueue::~SaveQueue() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();  // the thread writes what is still waiting before it ends
}

bool SaveQueue::Write(const std::string& text) {
    // The game's log stays with its own thread, so the lines are collected here and copied under
    // the lock.
    Engine::Log local;
    local.SetEcho(false);
    const bool ok = file_->SaveText(text, local);
    std::lock_guard lock(mutex_);
    lastOk_ = ok;
    results_.emplace_back(ok, ok ? std::string() : file_->LastFailure());
    for (const Engine::LogEntry& e : local.Entries()) messages_.push_back(e);
    return ok;
}

void SaveQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) return;  // stopping with nothing left to write
        std::string text = std::move(*pending_);
        pending_.reset();
        // Set under the same lock that empties pending_, so Flush cannot see an idle queue between
        // taking the text and writing it.
        writing_ = true;
        lock.unlock();
        Write(text);
        lock.lock();
        writing_ = false;
        if (!pending_) idle_.notify_all();
    }
}

void SaveQueue::Queue() {
    requested_ = false;
    if (!data_) return;
    std::string text = data_->ToJsonText();
    if (onQueued) onQueued(text);
    if (!thread_.joinable()) {
        Write(text);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(text);
    }
    wake_.notify_one();
}

void SaveQueue::TakeMessages(Engine::Log& log) {
    std::vector<Engine::LogEntry> taken;
    // Swapped out under the lock and delivered after it, so a callback may queue again without a
    // deadlock.
    std::vector<std::pair<bool, std::string>> results;
    {
        std::lock_guard lock(mutex_);
        taken.swap(messages_);
        results.swap(results_);
    }
    for (Engine::LogEntry& e : taken) log.Write(e.level, std::move(e.text));
    if (onWritten)
        for (const auto& [ok, reason] : results) onWritten(ok, reason);
}

void SaveQueue::FrameEnd(Engine::World& world) {
    if (requested_) Queue();
    TakeMessages(world.GetLog());
}

bool SaveQueue::Flush(Engine::Log& log) {
    if (requested_) Queue();
    bool ok = true;
    {
        std::unique_lock lock(mutex_);
        // Without a thread nothing is ever pending, so this returns at once.
        idle_.wait(lock, [this] { return !pending_ && !writing_; });
        ok = lastOk_;
    }
    TakeMessages(log);
    return ok;
}

}  // namespace Quill::Whiskerdom::Data
