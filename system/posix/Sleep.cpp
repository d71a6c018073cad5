#include <kelmo/system/Sleep.hpp>

#include <errno.h>
#include <time.h>

#include <cstdint>
#include <limits>

namespace
{
constexpr std::int64_t microsecondsPerSecond = 1000000;

// Now plus the span on the monotonic clock; a deadline past what timespec
// holds becomes the latest one it holds.
timespec deadlineAfter(std::int64_t microseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const std::int64_t seconds = microseconds / microsecondsPerSecond;
    constexpr auto latest = std::numeric_limits<decltype(deadline.tv_sec)>::max();
    if (seconds > static_cast<std::int64_t>(latest - deadline.tv_sec) - 1)
    {
        deadline.tv_sec = latest;
        deadline.tv_nsec = 999999999;
        return deadline;
    }
    deadline.tv_sec += static_cast<decltype(deadline.tv_sec)>(seconds);
    deadline.tv_nsec += static_cast<long>((microseconds % microsecondsPerSecond) * 1000);
    if (deadline.tv_nsec >= 1000000000)
    {
        deadline.tv_nsec -= 1000000000;
        ++deadline.tv_sec;
    }
    return deadline;
}
} // namespace

namespace kx
{

// Sleeps to an absolute deadline, so that a signal handled on the way
// (EINTR) shortens nothing: the sleep resumes toward the same deadline.
void sleep(Time duration)
{
    if (!(duration >= Time::zero))
        return;
    const timespec deadline = deadlineAfter(duration.toMicroseconds());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
    {
    }
}

} // namespace kx
