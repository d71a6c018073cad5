// Timer periods and thread affinity in the stand-in.
#include <windows.h>
#include <mmsystem.h>

#include <standin/kernel_control.hpp>

#include <gtest/gtest.h>

TEST(TimerPeriods, AreRefusedOnlyOutsideTheDeviceRange)
{
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), static_cast<MMRESULT>(TIMERR_NOERROR));
    static_assert(sizeof(TIMECAPS) == 8, "TIMECAPS is two UINTs");
    EXPECT_EQ(timeGetDevCaps(&caps, 4), static_cast<MMRESULT>(TIMERR_NOCANDO));
    EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
    EXPECT_EQ(timeEndPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
    // An end without a begin succeeds and leaves nothing outstanding.
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(standin::outstandingTimerPeriods(), 0);
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(standin::outstandingTimerPeriods(), 1);
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(standin::outstandingTimerPeriods(), 0);
}

TEST(ThreadAffinity, ReturnsThePreviousMaskAndRefusesEmptyMasks)
{
    // The lowest processor the process may use: a launcher may have taken
    // processor 0 away from it, and Windows refuses a mask outside its own.
    const std::uint64_t allowed = standin::threadAffinityMask();
    const DWORD_PTR lowest = static_cast<DWORD_PTR>(allowed & (~allowed + 1));
    const DWORD_PTR original = SetThreadAffinityMask(GetCurrentThread(), lowest);
    ASSERT_NE(original, 0u);
    EXPECT_EQ(original, allowed);
    EXPECT_EQ(standin::threadAffinityMask(), lowest);
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), original), lowest);
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(standin::threadAffinityMask(), original);
}
