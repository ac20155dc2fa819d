/*
 * Stores log lines in memory, echoes them to stderr while echo is on and hands each new entry to
 * an optional listener. The free functions route a line to the current world's log, or straight to
 * stderr when there is none.
 */
#include "engine/Log.h"

#include <cstdio>

#include "engine/World.h"

namespace Engine {

void Log::Write(LogLevel level, std::string text) {
    if (echo_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    // Bounded so a chatty long run cannot grow without limit.
    if (entries_.size() >= 100000) entries_.erase(entries_.begin(), entries_.begin() + 50000);
    entries_.push_back({level, std::move(text)});
    // Runs after the entry is stored, so a listener that looks at Entries() already finds it
    // there.
    if (listener_) listener_(entries_.back());
}

bool Log::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts exact matches of the whole text, ignoring the level.
size_t Log::Count(const std::string& text) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.text == text) ++n;
    return n;
}

static void WriteCurrent(LogLevel level, std::string text) {
    if (World* w = World::Current()) {
        w->GetLog().Write(level, std::move(text));
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void LogInfo(std::string text) { WriteCurrent(LogLevel::Info, std::move(text)); }
void LogWarning(std::string text) { WriteCurrent(LogLevel::Warning, std::move(text)); }
void LogError(std::string text) { WriteCurrent(LogLevel::Error, std::move(text)); }

}  // namespace Engine
