#pragma once

/// \file
/// Spans of time.

#include <kelmo/system/Export.hpp>

#include <cstdint>
#include <type_traits>

namespace kx
{

/// \brief A span of time: a signed count of microseconds.
///
/// Negative spans arise from subtraction and are legal.
class KELMO_SYSTEM_API Time
{
public:
    /// \brief A span of zero.
    constexpr Time() = default;

    /// \brief A span of microseconds.
    /// \param count microseconds, any sign
    /// \return the span
    static constexpr Time fromMicroseconds(std::int64_t count) { return Time(count); }
    /// \brief A span of milliseconds.
    ///
    /// Every 32-bit input is exact: the count is widened before multiplying.
    /// \param milliseconds milliseconds, any sign
    /// \return the span
    static constexpr Time fromMilliseconds(std::int32_t milliseconds)
    {
        return Time(static_cast<std::int64_t>(milliseconds) * 1000);
    }

    /// \brief A span of seconds.
    ///
    /// Rounded to the nearest microsecond; beyond the range of the count it
    /// is the nearest end of the range, and NaN gives zero.
    /// \param seconds seconds, any sign
    /// \return the span
    static Time fromSeconds(float seconds);

    /// \brief The span in seconds.
    /// \return seconds in single precision
    float toSeconds() const;
    /// \brief The span in whole milliseconds.
    /// \return milliseconds, truncated toward zero
    std::int32_t toMilliseconds() const;
    /// \brief The span in microseconds.
    /// \return the exact count
    constexpr std::int64_t toMicroseconds() const { return microseconds; }

    /// \brief The span of zero.
    static const Time zero;

    /// \brief The count of microseconds.
    std::int64_t microseconds = 0;

private:
    constexpr explicit Time(std::int64_t count) : microseconds(count) {}
};

/// \brief Compares two spans.
/// \param a one span
/// \param b the other
/// \return whether two spans are equal
constexpr bool operator==(Time a, Time b)
{
    return a.microseconds == b.microseconds;
}
/// \brief Compares two spans.
/// \param a one span
/// \param b the other
/// \return whether two spans differ
constexpr bool operator!=(Time a, Time b)
{
    return a.microseconds != b.microseconds;
}
/// \brief Compares two spans.
/// \param a one span
/// \param b the other
/// \return whether `a` is shorter than `b`
constexpr bool operator<(Time a, Time b)
{
    return a.microseconds < b.microseconds;
}
/// \brief Compares two spans.
/// \param a one span
/// \param b the other
/// \return whether `a` is longer than `b`
constexpr bool operator>(Time a, Time b)
{
    return a.microseconds > b.microseconds;
}
/// \brief Compares two spans.
/// \param a one span
/// \param b the other
/// \return whether `a` is not longer than `b`
constexpr bool operator<=(Time a, Time b)
{
    return a.microseconds <= b.microseconds;
}
/// \brief Compares two spans.
/// \param a one span
/// \param b the other
/// \return whether `a` is not shorter than `b`
constexpr bool operator>=(Time a, Time b)
{
    return a.microseconds >= b.microseconds;
}
/// \brief The difference of two spans.
/// \param a the span subtracted from
/// \param b the span subtracted
/// \return `a` minus `b`, negative when `b` is longer
constexpr Time operator-(Time a, Time b)
{
    return Time::fromMicroseconds(a.microseconds - b.microseconds);
}
/// \brief The sum of two spans.
/// \param a one span
/// \param b the other
/// \return `a` plus `b`
constexpr Time operator+(Time a, Time b)
{
    return Time::fromMicroseconds(a.microseconds + b.microseconds);
}

/// \brief The opposite span.
/// \param a the span
/// \return `a` with its sign turned
constexpr Time operator-(Time a)
{
    return Time::fromMicroseconds(-a.microseconds);
}
/// \brief A span scaled by a factor.
/// \param a the span
/// \param factor the factor
/// \return `a` times `factor`, rounded to the nearest microsecond (as
///         Time::fromSeconds does)
KELMO_SYSTEM_API Time operator*(Time a, float factor);
/// \brief A span scaled by a factor.
/// \param factor the factor
/// \param a the span
/// \return `a` times `factor`, rounded to the nearest microsecond
KELMO_SYSTEM_API Time operator*(float factor, Time a);
/// \brief A span scaled by a whole factor.
/// \tparam Integer an integer type
/// \param a the span
/// \param factor the factor
/// \return `a` times `factor`, exact
template <typename Integer, std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
constexpr Time operator*(Time a, Integer factor)
{
    return Time::fromMicroseconds(a.microseconds * static_cast<std::int64_t>(factor));
}
/// \brief A span scaled by a whole factor.
/// \tparam Integer an integer type
/// \param factor the factor
/// \param a the span
/// \return `a` times `factor`, exact
template <typename Integer, std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
constexpr Time operator*(Integer factor, Time a)
{
    return Time::fromMicroseconds(a.microseconds * static_cast<std::int64_t>(factor));
}
/// \brief A span divided by a factor.
/// \param a the span
/// \param divisor the divisor, not zero
/// \return `a` divided by `divisor`, rounded to the nearest microsecond
KELMO_SYSTEM_API Time operator/(Time a, float divisor);
/// \brief A span divided by a whole divisor.
/// \tparam Integer an integer type
/// \param a the span
/// \param divisor the divisor, not zero
/// \return `a` divided by `divisor`, truncated toward zero
template <typename Integer, std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
constexpr Time operator/(Time a, Integer divisor)
{
    return Time::fromMicroseconds(a.microseconds / static_cast<std::int64_t>(divisor));
}
/// \brief How many times one span goes into another.
/// \param a the span divided
/// \param b the span it is divided by, not zero
/// \return `a` / `b`
constexpr float operator/(Time a, Time b)
{
    return static_cast<float>(static_cast<double>(a.microseconds) /
                              static_cast<double>(b.microseconds));
}
/// \brief What is left of a span after whole multiples of another.
/// \param a the span divided
/// \param b the span it is divided by, not zero
/// \return `a` modulo `b`, with the sign of `a`
constexpr Time operator%(Time a, Time b)
{
    return Time::fromMicroseconds(a.microseconds % b.microseconds);
}
/// \brief a = a + b.
/// \param a the span changed
/// \param b the span added
/// \return `a`
constexpr Time& operator+=(Time& a, Time b)
{
    a.microseconds += b.microseconds;
    return a;
}
/// \brief a = a - b.
/// \param a the span changed
/// \param b the span subtracted
/// \return `a`
constexpr Time& operator-=(Time& a, Time b)
{
    a.microseconds -= b.microseconds;
    return a;
}
/// \brief a = a * factor.
/// \param a the span changed
/// \param factor the factor
/// \return `a`
KELMO_SYSTEM_API Time& operator*=(Time& a, float factor);
/// \brief a = a * factor.
/// \tparam Integer an integer type
/// \param a the span changed
/// \param factor the whole factor
/// \return `a`
template <typename Integer, std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
constexpr Time& operator*=(Time& a, Integer factor)
{
    a.microseconds *= static_cast<std::int64_t>(factor);
    return a;
}
/// \brief a = a / divisor.
/// \param a the span changed
/// \param divisor the divisor, not zero
/// \return `a`
KELMO_SYSTEM_API Time& operator/=(Time& a, float divisor);
/// \brief a = a / divisor.
/// \tparam Integer an integer type
/// \param a the span changed
/// \param divisor the whole divisor, not zero
/// \return `a`
template <typename Integer, std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
constexpr Time& operator/=(Time& a, Integer divisor)
{
    a.microseconds /= static_cast<std::int64_t>(divisor);
    return a;
}
/// \brief a = a % b.
/// \param a the span changed
/// \param b the span it is divided by, not zero
/// \return `a`
constexpr Time& operator%=(Time& a, Time b)
{
    a.microseconds %= b.microseconds;
    return a;
}

} // namespace kx
