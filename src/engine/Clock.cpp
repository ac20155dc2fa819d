/*
 * Reads the system clock, and the local UTC offset in force at the instant asked about, daylight
 * saving included.
 */
#include "engine/Clock.h"

#include <ctime>

namespace Engine {

int64_t SystemClock::UnixNow() const { return static_cast<int64_t>(std::time(nullptr)); }

int SystemClock::UtcOffsetSeconds(int64_t unixTime) const {
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace Engine
