// Fonts and text over the real driver: loading failures, glyph metrics, text
// bounds, and that a drawn text's pixels lie inside its bounds. Runs over the
// stand-in and under Wine.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using drawtest::ErrCapture;
using drawtest::Frame;
using drawtest::pack;
using kx::Color;
using kx::FloatRect;
using kx::IntRect;

namespace
{

std::vector<char> fontBytes()
{
    std::ifstream file(drawtest::fontPath(), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
}

// The font with the tags of its kerning tables changed in the table
// directory: the same outlines, no pair kerned.
std::vector<char> withoutKerning(std::vector<char> bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::size_t tables = (std::size_t{at(4)} << 8) | at(5);
    for (std::size_t i = 0; i < tables; ++i)
    {
        char* tag = bytes.data() + 12 + 16 * i;
        if (std::string(tag, 4) == "kern" || std::string(tag, 4) == "GPOS")
            tag[0] = 'x';
    }
    return bytes;
}

const std::uint32_t black = pack(Color(0, 0, 0, 255));

class TextPixels : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(font.loadFromFile(drawtest::fontPath())); }

    Frame drawn(const kx::Text& text)
    {
        window.clear();
        window.draw(text);
        EXPECT_TRUE(window.setActive(true));
        Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        return frame;
    }

    kx::Font font;
    drawtest::NativeView view;
    kx::RenderWindow window{view.handle()};
};

} // namespace

TEST(FontLoading, BadInputFailsWithOneLineAndKeepsTheFont)
{
    const std::vector<char> whole = fontBytes();
    ASSERT_GT(whole.size(), 1000u) << "the font file is missing";
    // The table directory survives the cut, the tables it lists do not.
    const std::vector<char> truncated(whole.begin(), whole.begin() + 400);
    const std::string garbage = "this is not a font file, only some text of no use";
    std::vector<char> badTableCount(whole.begin(), whole.begin() + 4096);
    badTableCount[4] = static_cast<char>(0x7F); // 32 000 tables claimed

    struct Case
    {
        const char* name;
        const void* data;
        std::size_t size;
    };
    const Case cases[] = {
        {"garbage", garbage.data(), garbage.size()},
        {"truncated", truncated.data(), truncated.size()},
        {"table count beyond the data", badTableCount.data(), badTableCount.size()},
        {"empty", garbage.data(), 0},
        {"null", nullptr, 100},
    };
    kx::Font font;
    ASSERT_TRUE(font.loadFromMemory(whole.data(), whole.size()));
    const float spacing = font.getLineSpacing(20);
    EXPECT_GT(spacing, 20.f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ErrCapture capture;
        EXPECT_FALSE(font.loadFromMemory(c.data, c.size));
        EXPECT_EQ(capture.text(), "Failed to load font (the data is not a TrueType font)\n");
        EXPECT_EQ(font.getLineSpacing(20), spacing);
    }

    ErrCapture capture;
    EXPECT_FALSE(font.loadFromFile("missing.ttf"));
    EXPECT_EQ(capture.text(), "Failed to load font \"missing.ttf\" (failed to open the file)\n");
}

TEST(FontGlyphs, MetricsAreWholePixelsAndBlanksTakeNoTexels)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    const kx::Glyph& h = font.getGlyph(U'H', 20);
    EXPECT_GT(h.advance, 0.f);
    EXPECT_LT(h.bounds.top, 0.f); // above the baseline
    EXPECT_EQ(h.bounds.top + h.bounds.height, 0.f) << "H stands on the baseline";
    EXPECT_EQ(h.bounds.width, static_cast<float>(h.textureRect.width));
    EXPECT_EQ(h.bounds.height, static_cast<float>(h.textureRect.height));
    EXPECT_EQ(&font.getGlyph(U'H', 20), &h) << "rasterised once";

    const kx::Glyph& space = font.getGlyph(U' ', 20);
    EXPECT_GT(space.advance, 0.f);
    EXPECT_EQ(space.textureRect, IntRect());

    // A larger size is a glyph of its own, in an atlas of its own.
    EXPECT_GT(font.getGlyph(U'H', 40).bounds.height, h.bounds.height);
    EXPECT_NE(&font.getTexture(20), &font.getTexture(40));
    EXPECT_EQ(font.getKerning(U'A', U'V', 20), std::round(font.getKerning(U'A', U'V', 20)));
    EXPECT_LT(font.getKerning(U'A', U'V', 40), 0.f) << "the pair is kerned closer";
    EXPECT_EQ(kx::Font().getGlyph(U'H', 20).advance, 0.f) << "no font, no glyph";

    for (std::uint32_t size : {11u, 20u, 37u})
        for (char32_t character : {U'H', U'i', U'W', U' ', U'7'})
        {
            const float advance = font.getGlyph(character, size).advance;
            EXPECT_EQ(advance, std::round(advance)) << size << " " << character;
        }
}

TEST(FontGlyphs, KerningIsKeptPerSizeAndForgottenWhenTheFontIsReloaded)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    const float small = font.getKerning(U'A', U'V', 12);
    const float large = font.getKerning(U'A', U'V', 40);
    EXPECT_LT(large, small) << "each size has kerning of its own";
    EXPECT_EQ(font.getKerning(U'A', U'V', 40), large) << "asked again";
    EXPECT_EQ(font.getKerning(U'A', U'V', 0), 0.f);
    EXPECT_EQ(font.getKerning(0, U'V', 40), 0.f);

    const std::vector<char> plain = withoutKerning(fontBytes());
    ASSERT_TRUE(font.loadFromMemory(plain.data(), plain.size()));
    EXPECT_EQ(font.getKerning(U'A', U'V', 40), 0.f) << "the reloaded font's kerning";
    EXPECT_EQ(font.getKerning(U'A', U'V', 12), 0.f);
    kx::Text text(kx::String("AV"), font, 40);
    const float unkerned = text.getLocalBounds().width;

    const std::vector<char> kerned = fontBytes();
    ASSERT_TRUE(font.loadFromMemory(kerned.data(), kerned.size()));
    EXPECT_EQ(font.getKerning(U'A', U'V', 40), large);
    EXPECT_EQ(kx::Text(kx::String("AV"), font, 40).getLocalBounds().width, unkerned + large);
}

TEST(TextBounds, FollowTheStringSizeAndSpacing)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    const kx::Glyph& h = font.getGlyph(U'H', 24);

    kx::Text one(kx::String("H"), font, 24);
    const FloatRect single = one.getLocalBounds();
    EXPECT_EQ(single.left, h.bounds.left);
    EXPECT_EQ(single.top, 24 + h.bounds.top) << "the first baseline lies at the size";
    EXPECT_EQ(single.height, h.bounds.height);

    kx::Text lines(kx::String("H\nH"), font, 24);
    EXPECT_EQ(lines.getLocalBounds().height, font.getLineSpacing(24) + h.bounds.height);

    kx::Text pair(kx::String("HH"), font, 24);
    const float width = pair.getLocalBounds().width;
    pair.setLetterSpacing(5.f);
    EXPECT_EQ(pair.getLocalBounds().width, width + 5.f);

    pair.setPosition(100, 40);
    EXPECT_EQ(pair.getGlobalBounds().left, 100 + pair.getLocalBounds().left);
    EXPECT_EQ(pair.getGlobalBounds().top, 40 + pair.getLocalBounds().top);

    // The pen moves by the advance plus the pair's kerning.
    const kx::Glyph& a = font.getGlyph(U'A', 24);
    const kx::Glyph& v = font.getGlyph(U'V', 24);
    const float kerning = font.getKerning(U'A', U'V', 24);
    ASSERT_NE(kerning, 0.f);
    kx::Text kerned(kx::String("AV"), font, 24);
    EXPECT_EQ(kerned.getLocalBounds().left, a.bounds.left);
    EXPECT_EQ(kerned.getLocalBounds().left + kerned.getLocalBounds().width,
              a.advance + kerning + v.bounds.left + v.bounds.width);

    EXPECT_EQ(kx::Text().getLocalBounds(), FloatRect()) << "no font";
    EXPECT_EQ(kx::Text(kx::String("  "), font).getLocalBounds(), FloatRect()) << "blanks";
}

// A tab moves on to the next multiple of four spaces' advance (the next one
// even from a stop), measured from the start of its line.
TEST(TextBounds, TabsStopEveryFourSpaces)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    ASSERT_LT(font.getGlyph(U'H', 24).advance, 4 * font.getGlyph(U' ', 24).advance);
    const auto rightEdge = [&font](const char* string, float letterSpacing)
    {
        kx::Text text(kx::String(string), font, 24);
        text.setLetterSpacing(letterSpacing);
        const FloatRect bounds = text.getLocalBounds();
        return bounds.left + bounds.width;
    };
    struct Case
    {
        const char* withTabs;
        const char* withSpaces;
    } cases[] = {
        {"\tH", "    H"},         {"H\tH", "    H"},      {"  \tH", "    H"},
        {"    \tH", "        H"}, {"\t\tH", "        H"}, {"H\n\tH", "H\n    H"},
    };
    for (float letterSpacing : {0.f, 3.f})
        for (const Case& c : cases)
            EXPECT_EQ(rightEdge(c.withTabs, letterSpacing), rightEdge(c.withSpaces, letterSpacing))
                << c.withTabs << " with letter spacing " << letterSpacing;
}

TEST_F(TextPixels, GlyphPixelsLieInsideTheBoundsAndFillThem)
{
    kx::Text text(kx::String("Hg"), font, 24);
    text.setPosition(20, 30);
    const Frame frame = drawn(text);
    const FloatRect bounds = text.getGlobalBounds();
    const IntRect expected(static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                           static_cast<int>(bounds.width), static_cast<int>(bounds.height));
    const IntRect lit = drawtest::litBounds(frame, black);
    ASSERT_NE(lit, IntRect()) << "nothing drawn";
    // Every lit pixel inside; the outermost ones within a pixel of the edges,
    // where the outline's coverage may round to nothing.
    EXPECT_GE(lit.left, expected.left);
    EXPECT_GE(lit.top, expected.top);
    EXPECT_LE(lit.left + lit.width, expected.left + expected.width);
    EXPECT_LE(lit.top + lit.height, expected.top + expected.height);
    EXPECT_LE(lit.left - expected.left, 1);
    EXPECT_LE(lit.top - expected.top, 1);
    EXPECT_LE(expected.left + expected.width - (lit.left + lit.width), 1);
    EXPECT_LE(expected.top + expected.height - (lit.top + lit.height), 1);
    // The H's stems are solid: its middle row at the left stem is white.
    const kx::Glyph& h = font.getGlyph(U'H', 24);
    const int stemX = 20 + static_cast<int>(h.bounds.left) + 1;
    const int middleY = 30 + 24 + static_cast<int>(h.bounds.top / 2);
    EXPECT_EQ(frame.at(stemX, middleY), pack(Color(255, 255, 255, 255)));
}

TEST_F(TextPixels, FillColourTintsEveryGlyphPixel)
{
    kx::Text text(kx::String("H"), font, 24);
    text.setFillColor(Color(255, 0, 0, 255));
    const Frame frame = drawn(text);
    int lit = 0;
    for (std::uint32_t pixel : frame.pixels)
    {
        if (pixel == black)
            continue;
        ++lit;
        EXPECT_EQ(pixel & 0x00FFFF00u, 0u) << std::hex << pixel;
    }
    EXPECT_GT(lit, 20);
}
