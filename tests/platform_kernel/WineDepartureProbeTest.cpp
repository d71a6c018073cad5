// Where Wine departs from Windows in what a program reads back, asserted as
// platform/DIFFERENCES.md lists it: the stand-in gives what Windows documents,
// Wine its own value, so that a change on either side is seen.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
#ifdef _WIN32
constexpr bool underWine = true;
#else
constexpr bool underWine = false;
#endif
} // namespace

TEST(WineDepartureProbe, TimerPeriodLimits)
{
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(caps.wPeriodMin, 1u);
    std::printf("timer periods %u to %u\n", caps.wPeriodMin, caps.wPeriodMax);
    EXPECT_EQ(caps.wPeriodMax, underWine ? 65535u : 1000000u);
}

TEST(WineDepartureProbe, SystemTexts)
{
    wchar_t buffer[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND,
                                        0, buffer, 512, nullptr);
    const std::wstring text(buffer, length);
    std::printf("text of ERROR_FILE_NOT_FOUND: %ls\n", text.c_str());
    EXPECT_EQ(text, underWine ? L"File not found.\r\n"
                              : L"The system cannot find the file specified.\r\n");
}
