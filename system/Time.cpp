#include <kelmo/system/Time.hpp>

#include <cmath>
#include <limits>

namespace kx
{

namespace
{
// Microseconds worked out in double and rounded to the nearest count, held
// to the count's range (NaN, which no comparison holds, is zero).
std::int64_t roundedMicroseconds(double microseconds)
{
    constexpr double largest = 9.2233720368547748e18; // 2^63, the first double beyond
    if (!(microseconds == microseconds))
        return 0;
    if (microseconds >= largest)
        return std::numeric_limits<std::int64_t>::max();
    if (microseconds <= -largest)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::llround(microseconds));
}
} // namespace

const Time Time::zero;

Time Time::fromSeconds(float seconds)
{
    return Time(roundedMicroseconds(static_cast<double>(seconds) * 1000000.0));
}

float Time::toSeconds() const
{
    return static_cast<float>(microseconds) / 1000000.f;
}

std::int32_t Time::toMilliseconds() const
{
    return static_cast<std::int32_t>(microseconds / 1000);
}

Time operator*(Time a, float factor)
{
    return Time::fromMicroseconds(
        roundedMicroseconds(static_cast<double>(a.microseconds) * static_cast<double>(factor)));
}

Time operator*(float factor, Time a)
{
    return a * factor;
}

Time operator/(Time a, float divisor)
{
    return Time::fromMicroseconds(
        roundedMicroseconds(static_cast<double>(a.microseconds) / static_cast<double>(divisor)));
}

Time& operator*=(Time& a, float factor)
{
    return a = a * factor;
}

Time& operator/=(Time& a, float divisor)
{
    return a = a / divisor;
}

} // namespace kx
