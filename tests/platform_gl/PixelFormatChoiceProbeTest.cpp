// ChoosePixelFormat gives the closest match to what is asked for, even where
// nothing matches exactly. Runs on the stand-in and under Wine alike.
#include "GlTestWindow.hpp"

#include <gtest/gtest.h>

TEST(PixelFormatChoiceProbe, ARequestWithoutDoubleBufferingStillGetsAFormat)
{
    GlTestWindow window;
    ASSERT_NE(window.dc, nullptr);
    PIXELFORMATDESCRIPTOR request = GlTestWindow::request();
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    const int format = ChoosePixelFormat(window.dc, &request);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR chosen = {};
    ASSERT_GT(DescribePixelFormat(window.dc, format, sizeof chosen, &chosen), 0);
    EXPECT_TRUE(chosen.dwFlags & PFD_DRAW_TO_WINDOW);
    EXPECT_TRUE(chosen.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_EQ(chosen.iPixelType, PFD_TYPE_RGBA);
    std::printf("chosen: flags 0x%lx, colour %d, depth %d\n",
                static_cast<unsigned long>(chosen.dwFlags), chosen.cColorBits, chosen.cDepthBits);
}
