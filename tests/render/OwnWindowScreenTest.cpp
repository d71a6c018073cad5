// A render window the library creates shows on the screen exactly the frame
// it drew: the screen under the client area, grabbed after display, against
// the same frame read back in-process before it. Runs over the stand-in and,
// in the MinGW build, under Wine (where top-level OpenGL windows reach the X
// screen).
#include "RenderTestSupport.hpp"
#include "ScreenGrab.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <sstream>

namespace
{

using rendertest::ErrCapture;

std::string firstMismatches(const std::vector<std::uint32_t>& expected,
                            const std::vector<std::uint32_t>& actual, int width)
{
    std::ostringstream out;
    int shown = 0;
    for (std::size_t i = 0; i < expected.size() && shown < 5; ++i)
        if ((expected[i] | 0xFF000000u) != actual[i])
        {
            out << std::hex << "(" << std::dec << i % width << ", " << i / width << "): drew 0x"
                << std::hex << expected[i] << ", screen 0x" << actual[i] << "\n";
            ++shown;
        }
    return out.str();
}

TEST(OwnRenderWindow, TheScreenShowsTheFrameItDrew)
{
    ErrCapture errors;
    constexpr int width = 160;
    constexpr int height = 120;
    kx::RenderWindow window(kx::VideoMode(width, height, 32), "screen", kx::Style::Titlebar);
    ASSERT_TRUE(window.isOpen());
    auto texture = rendertest::makePictureTexture();
    kx::Sprite sprite(*texture);
    sprite.setPosition(kx::Vector2f(40, 30));

    window.clear(kx::Color(30, 60, 90, 255));
    window.draw(sprite);
    const std::vector<std::uint32_t> drawn = rendertest::readFrame(width, height);
    window.display();

    // Under Wine the frame reaches the X screen at the X server's pace: the
    // screen is grabbed until it shows the frame, or for at most 10 seconds.
    POINT origin{0, 0};
    ClientToScreen(window.getSystemHandle(), &origin);
    std::vector<std::uint32_t> screen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do
    {
        rendertest::pumpMessages();
        Sleep(10);
        screen = rendertest::grabScreen(origin.x, origin.y, width, height);
    } while ((screen.size() != drawn.size() || !firstMismatches(drawn, screen, width).empty()) &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(screen.size(), drawn.size());
    // The scene holds the clear colour and every colour of the picture.
    EXPECT_EQ(drawn[0], 0xFF5A3C1Eu);
    EXPECT_EQ(drawn[(30 + 2) * width + 40 + 2], rendertest::pictureTexel(2, 2));
    EXPECT_EQ(drawn[(30 + 20) * width + 40 + 60], rendertest::pictureTexel(60, 20));
    EXPECT_EQ(firstMismatches(drawn, screen, width), "");
    EXPECT_EQ(errors.text(), "");
}

} // namespace
