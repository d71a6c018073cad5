// The display's modes as EnumDisplaySettingsW lists them and as
// ChangeDisplaySettingsW switches among them, checked on the stand-in and
// under Wine alike. Both show a one-screen display (Xvfb's under Wine) of
// 1920 × 1080 that offers its one size at 32, 16 and 8 bits per pixel.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace kxtest;

namespace
{
// Put in the last error before a call, so a read afterwards tells a call that set an error from
// one that left it alone.
const DWORD untouched = 0xDEAD;

// The system reads dmSize to learn which layout of the structure it was handed, so it is set
// before any call. All else stays zero, and with dmFields at 0 the mode requests nothing yet.
DEVMODEW emptyMode()
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    return mode;
}

DEVMODEW requestFor(DWORD width, DWORD height, DWORD bitsPerPixel)
{
    DEVMODEW mode = emptyMode();
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bitsPerPixel;
    // Only members named in dmFields count in a request; without these bits the three values above
    // would be ignored.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return mode;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// After a failure the zeroed mode is still returned, so the caller's comparison with 1920 or 32
// fails as well.
DEVMODEW currentMode()
{
    DEVMODEW mode = emptyMode();
    EXPECT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    return mode;
}

// Keeps two top-level windows, one visible and one not, and a log narrowed to WM_DISPLAYCHANGE.
// Tests go through change(), then compare the log with announced() or expect it to be empty.
class DisplayModeProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log().clear();
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        nameNextWindow("shown");
        shown =
            CreateWindowExA(0, RecordingClass::name(), "shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            100, 100, 400, 300, nullptr, nullptr, instance, nullptr);
        nameNextWindow("hidden");
        // A popup without WS_VISIBLE and without a parent: top-level, yet never shown, which is
        // what lets the tests see that hidden windows are told too.
        hidden = CreateWindowExA(0, RecordingClass::name(), "hidden", WS_POPUP, 10, 10, 50, 50,
                                 nullptr, nullptr, instance, nullptr);
        // The messages of creation are taken and dropped before the filter is set, so the tests
        // start from an empty log.
        pumpMessages();
        log().clear();
        log().keepOnly({WM_DISPLAYCHANGE});
    }

    void TearDown() override
    {
        log().keepOnly({});
        // Null with flags 0 goes back to the default mode, so a test that stopped at 16 bits does
        // not pass that depth on to the next one.
        ChangeDisplaySettingsW(nullptr, 0);
        DestroyWindow(hidden);
        DestroyWindow(shown);
        pumpMessages();
    }

    // The change's result, with the messages sent to the windows during the call.
    LONG change(DEVMODEW* mode, DWORD flags)
    {
        // Cleared on entry and not on return, so the caller finds just this call's messages in the
        // log. No messages are pumped here: the comparisons rely on WM_DISPLAYCHANGE being sent
        // during the call rather than posted.
        log().clear();
        const LONG result = ChangeDisplaySettingsW(mode, flags);
        // A null mode is a valid argument, the way back to the default, and is printed as 0x0 at 0
        // bits.
        const unsigned long width = mode ? mode->dmPelsWidth : 0;
        const unsigned long height = mode ? mode->dmPelsHeight : 0;
        const unsigned long depth = mode ? mode->dmBitsPerPel : 0;
        std::printf("--- change to %lux%lu at %lu bits, flags %lx: %ld\n%s", width, height, depth,
                    static_cast<unsigned long>(flags), static_cast<long>(result),
                    describe(log().seen()).c_str());
        return result;
    }

    // Every top-level window hears of the mode, hidden ones too.
    static std::vector<ExpectedMessage> announced(WPARAM bitsPerPixel)
    {
        // The width goes in the low word and the height in the high word: 1080 is 0x0438 and 1920
        // is 0x0780, giving 0x04380780. The size is fixed because the changes that succeed here
        // differ only in depth.
        const LPARAM size = MAKELPARAM(1920, 1080);
        std::vector<ExpectedMessage> both{msgWL("hidden", WM_DISPLAYCHANGE, bitsPerPixel, size),
                                          msgWL("shown", WM_DISPLAYCHANGE, bitsPerPixel, size)};
        return both;
    }

    // As a member it is constructed before SetUp creates the windows and destroyed after TearDown
    // has destroyed them, so the class is registered as long as they exist.
    RecordingClass windowClass;
    HWND shown = nullptr;
    HWND hidden = nullptr;
};

TEST_F(DisplayModeProbe, ListsTheOneSizeAtThreeDepthsThenNoMoreFiles)
{
    const DWORD depths[] = {32, 16, 8};
    for (DWORD index = 0; index < 3; ++index)
    {
        // A fresh structure for each index, so values from the previous mode cannot satisfy the
        // checks.
        DEVMODEW mode = emptyMode();
        ASSERT_TRUE(EnumDisplaySettingsW(nullptr, index, &mode)) << index;
        EXPECT_EQ(1920u, mode.dmPelsWidth) << index;
        EXPECT_EQ(1080u, mode.dmPelsHeight) << index;
        EXPECT_EQ(depths[index], mode.dmBitsPerPel) << index;
        EXPECT_EQ(0u, mode.dmDisplayFrequency) << index;
        // Masked before comparing, since the system may report further fields besides these three.
        const DWORD needed = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
        EXPECT_EQ(needed, mode.dmFields & needed) << index;
    }
    DEVMODEW past = emptyMode();
    // Index 3 is the first past the three modes. Presetting the error shows that
    // ERROR_NO_MORE_FILES comes from this call.
    SetLastError(untouched);
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 3, &past));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
}

TEST_F(DisplayModeProbe, CurrentModeAndUnknownDevices)
{
    const DEVMODEW current = currentMode();
    EXPECT_EQ(1920u, current.dmPelsWidth);
    EXPECT_EQ(1080u, current.dmPelsHeight);
    EXPECT_EQ(32u, current.dmBitsPerPel);
    EXPECT_EQ(0u, current.dmDisplayFrequency);
    DEVMODEW named = emptyMode();
    EXPECT_TRUE(EnumDisplaySettingsW(L"\\\\.\\DISPLAY1", ENUM_CURRENT_SETTINGS, &named));
    for (const wchar_t* device : {L"\\\\.\\DISPLAY9", L"bogus"})
        for (DWORD index : {ENUM_CURRENT_SETTINGS, DWORD{0}})
        {
            DEVMODEW mode = emptyMode();
            SetLastError(untouched);
            EXPECT_FALSE(EnumDisplaySettingsW(device, index, &mode));
            // Wine leaves the last error as it was; the documentation names none.
            EXPECT_EQ(untouched, GetLastError());
        }
    // The same request succeeds on the default display in the next test, so the refusal here is
    // down to the device name.
    DEVMODEW request = requestFor(1920, 1080, 32);
    EXPECT_EQ(DISP_CHANGE_BADPARAM, ChangeDisplaySettingsExW(L"\\\\.\\DISPLAY9", &request, nullptr,
                                                             CDS_FULLSCREEN, nullptr));
}

TEST_F(DisplayModeProbe, TheCurrentModeFullscreenSucceedsAndIsAnnounced)
{
    DEVMODEW request = requestFor(1920, 1080, 32);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(&request, CDS_FULLSCREEN));
    EXPECT_TRUE(matchesSequence(log().seen(), announced(32)));
    // Width and height alone keep the current depth.
    DEVMODEW sizeOnly = emptyMode();
    sizeOnly.dmPelsWidth = 1920;
    sizeOnly.dmPelsHeight = 1080;
    // The depth member stays 0 and its bit is left out. An announcement of 32 shows that the 0 was
    // not taken as a depth.
    sizeOnly.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(&sizeOnly, CDS_FULLSCREEN));
    EXPECT_TRUE(matchesSequence(log().seen(), announced(32)));
    // A refresh rate is no obstacle when the display's is unknown.
    request.dmDisplayFrequency = 60;
    // Added to the three bits already there, so size and depth are still part of the request.
    request.dmFields |= DM_DISPLAYFREQUENCY;
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(&request, CDS_FULLSCREEN));
    EXPECT_TRUE(matchesSequence(log().seen(), announced(32)));
}

TEST_F(DisplayModeProbe, ATestChangesNothingAndTellsNoOne)
{
    // A depth that differs from the current 32, so a test that did apply the mode would show up in
    // currentMode() below.
    DEVMODEW request = requestFor(1920, 1080, 16);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(&request, CDS_TEST));
    EXPECT_TRUE(log().seen().empty());
    EXPECT_EQ(32u, currentMode().dmBitsPerPel);
}

TEST_F(DisplayModeProbe, ModesTheDisplayLacksAreRefused)
{
    struct Case
    {
        DWORD width, height, bitsPerPixel, flags;
    };
    // Sizes the display lacks are tried with all three flag values, and 24 bits at the right size
    // shows that the depth alone can cause the refusal.
    const Case cases[] = {
        {800, 600, 32, CDS_FULLSCREEN},
        {800, 600, 32, CDS_TEST},
        {1920, 1080, 24, CDS_FULLSCREEN},
        {1280, 720, 32, 0},
    };
    for (const Case& c : cases)
    {
        DEVMODEW request = requestFor(c.width, c.height, c.bitsPerPixel);
        EXPECT_EQ(DISP_CHANGE_BADMODE, change(&request, c.flags)) << c.width << "x" << c.height;
        EXPECT_TRUE(log().seen().empty());
        const DEVMODEW current = currentMode();
        EXPECT_EQ(1920u, current.dmPelsWidth);
        EXPECT_EQ(32u, current.dmBitsPerPel);
    }
}

TEST_F(DisplayModeProbe, AnotherDepthAndBackWithNullAndZero)
{
    DEVMODEW request = requestFor(1920, 1080, 16);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(&request, CDS_FULLSCREEN));
    EXPECT_TRUE(matchesSequence(log().seen(), announced(16)));
    EXPECT_EQ(16u, currentMode().dmBitsPerPel);
    // No size or depth is given, so the announced 32 bits can only come from the default mode.
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(nullptr, 0));
    EXPECT_TRUE(matchesSequence(log().seen(), announced(32)));
    EXPECT_EQ(32u, currentMode().dmBitsPerPel);
    // Going back when nothing changed is announced all the same.
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, change(nullptr, 0));
    EXPECT_TRUE(matchesSequence(log().seen(), announced(32)));
}
} // namespace
