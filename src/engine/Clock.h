#pragma once
#include <cstdint>

namespace Engine {

// Wall clock, injected so tests and simulations control "now".
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t UnixNow() const = 0;
    // Offset of local time from UTC at the given instant, in seconds.
    virtual int UtcOffsetSeconds(int64_t unixTime) const = 0;
    int64_t LocalNow() const { int64_t t = UnixNow(); return t + UtcOffsetSeconds(t); }
};

class SystemClock final : public Clock {
public:
    int64_t UnixNow() const override;
    int UtcOffsetSeconds(int64_t unixTime) const override;
};

// A clock that only moves when told to, or with game time when attached to a world.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t now = 1767225600, int utcOffset = 0) : now_(now), offset_(utcOffset) {}
    int64_t UnixNow() const override { return now_; }
    int UtcOffsetSeconds(int64_t) const override { return offset_; }
    void Set(int64_t now) { now_ = now; }
    void Advance(int64_t seconds) { now_ += seconds; }
    void SetUtcOffset(int offset) { offset_ = offset; }

private:
    int64_t now_;
    int offset_;
};

}  // namespace Engine
