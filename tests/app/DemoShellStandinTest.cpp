// The demo shell on the stand-in, driven as a person would: a click on
// "Quit", the close box, and a look at the desktop while it runs.
#include "Shell.hpp"

#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace
{
class DemoShell : public ::testing::Test
{
protected:
    void SetUp() override { standin::resetInput(); }
    void TearDown() override { standin::resetInput(); }
};

TEST_F(DemoShell, ClickOnQuitEndsTheLoopWithZeroAndCleansUp)
{
    const int classesBefore = standin::registeredClasses();
    // Queued now, routed once the loop runs over the demo's windows.
    standin::clickAt(803, 682);
    EXPECT_EQ(0, demoMain(0, nullptr));
    EXPECT_EQ(0, standin::liveWindows());
    EXPECT_EQ(classesBefore, standin::registeredClasses());
}

TEST_F(DemoShell, ClosingTheMainWindowEndsTheLoopWithZero)
{
    standin::closeTopLevelWindowsAfter(0.2);
    EXPECT_EQ(0, demoMain(0, nullptr));
    EXPECT_EQ(0, standin::liveWindows());
}

// Alt+Space opens the window menu only through the character that the
// loop's TranslateMessage makes of the keys (WM_SYSCHAR).
TEST_F(DemoShell, AltSpaceOpensTheWindowMenu)
{
    const int menusBefore = standin::windowMenuLoops();
    standin::pressKey(VK_MENU);
    standin::pressKey(VK_SPACE);
    standin::releaseKey(VK_SPACE);
    standin::releaseKey(VK_MENU);
    standin::closeTopLevelWindowsAfter(0.3);
    EXPECT_EQ(0, demoMain(0, nullptr));
    EXPECT_EQ(menusBefore + 1, standin::windowMenuLoops());
}

TEST_F(DemoShell, PressOnQuitReleasedElsewhereDoesNotQuit)
{
    standin::moveMouse(803, 682);
    standin::pressMouseButton(standin::MouseButton::Left);
    standin::moveMouse(500, 500);
    standin::releaseMouseButton(standin::MouseButton::Left);
    const auto start = std::chrono::steady_clock::now();
    standin::closeTopLevelWindowsAfter(0.3);
    EXPECT_EQ(0, demoMain(0, nullptr));
    // Only the close, not the press, ended the loop.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

struct Pixel
{
    int x, y;
};

class DemoCapture : public DemoShell
{
protected:
    std::uint32_t at(int x, int y) const
    {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }

    void load(const std::string& file)
    {
        int channels = 0;
        pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(nullptr, pixels);
    }

    void TearDown() override
    {
        stbi_image_free(pixels);
        DemoShell::TearDown();
    }

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

TEST_F(DemoCapture, ShowsTheWindowTheButtonWithItsTextAndBothViews)
{
    const std::string file = "demo_capture_test.png";
    std::remove(file.c_str());
    standin::closeTopLevelWindowsAfter(0.2, file);
    ASSERT_EQ(0, demoMain(0, nullptr));
    load(file);
    ASSERT_EQ(1920, width);
    ASSERT_EQ(1080, height);
    const std::uint32_t client = at(203 + 5, 222 + 470);
    const std::uint32_t view1 = at(203 + 170, 222 + 220);
    const std::uint32_t view2 = at(203 + 490, 222 + 220);
    EXPECT_EQ(0xFFFFFFu, client) << "the class brush COLOR_SCROLLBAR";
    EXPECT_EQ(0xF5F5F5u, view1) << "a STATIC's face";
    EXPECT_EQ(view1, view2);
    EXPECT_NE(at(100, 100), client) << "the desktop differs from the window";
    int dark = 0;
    for (int y = 222 + 445; y < 222 + 475; ++y)
        for (int x = 203 + 565; x < 203 + 635; ++x)
            dark += at(x, y) == 0 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the button's text";
    EXPECT_EQ(0xF5F5F5u, at(803, 672)) << "the button's face above its text";
}

TEST_F(DemoCapture, ViewsAndButtonSitExactlyWhereTheShellPutsThem)
{
    const std::string file = "demo_layout_test.png";
    std::remove(file.c_str());
    standin::closeTopLevelWindowsAfter(0.2, file);
    ASSERT_EQ(0, demoMain(0, nullptr));
    load(file);
    // Client coordinates of the main window, whose client area starts at
    // (203, 222) on the desktop: the first and last pixel of each edge of
    // the views (a STATIC's face) and of the button's dark lower-right frame,
    // with the client's white just outside.
    const std::uint32_t face = 0xF5F5F5u, white = 0xFFFFFFu, shadow = 0x6A6A6Au;
    struct Case
    {
        const char* what;
        int x, y;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"view 1 left", 20, 200, face},      {"left of view 1", 19, 200, white},
        {"view 1 top", 170, 20, face},       {"above view 1", 170, 19, white},
        {"view 1 right", 319, 200, face},    {"right of view 1", 320, 200, white},
        {"view 1 bottom", 170, 419, face},   {"below view 1", 170, 420, white},
        {"view 2 left", 340, 200, face},     {"left of view 2", 339, 200, white},
        {"view 2 top", 490, 20, face},       {"above view 2", 490, 19, white},
        {"view 2 right", 639, 200, face},    {"right of view 2", 640, 200, white},
        {"view 2 bottom", 490, 419, face},   {"below view 2", 490, 420, white},
        {"button right", 639, 460, shadow},  {"right of the button", 640, 460, white},
        {"button bottom", 600, 479, shadow}, {"below the button", 600, 480, white},
        {"button face", 565, 445, face},     {"left of the button", 559, 445, white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, at(203 + c.x, 222 + c.y)) << c.what;

    // The stand-in's font draws "Quit" with this many dark pixels; another
    // text of the button gives another count.
    int dark = 0;
    for (int y = 222 + 440; y < 222 + 479; ++y)
        for (int x = 203 + 561; x < 203 + 639; ++x)
            dark += at(x, y) == 0 ? 1 : 0;
    EXPECT_EQ(41, dark) << "the button's text";
}
} // namespace
