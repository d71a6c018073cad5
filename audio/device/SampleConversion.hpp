#pragma once

#include <cstddef>
#include <cstdint>

namespace kx::priv
{
/// Converts mixed float samples to 16-bit signed ones for outputs that play
/// integers: x * 32768 rounded to the nearest integer (ties to even) and
/// clamped to [-32768, 32767] (NaN gives 0), so that k / 32768 becomes k exactly.
void convertToInt16(const float* in, std::int16_t* out, std::size_t count);

} // namespace kx::priv
