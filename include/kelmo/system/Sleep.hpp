#pragma once

/// \file
/// Sleeping.

#include <kelmo/system/Export.hpp>
#include <kelmo/system/Time.hpp>

namespace kx
{

/// \brief Suspends the calling thread for about `duration`.
///
/// The system timer is raised to its finest period for the sleep and put
/// back after it (when the timer cannot report its range, the thread sleeps
/// without touching it). Negative spans return at once; spans below one
/// millisecond give up the rest of the time slice. Safe from any thread.
/// \param duration how long to sleep; whole milliseconds are used
KELMO_SYSTEM_API void sleep(Time duration);

} // namespace kx
