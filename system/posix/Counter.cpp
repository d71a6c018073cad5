#include "../Counter.hpp"

#include <time.h>

#include <cstdint>

namespace kx::priv
{

// CLOCK_MONOTONIC never steps back and is not moved by changes of the wall
// clock; nanoseconds are truncated to the microseconds Time holds.
Time currentTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Time::fromMicroseconds(static_cast<std::int64_t>(now.tv_sec) * 1000000 +
                                  static_cast<std::int64_t>(now.tv_nsec) / 1000);
}

} // namespace kx::priv
