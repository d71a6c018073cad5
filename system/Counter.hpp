#pragma once

#include <kelmo/system/Time.hpp>

namespace kx::priv
{

// The platform's high-resolution monotonic counter as a time since the
// counter's own origin; only differences between readings mean anything.
// Never decreases on one thread.
Time currentTime();

} // namespace kx::priv
