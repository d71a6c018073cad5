#pragma once

#include <kelmo/system/Time.hpp>

#include <algorithm>
#include <cstdint>

namespace kx::priv
{
/// The frame at `offset` (negative offsets are the start), rounded down.
inline std::uint64_t framesFromTime(Time offset, unsigned rate)
{
    const std::uint64_t micros =
        static_cast<std::uint64_t>(std::max<std::int64_t>(offset.toMicroseconds(), 0));
    return micros / 1000000 * rate + micros % 1000000 * rate / 1000000;
}

/// The time of frame `frame`, rounded down to a microsecond; zero without a rate.
inline Time timeFromFrames(std::uint64_t frame, unsigned rate)
{
    if (rate == 0)
        return Time::zero;
    return Time::fromMicroseconds(
        static_cast<std::int64_t>(frame / rate * 1000000 + frame % rate * 1000000 / rate));
}

/// The time of frame `frame` rounded up, so that framesFromTime() of it gives
/// `frame` back (for rates up to a million).
inline Time timeFromFramesUp(std::uint64_t frame, unsigned rate)
{
    if (rate == 0)
        return Time::zero;
    return Time::fromMicroseconds(static_cast<std::int64_t>(
        frame / rate * 1000000 + (frame % rate * 1000000 + rate - 1) / rate));
}

} // namespace kx::priv
