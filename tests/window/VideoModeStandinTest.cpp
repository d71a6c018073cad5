#include <kelmo/window/VideoMode.hpp>

#include <standin/failure_control.hpp>
#include <standin/window_control.hpp>

#include <gtest/gtest.h>

namespace
{
class DesktopMode : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ChangeDisplaySettingsW(nullptr, 0);
        standin::setDisplaySizes({});
        standin::setDesktopSize(1920, 1080);
        standin::setDesktopDepth(32);
        standin::resetSystemFailures();
    }
};

TEST_F(DesktopMode, FollowsChangesOfTheDesktopBetweenCalls)
{
    EXPECT_EQ(kx::VideoMode(1920, 1080, 32), kx::VideoMode::getDesktopMode());
    standin::setDesktopSize(1280, 720);
    standin::setDesktopDepth(16);
    EXPECT_EQ(kx::VideoMode(1280, 720, 16), kx::VideoMode::getDesktopMode());
}

// Without a depth, a mode takes the desktop's at the time it is made.
TEST_F(DesktopMode, AModeWithoutADepthTakesTheDesktopsDepth)
{
    EXPECT_EQ(kx::VideoMode(800, 600), kx::VideoMode(800, 600, 32));
    standin::setDesktopDepth(16);
    EXPECT_EQ(kx::VideoMode(800, 600), kx::VideoMode(800, 600, 16));
    EXPECT_EQ(kx::VideoMode(800, 600, 24).bitsPerPixel, 24u) << "a given depth stays";
}

TEST_F(DesktopMode, EnumDisplaySettingsRefusesAnUnknownDeviceAndAMissingRecord)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    EXPECT_FALSE(EnumDisplaySettingsW(L"\\\\.\\DISPLAY9", ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, nullptr));
    EXPECT_TRUE(EnumDisplaySettingsW(nullptr, 0, &mode));
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 1000, &mode));
}

DEVMODEW sizeRequest(DWORD width, DWORD height)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

// A display that offers more sizes lists each at three depths and switches
// the desktop to them; going back restores the registry's mode.
TEST_F(DesktopMode, OfferedSizesAreListedAndSwitchedTo)
{
    standin::setDisplaySizes({SIZE{1920, 1080}, SIZE{1280, 720}});
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, 3, &mode));
    EXPECT_EQ(1280u, mode.dmPelsWidth);
    EXPECT_EQ(32u, mode.dmBitsPerPel);
    EXPECT_TRUE(EnumDisplaySettingsW(nullptr, 5, &mode));
    EXPECT_EQ(8u, mode.dmBitsPerPel);
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 6, &mode));

    DEVMODEW smaller = sizeRequest(1280, 720);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsW(&smaller, CDS_FULLSCREEN));
    EXPECT_EQ(1280, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(720, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(kx::VideoMode(1280, 720, 32), kx::VideoMode::getDesktopMode());
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_REGISTRY_SETTINGS, &mode));
    EXPECT_EQ(1920u, mode.dmPelsWidth) << "a fullscreen change is not remembered";

    DEVMODEW unlisted = sizeRequest(800, 600);
    EXPECT_EQ(DISP_CHANGE_BADMODE, ChangeDisplaySettingsW(&unlisted, CDS_FULLSCREEN));
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsW(nullptr, 0));
    EXPECT_EQ(kx::VideoMode(1920, 1080, 32), kx::VideoMode::getDesktopMode());
}

// A change made in the display's own settings becomes the mode to return to.
TEST_F(DesktopMode, AChangeFromOutsideIsTheModeToReturnTo)
{
    standin::setDesktopSize(1280, 720);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsW(nullptr, 0));
    EXPECT_EQ(kx::VideoMode(1280, 720, 32), kx::VideoMode::getDesktopMode());
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, 0, &mode));
    EXPECT_EQ(1280u, mode.dmPelsWidth) << "by default the display offers its own size";
}

// The sizes come in any order and may repeat; the list has each mode once,
// by width, then height, then depth, largest first.
TEST_F(DesktopMode, FullscreenModesAreTheDisplaysSortedBestFirst)
{
    standin::setDisplaySizes(
        {SIZE{800, 600}, SIZE{1920, 1080}, SIZE{1280, 1024}, SIZE{1280, 720}, SIZE{800, 600}});
    const std::vector<kx::VideoMode> expected = {
        {1920, 1080, 32}, {1920, 1080, 16}, {1920, 1080, 8}, {1280, 1024, 32},
        {1280, 1024, 16}, {1280, 1024, 8},  {1280, 720, 32}, {1280, 720, 16},
        {1280, 720, 8},   {800, 600, 32},   {800, 600, 16},  {800, 600, 8},
    };
    EXPECT_EQ(kx::VideoMode::getFullscreenModes(), expected);

    standin::setDisplaySizes({});
    const std::vector<kx::VideoMode> own = {{1920, 1080, 32}, {1920, 1080, 16}, {1920, 1080, 8}};
    EXPECT_EQ(kx::VideoMode::getFullscreenModes(), own) << "by default the desktop's size alone";
}

TEST_F(DesktopMode, AModeIsValidWhenTheDisplayOffersIt)
{
    standin::setDisplaySizes({SIZE{1920, 1080}, SIZE{1024, 768}});
    struct Case
    {
        kx::VideoMode mode;
        bool valid;
    };
    const Case cases[] = {
        {{1920, 1080, 32}, true}, {{1024, 768, 8}, true},   {{1024, 768, 16}, true},
        {{1024, 768, 24}, false}, {{768, 1024, 32}, false}, {{1024, 767, 32}, false},
        {{800, 600, 32}, false},  {{0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mode.isValid(), c.valid)
            << c.mode.width << " x " << c.mode.height << " x " << c.mode.bitsPerPixel;
    standin::setDisplaySizes({SIZE{1920, 1080}});
    EXPECT_FALSE(kx::VideoMode(1024, 768, 32).isValid()) << "asked afresh";
}

TEST_F(DesktopMode, NoModesWhenTheDisplayCannotBeQueried)
{
    standin::failSystemCall("EnumDisplaySettingsW", ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(kx::VideoMode::getFullscreenModes().empty());
    EXPECT_FALSE(kx::VideoMode(1920, 1080, 32).isValid());
}
} // namespace
