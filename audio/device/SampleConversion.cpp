#include "SampleConversion.hpp"

#include <cmath>

namespace kx::priv
{
void convertToInt16(const float* in, std::int16_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        // Clamped before the conversion: a NaN or a huge value must not
        // reach the integer conversion, whose result would be undefined.
        float scaled = in[i] * 32768.0f;
        if (std::isnan(scaled))
            scaled = 0.0f;
        else if (scaled < -32768.0f)
            scaled = -32768.0f;
        else if (scaled > 32767.0f)
            scaled = 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lrintf(scaled));
    }
}

} // namespace kx::priv
