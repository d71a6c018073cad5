#include <kelmo/system/Clock.hpp>
#include <kelmo/system/Time.hpp>

#include <kelmo/Config.hpp>

#if KELMO_BACKEND_WIN32
#include "win32/Counter.hpp"
#else
#include "Counter.hpp"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(Time, ConvertsBetweenUnits)
{
    EXPECT_EQ(kx::Time::fromMilliseconds(500).microseconds, 500000);
    EXPECT_EQ(kx::Time::fromMilliseconds(-3).microseconds, -3000);
    EXPECT_EQ(kx::Time::fromMilliseconds(std::numeric_limits<std::int32_t>::min()).microseconds,
              std::int64_t{std::numeric_limits<std::int32_t>::min()} * 1000);
    EXPECT_EQ(kx::Time::fromMicroseconds(1999).toMilliseconds(), 1);
    EXPECT_EQ(kx::Time::fromMicroseconds(-1999).toMilliseconds(), -1);
    EXPECT_EQ(kx::Time::fromMicroseconds(999).toMilliseconds(), 0);
    EXPECT_FLOAT_EQ(kx::Time::fromMicroseconds(1500000).toSeconds(), 1.5f);
    EXPECT_EQ(kx::Time::zero.microseconds, 0);
}

TEST(Time, ComparesAndSubtractsSignedCounts)
{
    const kx::Time a = kx::Time::fromMicroseconds(-5);
    const kx::Time b = kx::Time::fromMicroseconds(7);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(b >= b);
    EXPECT_FALSE(a >= b);
    EXPECT_TRUE(a != b);
    EXPECT_EQ((a - b).microseconds, -12);
    EXPECT_TRUE(a < kx::Time::zero);
}

TEST(Time, FromSecondsRoundsToTheNearestMicrosecondAndHoldsToTheRange)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case
    {
        float seconds;
        std::int64_t microseconds;
    } cases[] = {
        {0.f, 0},
        {1.5f, 1500000},
        {-0.25f, -250000},
        {0.7f, 700000}, // 0.699999988 s in float
        {0.001f, 1000},
        {-0.001f, -1000}, // rounding is symmetric
        {1e-7f, 0},
        {6e-7f, 1},
        {1e30f, max},
        {-1e30f, min},
        {std::numeric_limits<float>::infinity(), max},
        {-std::numeric_limits<float>::infinity(), min},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::Time::fromSeconds(c.seconds).microseconds, c.microseconds) << c.seconds;
    EXPECT_FLOAT_EQ(kx::Time::fromSeconds(2.5f).toSeconds(), 2.5f);
}

TEST(Time, ArithmeticAUserExpects)
{
    const kx::Time second = kx::Time::fromSeconds(1.f);
    const kx::Time third = kx::Time::fromMicroseconds(333333);
    kx::Time added = second, subtracted = second, scaled = second, halved = second,
             wholeScaled = second, wholeDivided = second, remainder = second;
    added += third;
    subtracted -= third;
    scaled *= 0.25f;
    halved /= 2.f;
    wholeScaled *= 3;
    wholeDivided /= 3;
    remainder %= third;
    struct Case
    {
        const char* expression;
        kx::Time result;
        std::int64_t microseconds;
    } cases[] = {
        {"-second", -second, -1000000},
        {"second + third", second + third, 1333333},
        {"second - third", second - third, 666667},
        {"second * 0.25", second * 0.25f, 250000},
        {"0.25 * second", 0.25f * second, 250000},
        {"third * 0.5 (rounded)", third * 0.5f, 166667},
        {"second * 3", second * 3, 3000000},
        {"3 * second", 3 * second, 3000000},
        {"second * 3 (64 bits)", second * std::int64_t{3}, 3000000},
        {"second / 3 (truncated)", second / 3, 333333},
        {"second / 8.0", second / 8.f, 125000},
        {"second % third", second % third, 1},
        {"-second % third", -second % third, -1},
        {"+=", added, 1333333},
        {"-=", subtracted, 666667},
        {"*= 0.25", scaled, 250000},
        {"/= 2.0", halved, 500000},
        {"*= 3", wholeScaled, 3000000},
        {"/= 3", wholeDivided, 333333},
        {"%=", remainder, 1},
        {"a huge product holds to the range", second * 1e30f,
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result.microseconds, c.microseconds) << c.expression;
    EXPECT_FLOAT_EQ(second / third, 3.000003f);
    EXPECT_FLOAT_EQ(kx::Time::fromMilliseconds(250) / second, 0.25f);
    static_assert((kx::Time::fromMicroseconds(5) * 2 + kx::Time::fromMicroseconds(1)) /
                          kx::Time::fromMicroseconds(11) ==
                      1.f,
                  "whole-number arithmetic works in constant expressions");
}


// The Win32 counter ticks at its own frequency, converted exactly.
#if KELMO_BACKEND_WIN32
TEST(Counter, ConversionIsExactOverTheWholeRange)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case
    {
        std::int64_t counter;
        std::int64_t frequency;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 10000000, 0},
        {15, 10000000, 1},                       // truncated
        {-15, 10000000, -1},                     // toward zero
        {9223372036854, 1000000, 9223372036854}, // last value a plain product handles
        {9223372036855, 10000000, 922337203685}, // first value past it
        {max, 10000000, 922337203685477580},     // whole range at 10 MHz
        {min, 10000000, -922337203685477580},
        {max, 3579545, 2576688388288113658}, // ACPI timer frequency
        {max, 1000000000000, 9223372036854}, // a frequency above 1e6
        {max, 3, max},                       // beyond the range: saturates
        {min, 3, min},
        {max, max / 2, 2000000}, // a frequency beyond max / 1e6
        {max - 1, max, 999999},  // the rest times 1e6 beyond 64 bits
        {min + 1, max, -1000000},
        {min, max, -1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::priv::counterToMicroseconds(c.counter, c.frequency), c.expected)
            << c.counter << " / " << c.frequency;
}
#endif

TEST(Clock, ReadingsNeverDecrease)
{
    kx::Time previous = kx::priv::currentTime();
    for (int i = 0; i < 10000; ++i)
    {
        const kx::Time now = kx::priv::currentTime();
        ASSERT_GE(now, previous);
        previous = now;
    }
    kx::Clock clock;
    EXPECT_GE(clock.elapsed(), kx::Time::zero);
    EXPECT_GE(clock.restart(), kx::Time::zero);
}
