// Clock behaviour on the stand-in's virtual counter.
#include <kelmo/system/Clock.hpp>

#include <standin/kernel_control.hpp>

#include <windows.h>

#include <gtest/gtest.h>

namespace
{
class VirtualCounter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standin::useVirtualCounter(true);
        standin::useVirtualAffinity(true);
        standin::setCounter(1000);
    }
    void TearDown() override
    {
        standin::useVirtualAffinity(false);
        standin::setCounterStepPerRead(0);
        standin::useVirtualCounter(false);
    }
};
} // namespace

TEST_F(VirtualCounter, RestartReturnsTheSpanAndCountsOnFromTheSameReading)
{
    kx::Clock clock;
    standin::advanceCounter(25); // 2.5 us at 10 MHz
    EXPECT_EQ(clock.elapsed().microseconds, 2);
    standin::advanceCounter(5);
    EXPECT_EQ(clock.restart().microseconds, 3);
    EXPECT_EQ(clock.elapsed().microseconds, 0);
    standin::advanceCounter(70);
    EXPECT_EQ(clock.elapsed().microseconds, 7);
}

TEST_F(VirtualCounter, RestartsLoseNoTimeWhenEveryReadingMovesTheCounter)
{
    // 10 ticks (1 us) pass with every reading: restarts that read the counter
    // once count every tick, a second reading would drop 1 us per restart.
    standin::setCounterStepPerRead(10);
    const std::int64_t before = 1000;
    kx::Clock clock;
    std::int64_t counted = 0;
    for (int i = 0; i < 4; ++i)
    {
        standin::advanceCounter(100);
        counted += clock.restart().microseconds;
    }
    counted += clock.elapsed().microseconds;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    EXPECT_EQ(counted, (now.QuadPart - before) / 10 - 1);
}

TEST_F(VirtualCounter, ReadingsRestoreTheThreadAffinityAndQueryTheFrequencyOnce)
{
    // A mask of two processors other than the first: each reading moves the
    // thread to the first processor and puts this mask back.
    ASSERT_NE(SetThreadAffinityMask(GetCurrentThread(), 0x6), 0u);
    const std::uint64_t mask = standin::threadAffinityMask();
    const std::int64_t queriesBefore = standin::frequencyQueries();
    const std::uint64_t changesBefore = standin::affinityChanges();
    kx::Clock clock;
    for (int i = 0; i < 5; ++i)
        (void)clock.elapsed();
    EXPECT_EQ(standin::maskAtLastCounterRead(), 1u);
    EXPECT_EQ(standin::threadAffinityMask(), mask);
    EXPECT_EQ(standin::affinityChanges() - changesBefore, 12u); // restrict and restore per reading
    EXPECT_LE(standin::frequencyQueries() - queriesBefore, 1);
    if (standin::frequencyQueries() != queriesBefore) // the process's first reading
    {
        EXPECT_EQ(standin::maskAtLastFrequencyQuery(), 1u);
    }
    const std::int64_t queriesAfterFirstReadings = standin::frequencyQueries();
    (void)clock.elapsed();
    EXPECT_EQ(standin::frequencyQueries(), queriesAfterFirstReadings);
}
