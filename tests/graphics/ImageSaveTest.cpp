// Images made in memory: filling, pixel access with its range checks, and
// saving to each file format and loading the file back.
#include "ErrCapture.hpp"
#include "ImageFixtures.hpp"

#include <kelmo/graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace
{

using fixtures::Bytes;
using kx::Color;
using kx::Image;
using testsupport::ErrCapture;

Bytes pixelsOf(const Image& image)
{
    ErrCapture quiet;
    const std::uint8_t* data = image.getPixelData();
    if (data == nullptr)
        return {};
    return Bytes(data, data + std::size_t{image.getSize().x} * image.getSize().y * 4);
}

Image patternImage(int width, int height)
{
    const Bytes rgba = fixtures::pattern(width, height);
    Image image;
    EXPECT_TRUE(image.create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                             rgba.data()));
    return image;
}

// Removes the file when the test ends, whether or not it was written.
struct RemovedAtEnd
{
    explicit RemovedAtEnd(std::string path) : path(std::move(path))
    {
        std::remove(this->path.c_str());
    }
    ~RemovedAtEnd() { std::remove(path.c_str()); }
    const std::string path;
};

bool exists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr)
        std::fclose(file);
    return file != nullptr;
}

std::string saveFailure(const std::string& path, const std::string& reason)
{
    return "Failed to save image \"" + path + "\". Reason: " + reason + "\n";
}

TEST(ImageCreate, FillsWithTheColourOrCopiesThePixels)
{
    Image image;
    ASSERT_TRUE(image.create(3, 2, Color(1, 2, 3, 4)));
    EXPECT_EQ(image.getSize(), kx::Vector2u(3, 2));
    Bytes expected(6 * 4);
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<std::uint8_t>(i % 4 + 1);
    EXPECT_EQ(pixelsOf(image), expected);

    Image black;
    ASSERT_TRUE(black.create(1, 1));
    EXPECT_EQ(black.getPixel(0, 0), Color::Black);

    const Bytes rgba = fixtures::pattern(4, 3);
    ASSERT_TRUE(image.create(4, 3, rgba.data()));
    EXPECT_EQ(image.getSize(), kx::Vector2u(4, 3));
    EXPECT_EQ(pixelsOf(image), rgba);
}

TEST(ImageCreate, EmptyHugeOrMissingPixels)
{
    Image image;
    ASSERT_TRUE(image.create(2, 2, Color::Red));
    // A zero side gives an empty image.
    ASSERT_TRUE(image.create(0, 5, Color::Red));
    EXPECT_EQ(image.getSize(), kx::Vector2u(0, 0));
    EXPECT_TRUE(pixelsOf(image).empty());
    // ...also when copied from pixels.
    const std::uint8_t texel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image.create(2, 2, Color::Red));
    ASSERT_TRUE(image.create(5, 0, texel));
    EXPECT_EQ(image.getSize(), kx::Vector2u(0, 0));
    EXPECT_TRUE(pixelsOf(image).empty());

    // Refusals keep the image as it was.
    ASSERT_TRUE(image.create(2, 2, Color::Red));
    ErrCapture capture;
    EXPECT_FALSE(image.create(65536, 65536, Color::Red));
    EXPECT_EQ(capture.text(), "Failed to create image, its size is too high (65536x65536, at "
                              "most 268435456 pixels)\n");
    capture.clear();
    EXPECT_FALSE(image.create(2, 2, static_cast<const std::uint8_t*>(nullptr)));
    EXPECT_EQ(capture.text(), "Failed to create image, no pixels given\n");
    EXPECT_EQ(image.getSize(), kx::Vector2u(2, 2));
    EXPECT_EQ(image.getPixel(1, 1), Color::Red);
}

TEST(ImagePixels, SetAndGetInsideTheImage)
{
    Image image;
    ASSERT_TRUE(image.create(4, 3, Color::Transparent));
    image.setPixel(0, 0, Color::Red);
    image.setPixel(3, 2, Color(9, 8, 7, 6));
    image.setPixel(1, 2, Color::Blue);
    EXPECT_EQ(image.getPixel(0, 0), Color::Red);
    EXPECT_EQ(image.getPixel(3, 2), Color(9, 8, 7, 6));
    EXPECT_EQ(image.getPixel(1, 2), Color::Blue);
    EXPECT_EQ(image.getPixel(2, 1), Color::Transparent);
    // Row by row from the top: pixel (1, 2) is the tenth.
    const Bytes pixels = pixelsOf(image);
    EXPECT_EQ(Bytes(pixels.begin() + 36, pixels.begin() + 40), Bytes({0, 0, 255, 255}));
}

TEST(ImagePixels, OutsideTheImageNothingIsWrittenAndALineSaysWhy)
{
    struct Case
    {
        std::uint32_t x;
        std::uint32_t y;
    };
    const Case cases[] = {{4, 0}, {0, 3}, {4, 3}, {0xFFFFFFFFu, 1}, {1, 0xFFFFFFFFu}};
    Image image;
    ASSERT_TRUE(image.create(4, 3, Color::Green));
    const Bytes before = pixelsOf(image);
    for (const Case& c : cases)
    {
        const std::string where = "pixel (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                  ") outside the image of 4x3 pixels\n";
        ErrCapture capture;
        image.setPixel(c.x, c.y, Color::Red);
        EXPECT_EQ(capture.text(), "Trying to set " + where);
        capture.clear();
        EXPECT_EQ(image.getPixel(c.x, c.y), Color::Transparent);
        EXPECT_EQ(capture.text(), "Trying to get " + where);
    }
    EXPECT_EQ(pixelsOf(image), before);

    // An image without pixels has no inside at all.
    Image empty;
    ErrCapture capture;
    empty.setPixel(0, 0, Color::Red);
    EXPECT_EQ(capture.text(), "Trying to set pixel (0, 0) outside the image of 0x0 pixels\n");
}

TEST(ImageSave, EachFormatLoadsBackAsSaved)
{
    struct Case
    {
        const char* path;
        int tolerance; // per component; JPEG is lossy and keeps no alpha
    };
    const Case cases[] = {{"saved.png", 0},   {"saved.bmp", 0},      {"saved.tga", 0},
                          {"saved.PNG", 0},   {"saved.Tga", 0},      {"saved.jpg", 24},
                          {"saved.jpeg", 24}, {"dotted.name.bmp", 0}};
    const Image original = patternImage(19, 11);
    const Bytes source = pixelsOf(original);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const RemovedAtEnd file(c.path);
        ErrCapture capture;
        ASSERT_TRUE(original.saveToFile(file.path)) << capture.text();
        Image loaded;
        ASSERT_TRUE(loaded.loadFromFile(file.path)) << capture.text();
        EXPECT_EQ(capture.text(), "");
        ASSERT_EQ(loaded.getSize(), original.getSize());
        const Bytes pixels = pixelsOf(loaded);
        if (c.tolerance == 0)
        {
            EXPECT_EQ(pixels, source);
            continue;
        }
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
        {
            if (i % 4 == 3)
                EXPECT_EQ(pixels[i], 255) << i;
            else
                worst = std::max(worst, std::abs(pixels[i] - source[i]));
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(ImageSave, RefusalsWriteOneLineAndNoFile)
{
    Image image;
    ASSERT_TRUE(image.create(2, 2, Color::Cyan));
    struct Case
    {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"saved.gif", "unknown file extension (png, jpg, jpeg, bmp or tga)"},
        {"saved", "unknown file extension (png, jpg, jpeg, bmp or tga)"},
        {"folder.png/saved", "unknown file extension (png, jpg, jpeg, bmp or tga)"},
        {"no-such-folder/saved.png", "the file cannot be written"},
    };
    for (const Case& c : cases)
    {
        const RemovedAtEnd file(c.path);
        ErrCapture capture;
        EXPECT_FALSE(image.saveToFile(file.path));
        EXPECT_EQ(capture.text(), saveFailure(c.path, c.reason));
        EXPECT_FALSE(exists(c.path)) << c.path;
    }

    const RemovedAtEnd file("empty.png");
    ErrCapture capture;
    EXPECT_FALSE(Image().saveToFile(file.path));
    EXPECT_EQ(capture.text(), saveFailure("empty.png", "the image is empty"));
}

#ifndef _WIN32
// A full device takes the few bytes of a small image into the stream's buffer
// and refuses them only when the file is closed: the save still fails.
TEST(ImageSave, AFullDeviceFailsTheSaveWhenTheFileIsClosed)
{
    const RemovedAtEnd link("full-device.png");
    ASSERT_EQ(symlink("/dev/full", link.path.c_str()), 0);
    Image image;
    ASSERT_TRUE(image.create(2, 2, Color::Cyan));
    ErrCapture capture;
    EXPECT_FALSE(image.saveToFile(link.path));
    EXPECT_EQ(capture.text(), saveFailure(link.path, "the file cannot be written"));
}
#endif

} // namespace
