// Mistakes that used to do nothing in silence each write one line, once per
// process: a text with characters but no font, drawing into a closed window
// and a window asked for with a side of zero. A program of its own, so that
// no other test has written them first.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Text.hpp>

#include <gtest/gtest.h>

#include <string>

using drawtest::ErrCapture;

namespace
{

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::size_t lineCount(const std::string& text)
{
    return countOf(text, "\n");
}

TEST(UsageLines, ATextWithoutAFontSaysSoOnceAndOnlyWhenItHasCharacters)
{
    drawtest::NativeView view;
    kx::RenderWindow window(view.handle());
    ErrCapture capture;
    window.draw(kx::Text());
    EXPECT_EQ(capture.text(), "") << "an empty text has nothing to show";

    kx::Text text;
    text.setString(kx::String("Score"));
    window.draw(text);
    window.draw(text);
    window.draw(kx::Text(text));
    EXPECT_EQ(capture.text(),
              "A text without a font draws nothing: give it one with Text::setFont\n");
}

TEST(UsageLines, DrawingIntoAClosedWindowSaysSoOnce)
{
    kx::RenderWindow window(kx::VideoMode(64, 48), "closed");
    ASSERT_TRUE(window.isOpen());
    window.close();
    ErrCapture capture;
    const kx::RectangleShape shape(kx::Vector2f(10.f, 10.f));
    window.clear();
    window.draw(shape);
    window.draw(shape);
    EXPECT_EQ(capture.text(),
              "Drawing into a closed window does nothing: check isOpen() before drawing\n");
    EXPECT_FALSE(window.setActive(true)) << "still nothing to draw with";
}

TEST(UsageLines, AWindowWithASideOfZeroSaysSoOnce)
{
    ErrCapture capture;
    {
        kx::RenderWindow sized(kx::VideoMode(64, 48), "sized");
    }
    EXPECT_EQ(capture.text(), "") << "a window with an area";
    {
        kx::RenderWindow flat(kx::VideoMode(200, 0), "flat");
        kx::RenderWindow thin(kx::VideoMode(0, 200), "thin");
        EXPECT_TRUE(flat.isOpen()) << "made all the same";
        EXPECT_TRUE(thin.isOpen()) << "made all the same";
    }
    const std::string text = capture.text();
    EXPECT_EQ(countOf(text, "A window of 200 x 0 pixels was asked for: nothing drawn into it "
                            "can be seen\n"),
              1u)
        << text;
    EXPECT_EQ(lineCount(text), 1u) << text;
}

} // namespace
