#pragma once

#include "../Counter.hpp"

#include <cstdint>

namespace kx::priv
{

// counter × 1000000 / frequency, truncated toward zero, exact for every
// 64-bit counter; results beyond the 64-bit range saturate.
std::int64_t counterToMicroseconds(std::int64_t counter, std::int64_t frequency);

} // namespace kx::priv
