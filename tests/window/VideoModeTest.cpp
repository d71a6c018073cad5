#include <kelmo/window/VideoMode.hpp>

#include <gtest/gtest.h>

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
} // namespace
