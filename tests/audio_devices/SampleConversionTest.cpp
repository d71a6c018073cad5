// The float to 16-bit conversion of the devices that play integers.
#include "SampleConversion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ConversionCase
{
    float in;
    std::int16_t out;
};

TEST(SampleConversion, RoundsAndClamps)
{
    const ConversionCase cases[] = {
        {0.0f, 0},
        {-1.0f, -32768},
        {1.0f, 32767}, // one step above the largest value: clamped
        {32767.0f / 32768.0f, 32767},
        {-32767.0f / 32768.0f, -32767},
        {1.0f / 32768.0f, 1},
        {0.4f / 32768.0f, 0},
        {0.6f / 32768.0f, 1},
        {-0.6f / 32768.0f, -1},
        {2.5f, 32767},
        {-7.0f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::nanf(""), 0},
    };
    for (const ConversionCase& c : cases)
    {
        std::int16_t out = 12345;
        kx::priv::convertToInt16(&c.in, &out, 1);
        EXPECT_EQ(out, c.out) << "in " << c.in;
    }
}

} // namespace
