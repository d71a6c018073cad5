#include <kelmo/system/Sleep.hpp>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>

namespace
{
// Sleep takes 32-bit milliseconds and reads its largest value as "forever",
// so longer spans are slept in pieces just below it.
constexpr std::int64_t longestSleep = 0xFFFFFFFE;

// Whole milliseconds of the span, truncated, in 64 bits: a span of 2^31
// milliseconds or more must not wrap round to a short or endless sleep.
void sleepMilliseconds(std::int64_t milliseconds)
{
    do
    {
        const std::int64_t piece = std::min(milliseconds, longestSleep);
        ::Sleep(static_cast<DWORD>(piece));
        milliseconds -= piece;
    } while (milliseconds > 0);
}
} // namespace

namespace kx
{

// When the timer cannot report its period range there is no period to raise
// and restore, so the thread sleeps at the current resolution.
void sleep(Time duration)
{
    if (!(duration >= Time::zero))
        return;
    TIMECAPS capabilities;
    const bool periodKnown = timeGetDevCaps(&capabilities, sizeof(capabilities)) == TIMERR_NOERROR;
    if (periodKnown)
        timeBeginPeriod(capabilities.wPeriodMin);
    sleepMilliseconds(duration.toMicroseconds() / 1000);
    if (periodKnown)
        timeEndPeriod(capabilities.wPeriodMin);
}

} // namespace kx
