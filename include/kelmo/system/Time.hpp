#pragma once

/// \file
/// Spans of time.

#include <kelmo/system/Export.hpp>

#include <cstdint>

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

} // namespace kx
