// The image loader over its regression corpus, over every cut of the files
// it accepts, and from memory.
#include "ErrCapture.hpp"
#include "ImageFixtures.hpp"
#include "StbImageHooks.h"

#include <kelmo/graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using fixtures::Bytes;
using testsupport::ErrCapture;

Bytes pixelsOf(const kx::Image& image)
{
    ErrCapture quiet;
    const std::uint8_t* data = image.getPixelData();
    if (data == nullptr)
        return {};
    return Bytes(data, data + std::size_t{image.getSize().x} * image.getSize().y * 4);
}

std::string memoryFailure(const std::string& reason)
{
    return "Failed to load image from memory. Reason: " + reason + "\n";
}

// Restores the decoder's fill of zero however a test ends.
class DecoderFill
{
public:
    explicit DecoderFill(unsigned char fill) { kelmoImageSetDecoderFill(fill); }
    ~DecoderFill() { kelmoImageSetDecoderFill(0); }
    DecoderFill(const DecoderFill&) = delete;
    DecoderFill& operator=(const DecoderFill&) = delete;
};

struct Outcome
{
    bool loaded;
    kx::Vector2u size;
    Bytes pixels;
};

Outcome decodeWithFill(const Bytes& file, unsigned char fill)
{
    const DecoderFill filled(fill);
    ErrCapture quiet;
    kx::Image image;
    const bool loaded = image.loadFromMemory(file.data(), file.size());
    return {loaded, image.getSize(), pixelsOf(image)};
}

} // namespace

TEST(ImageCorpus, EveryFileLoadsOrIsRefusedWithItsReasonFromFileAndFromMemory)
{
    for (const fixtures::CorpusFile& file : fixtures::regressionCorpus())
    {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(fixtures::writeFile(file.name, file.bytes));
        kx::Image fromFile;
        kx::Image fromMemory;
        ErrCapture capture;
        const bool fileLoaded = fromFile.loadFromFile(file.name);
        const std::string fileText = capture.text();
        capture.clear();
        const bool memoryLoaded = fromMemory.loadFromMemory(file.bytes.data(), file.bytes.size());
        const std::string memoryText = capture.text();
        std::remove(file.name.c_str());
        if (file.reason == nullptr)
        {
            EXPECT_TRUE(fileLoaded) << fileText;
            EXPECT_TRUE(memoryLoaded) << memoryText;
            EXPECT_EQ(fileText + memoryText, "");
            EXPECT_EQ(fromFile.getSize(), fromMemory.getSize());
            EXPECT_EQ(pixelsOf(fromFile), pixelsOf(fromMemory));
            continue;
        }
        EXPECT_FALSE(fileLoaded);
        EXPECT_FALSE(memoryLoaded);
        EXPECT_EQ(fileText,
                  "Failed to load image \"" + file.name + "\". Reason: " + file.reason + "\n");
        EXPECT_EQ(memoryText, memoryFailure(file.reason));
        EXPECT_EQ(fromMemory.getSize(), kx::Vector2u(0, 0));
    }
}

// Decoding the same bytes with the decoder's buffers starting as zeros and
// as 0xFF must give the same outcome and the same pixels: a byte that
// differs was never written by the decoder.
TEST(ImageCorpus, EveryCutOfAnAcceptedFileGivesFullyDefinedPixelsOrIsRefused)
{
    for (const fixtures::CorpusFile& file : fixtures::regressionCorpus())
    {
        if (file.reason != nullptr)
            continue;
        SCOPED_TRACE(file.name);
        const std::size_t step = file.bytes.size() / 400 + 1;
        std::vector<std::size_t> lengths;
        for (std::size_t length = 1; length < file.bytes.size(); length += step)
            lengths.push_back(length);
        lengths.push_back(file.bytes.size());
        int accepted = 0;
        for (const std::size_t length : lengths)
        {
            const Bytes part = fixtures::cut(file.bytes, length);
            const Outcome zeros = decodeWithFill(part, 0x00);
            const Outcome ones = decodeWithFill(part, 0xFF);
            ASSERT_EQ(zeros.loaded, ones.loaded) << "cut at " << length;
            ASSERT_EQ(zeros.size, ones.size) << "cut at " << length;
            ASSERT_EQ(zeros.pixels, ones.pixels) << "cut at " << length;
            accepted += zeros.loaded ? 1 : 0;
        }
        EXPECT_GT(accepted, 0);
    }
}

// Reading the header takes the decoder a few kilobytes; the pictures claimed
// would take a gigabyte.
TEST(ImageCorpus, HostileHeadersAreRefusedBeforeAnyLargeAllocation)
{
    for (const fixtures::CorpusFile& file : fixtures::regressionCorpus())
    {
        if (file.name.rfind("claims-", 0) != 0)
            continue;
        SCOPED_TRACE(file.name);
        kelmoImageTakeLargestAllocation();
        kx::Image image;
        ErrCapture capture;
        EXPECT_FALSE(image.loadFromMemory(file.bytes.data(), file.bytes.size()));
        EXPECT_EQ(capture.text(), memoryFailure(file.reason));
        EXPECT_LT(kelmoImageTakeLargestAllocation(), 64u * 1024);
    }
}

TEST(ImageCorpus, APictureOf6000By6000PixelsLoads)
{
    const Bytes png = fixtures::storedPng(6000, 6000);
    kx::Image image;
    ErrCapture capture;
    ASSERT_TRUE(image.loadFromMemory(png.data(), png.size())) << capture.text();
    ASSERT_EQ(image.getSize(), kx::Vector2u(6000, 6000));
    const std::uint8_t* pixels = image.getPixelData();
    for (const std::size_t row : {std::size_t{0}, std::size_t{255}, std::size_t{5999}})
    {
        const std::uint8_t* first = pixels + row * 6000 * 4;
        const std::uint8_t grey = static_cast<std::uint8_t>(row);
        EXPECT_EQ(Bytes(first, first + 4), (Bytes{grey, grey, grey, 255})) << row;
    }
}

// The decoder would convert the unmatted colours of the first row, far below
// 0, to bytes with undefined results; they come out as 0, and every other
// pixel as the decoder gives it for the file without that row, in square
// pictures and others.
TEST(ImageCorpus, PsdColoursOutOfRangeForTheirAlphaComeOutAsZero)
{
    for (const int height : {8, 3})
    {
        std::vector<Bytes> planes = fixtures::planesOf(fixtures::pattern(8, height), 4);
        const Bytes inRange = fixtures::encodePsd(8, height, planes, 8, false);
        for (std::size_t i = 0; i < 8; ++i)
        {
            planes[0][i] = planes[1][i] = planes[2][i] = 0;
            planes[3][i] = static_cast<std::uint8_t>(1 + i * 30);
        }
        for (const bool runs : {false, true})
        {
            SCOPED_TRACE(std::to_string(height) + (runs ? " rows, runs" : " rows, raw"));
            const Bytes outOfRange = fixtures::encodePsd(8, height, planes, 8, runs);
            kx::Image reference;
            kx::Image image;
            ASSERT_TRUE(reference.loadFromMemory(inRange.data(), inRange.size()));
            ASSERT_TRUE(image.loadFromMemory(outOfRange.data(), outOfRange.size()));
            EXPECT_EQ(image.getSize(), kx::Vector2u(8, static_cast<unsigned>(height)));
            const Bytes expected = pixelsOf(reference);
            const Bytes pixels = pixelsOf(image);
            ASSERT_EQ(pixels.size(), expected.size());
            for (std::size_t i = 0; i < 8; ++i)
                EXPECT_EQ(Bytes(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4),
                          (Bytes{0, 0, 0, planes[3][i]}))
                    << i;
            EXPECT_TRUE(std::equal(pixels.begin() + 32, pixels.end(), expected.begin() + 32));
        }
    }
}

TEST(ImageCorpus, ABmpStoredTopRowFirstLoadsRightWayUp)
{
    const Bytes rgba = fixtures::pattern(5, 3);
    Bytes opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    const Bytes bmp = fixtures::encodeBmpTopDown(5, 3, rgba);
    kx::Image image;
    ErrCapture capture;
    ASSERT_TRUE(image.loadFromMemory(bmp.data(), bmp.size())) << capture.text();
    EXPECT_EQ(pixelsOf(image), opaque);
}

TEST(ImageCorpus, LoadingFromMemoryWithoutBytesFailsAndKeepsTheSize)
{
    const Bytes png = fixtures::encodePng(2, 2, fixtures::pattern(2, 2));
    kx::Image image;
    ASSERT_TRUE(image.loadFromMemory(png.data(), png.size()));
    const std::uint8_t byte = 0;
    const struct
    {
        const void* data;
        std::size_t size;
    } cases[] = {{nullptr, 0}, {nullptr, 10}, {&byte, 0}};
    for (const auto& c : cases)
    {
        ErrCapture capture;
        EXPECT_FALSE(image.loadFromMemory(c.data, c.size));
        EXPECT_EQ(capture.text(), memoryFailure("no data"));
        EXPECT_EQ(image.getSize(), kx::Vector2u(2, 2));
        EXPECT_TRUE(pixelsOf(image).empty());
    }
}
