#include "Counter.hpp"

#include <windows.h>

#include <cstdint>
#include <limits>

namespace kx::priv
{
namespace
{
// Read once, while the thread is held on the first processor like every
// counter read, so that all readings come from the same processor's counter.
std::int64_t counterFrequency()
{
    static const std::int64_t frequency = []
    {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<std::int64_t>(value.QuadPart);
    }();
    return frequency;
}
} // namespace

namespace
{
constexpr std::int64_t microsecondsPerSecond = 1000000;

// floor(remainder × 1000000 / frequency) for 0 <= remainder < frequency,
// exact in 64 bits: binary long multiplication that keeps the product as a
// quotient and a remainder of frequency, so no intermediate exceeds 2^64.
std::int64_t fractionToMicroseconds(std::uint64_t remainder, std::uint64_t frequency)
{
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    for (int bit = 19; bit >= 0; --bit) // 1000000 < 2^20
    {
        quotient *= 2;
        rest *= 2;
        if (rest >= frequency)
        {
            rest -= frequency;
            ++quotient;
        }
        if ((microsecondsPerSecond >> bit) & 1)
        {
            rest += remainder;
            if (rest >= frequency)
            {
                rest -= frequency;
                ++quotient;
            }
        }
    }
    return static_cast<std::int64_t>(quotient);
}
} // namespace

// Whole seconds and the rest apart, so that the product needs no wider
// integer type than the standard ones (not every compiler has one).
std::int64_t counterToMicroseconds(std::int64_t counter, std::int64_t frequency)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    if (counter <= max / microsecondsPerSecond && counter >= min / microsecondsPerSecond)
        return counter * microsecondsPerSecond / frequency;
    const std::int64_t seconds = counter / frequency;
    const std::int64_t remainder = counter % frequency; // the sign of counter
    const std::uint64_t magnitude = remainder < 0 ? 0 - static_cast<std::uint64_t>(remainder)
                                                  : static_cast<std::uint64_t>(remainder);
    const std::int64_t fraction =
        fractionToMicroseconds(magnitude, static_cast<std::uint64_t>(frequency));
    if (counter > 0)
        return seconds > (max - fraction) / microsecondsPerSecond
                   ? max
                   : seconds * microsecondsPerSecond + fraction;
    return seconds < (min + fraction) / microsecondsPerSecond
               ? min
               : seconds * microsecondsPerSecond - fraction;
}

Time currentTime()
{
    HANDLE thread = GetCurrentThread();
    const DWORD_PTR previousMask = SetThreadAffinityMask(thread, 1);
    const std::int64_t frequency = counterFrequency();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    SetThreadAffinityMask(thread, previousMask);
    return Time::fromMicroseconds(counterToMicroseconds(counter.QuadPart, frequency));
}

} // namespace kx::priv
