#pragma once

/// \file
/// Elapsed time.

#include <kelmo/system/Export.hpp>
#include <kelmo/system/Time.hpp>

namespace kx
{

/// \brief Measures elapsed time from the system's high-resolution counter
///        (QueryPerformanceCounter), in microseconds.
///
/// A clock starts counting when it is made. Reading it has no side effect;
/// it may be read from any thread, but one clock is not meant to be
/// restarted by several threads at once.
class KELMO_SYSTEM_API Clock
{
public:
    /// \brief Starts counting now.
    Clock();

    /// \brief The time since construction or the last restart; the clock is
    ///        unchanged.
    /// \return a span of zero or more microseconds
    Time elapsed() const;

    /// \brief Starts counting again and returns the span that ended.
    ///
    /// One counter reading serves both, so no time falls between two spans.
    /// \return the time since construction or the previous restart
    Time restart();

    /// \brief The counter reading, in microseconds, at construction or the
    ///        last restart.
    Time startTime;
};

} // namespace kx
