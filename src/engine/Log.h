#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The one log sink. Every line is kept (tests read them) and echoed to stderr
// unless echo is switched off.
class Log {
public:
    void Write(LogLevel level, std::string text);
    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear() { entries_.clear(); }
    void SetEcho(bool echo) { echo_ = echo; }
    void SetListener(std::function<void(const LogEntry&)> fn) { listener_ = std::move(fn); }

private:
    std::vector<LogEntry> entries_;
    bool echo_ = true;
    std::function<void(const LogEntry&)> listener_;
};

// Writes to the current world's log (stderr when no world is running).
void LogInfo(std::string text);
void LogWarning(std::string text);
void LogError(std::string text);

}  // namespace Engine
