// sleep's use of the timer period and of Sleep, observed on the stand-in.
#include <kelmo/system/Sleep.hpp>

#include <standin/kernel_control.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

namespace
{
class SleepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standin::useVirtualCounter(true);
        standin::failTimerCapabilities(false);
    }
    void TearDown() override
    {
        standin::failTimerCapabilities(false);
        standin::useVirtualCounter(false);
    }
};
} // namespace

TEST_F(SleepTest, RaisesThePeriodAroundEachSleepAndRestoresIt)
{
    struct Case
    {
        std::int64_t microseconds;
        std::uint32_t expectedMilliseconds;
    };
    const Case cases[] = {{0, 0}, {999, 0}, {1000, 1}, {16999, 16}, {250000, 250}};
    for (const Case& c : cases)
    {
        const std::uint64_t raises = standin::timerPeriodRaises();
        const std::uint64_t sleeps = standin::sleepCalls();
        kx::sleep(kx::Time::fromMicroseconds(c.microseconds));
        EXPECT_EQ(standin::timerPeriodRaises() - raises, 1u) << c.microseconds;
        EXPECT_EQ(standin::sleepCalls() - sleeps, 1u) << c.microseconds;
        EXPECT_EQ(standin::lastSleepMilliseconds(), c.expectedMilliseconds) << c.microseconds;
        EXPECT_EQ(standin::outstandingTimerPeriods(), 0) << c.microseconds;
    }
}

TEST_F(SleepTest, NegativeSpanReturnsWithoutTouchingTheTimer)
{
    const std::uint64_t raises = standin::timerPeriodRaises();
    const std::uint64_t sleeps = standin::sleepCalls();
    kx::sleep(kx::Time::fromMicroseconds(-1));
    kx::sleep(kx::Time::fromMilliseconds(-500));
    EXPECT_EQ(standin::timerPeriodRaises(), raises);
    EXPECT_EQ(standin::sleepCalls(), sleeps);
}

TEST_F(SleepTest, StillSleepsWhenTheTimerCannotReportItsPeriods)
{
    standin::failTimerCapabilities(true);
    const std::uint64_t raises = standin::timerPeriodRaises();
    const std::uint64_t sleeps = standin::sleepCalls();
    kx::sleep(kx::Time::fromMilliseconds(20));
    EXPECT_EQ(standin::timerPeriodRaises(), raises);
    EXPECT_EQ(standin::sleepCalls() - sleeps, 1u);
    EXPECT_EQ(standin::lastSleepMilliseconds(), 20u);
    EXPECT_EQ(standin::outstandingTimerPeriods(), 0);
}

TEST_F(SleepTest, UsesTheFinestPeriodTheTimerOffers)
{
    standin::setTimerMinimumPeriod(5);
    kx::sleep(kx::Time::fromMilliseconds(1));
    EXPECT_EQ(standin::outstandingTimerPeriods(), 0);
    EXPECT_EQ(standin::lastSleepMilliseconds(), 1u);
    standin::setTimerMinimumPeriod(1);
}

// Sleep reads 0xFFFFFFFF as "forever", and a 32-bit millisecond count wraps
// from 2^32 on: a long span is slept in pieces that add up to it.
TEST_F(SleepTest, SpansBeyondThirtyTwoBitsSleepAtLeastWhatWasAsked)
{
    struct Case
    {
        std::int64_t milliseconds;
        std::uint64_t expectedSleeps;
    };
    const Case cases[] = {{2147483648LL, 1},
                          {4294967294LL, 1},
                          {4294967295LL, 2},
                          {5000000000LL, 2},
                          {9000000000LL, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.milliseconds);
        standin::setCounter(0);
        const std::uint64_t sleeps = standin::sleepCalls();
        kx::sleep(kx::Time::fromMicroseconds(c.milliseconds * 1000));
        EXPECT_EQ(standin::sleepCalls() - sleeps, c.expectedSleeps);
        EXPECT_NE(standin::lastSleepMilliseconds(), 0xFFFFFFFFu);
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        // The virtual counter runs at 10 MHz: 10000 ticks per millisecond.
        EXPECT_EQ(now.QuadPart, c.milliseconds * 10000);
        EXPECT_EQ(standin::outstandingTimerPeriods(), 0);
    }
}
