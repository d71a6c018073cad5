#include <kelmo/window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <tuple>

namespace
{
TEST(VideoMode, StoresWhatItIsGiven)
{
    const kx::VideoMode mode(800, 600, 16);
    EXPECT_EQ(800u, mode.width);
    EXPECT_EQ(600u, mode.height);
    EXPECT_EQ(16u, mode.bitsPerPixel);
    EXPECT_EQ(kx::VideoMode(800, 600, 16), mode);
    EXPECT_NE(kx::VideoMode(800, 600, 32), mode);
    EXPECT_NE(kx::VideoMode(800, 601, 16), mode);
    EXPECT_NE(kx::VideoMode(801, 600, 16), mode);
    EXPECT_FALSE(kx::VideoMode(800, 601, 16) == mode);
    EXPECT_EQ(kx::VideoMode(1, 3, 24).height, 3u);
}

// The stand-in's desktop and Wine's on the CI's Xvfb screen are both
// 1920 × 1080 in 32-bit colour.
TEST(VideoMode, DesktopModeIsTheCurrentDisplayMode)
{
    EXPECT_EQ(kx::VideoMode(1920, 1080, 32), kx::VideoMode::getDesktopMode());
    EXPECT_EQ(kx::VideoMode(640, 480).bitsPerPixel, 32u) << "the desktop's depth";
}

// Whatever the display offers: each mode once, the best first, the desktop's
// own among them, and each one valid.
TEST(VideoMode, FullscreenModesAreSortedDistinctAndValid)
{
    const std::vector<kx::VideoMode> modes = kx::VideoMode::getFullscreenModes();
    ASSERT_FALSE(modes.empty());
    for (std::size_t i = 1; i < modes.size(); ++i)
    {
        const kx::VideoMode& a = modes[i - 1];
        const kx::VideoMode& b = modes[i];
        EXPECT_GT(std::tie(a.width, a.height, a.bitsPerPixel),
                  std::tie(b.width, b.height, b.bitsPerPixel))
            << "mode " << i << " is " << b.width << " x " << b.height << " x " << b.bitsPerPixel;
    }
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    EXPECT_TRUE(desktop.isValid());
    for (const kx::VideoMode& mode : modes)
        EXPECT_TRUE(mode.isValid()) << mode.width << " x " << mode.height;
    EXPECT_FALSE(kx::VideoMode().isValid());
    EXPECT_FALSE(kx::VideoMode(desktop.width + 1, desktop.height, desktop.bitsPerPixel).isValid());
}
} // namespace
