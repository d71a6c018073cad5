#include "ErrCapture.hpp"
#include "ImageFixtures.hpp"

#include <kelmo/graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using fixtures::Bytes;
using testsupport::ErrCapture;

std::string failureLine(const std::string& path, const std::string& reason)
{
    return "Failed to load image \"" + path + "\". Reason: " + reason + "\n";
}

// A file in the test's working folder, removed when the test ends.
class TempFile
{
public:
    TempFile(std::string name, const Bytes& bytes) : path(std::move(name))
    {
        EXPECT_TRUE(fixtures::writeFile(path, bytes)) << path;
    }
    ~TempFile() { std::remove(path.c_str()); }

    const std::string path;
};

// The pixels an image holds, or an empty array.
Bytes pixelsOf(const kx::Image& image)
{
    ErrCapture quiet;
    const std::uint8_t* data = image.getPixelData();
    if (data == nullptr)
        return {};
    const std::size_t count = std::size_t{image.getSize().x} * image.getSize().y * 4;
    return Bytes(data, data + count);
}

// Loading must fail with exactly one failure line for path, leave no pixels
// and keep the size the image had.
void expectRejected(kx::Image& image, const std::string& path, const char* reason = nullptr)
{
    const kx::Vector2u before = image.getSize();
    ErrCapture capture;
    EXPECT_FALSE(image.loadFromFile(path)) << path;
    const std::string text = capture.text();
    const std::string prefix = "Failed to load image \"" + path + "\". Reason: ";
    if (reason != nullptr)
    {
        EXPECT_EQ(text, failureLine(path, reason));
    }
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    EXPECT_GT(text.size(), prefix.size() + 1) << "empty reason: " << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not exactly one line: " << text;
    EXPECT_EQ(image.getSize(), before);
    // Asked directly: the size may be 0 by 0 while pixels were left behind.
    ErrCapture quiet;
    EXPECT_EQ(image.getPixelData(), nullptr) << "pixels left behind";
}

} // namespace

TEST(Image, StartsEmptyAndSaysSoWhenAskedForPixels)
{
    const kx::Image image;
    EXPECT_EQ(image.getSize(), kx::Vector2u(0, 0));
    ErrCapture capture;
    EXPECT_EQ(image.getPixelData(), nullptr);
    EXPECT_EQ(capture.text(), "Trying to access the pixels of an empty image\n");
}

TEST(Image, LosslessFormatsDecodeToTheExactRgbaPixels)
{
    const int width = 7;
    const int height = 5;
    const Bytes rgba = fixtures::pattern(width, height);
    Bytes opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    struct Case
    {
        const char* name;
        Bytes file;
        const Bytes& expected;
    };
    const Case cases[] = {
        {"good.png", fixtures::encodePng(width, height, rgba), rgba},
        {"good.tga", fixtures::encodeTga(width, height, rgba), rgba},
        {"good.bmp", fixtures::encodeBmp(width, height, rgba), opaque},
    };
    for (const Case& c : cases)
    {
        const TempFile file(c.name, c.file);
        kx::Image image;
        ErrCapture capture;
        ASSERT_TRUE(image.loadFromFile(file.path)) << c.name << ": " << capture.text();
        EXPECT_EQ(capture.text(), "") << c.name;
        EXPECT_EQ(image.getSize(), kx::Vector2u(width, height)) << c.name;
        EXPECT_EQ(pixelsOf(image), c.expected) << c.name;
    }
}

TEST(Image, JpegDecodesToOpaquePixelsCloseToTheSource)
{
    const Bytes rgba = fixtures::pattern(16, 8);
    const TempFile file("good.jpg", fixtures::encodeJpg(16, 8, rgba, 100));
    kx::Image image;
    ASSERT_TRUE(image.loadFromFile(file.path));
    ASSERT_EQ(image.getSize(), kx::Vector2u(16, 8));
    const Bytes pixels = pixelsOf(image);
    ASSERT_EQ(pixels.size(), rgba.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        if (i % 4 == 3)
            EXPECT_EQ(pixels[i], 255) << i;
        else
            EXPECT_NEAR(pixels[i], rgba[i], 24) << i;
    }
}

TEST(Image, OtherFormatsTheDecoderKnowsLoad)
{
    struct Case
    {
        const char* name;
        Bytes file;
        kx::Vector2u size;
    };
    const Case cases[] = {
        {"good.gif", fixtures::encodeGif1x1(), {1, 1}},
        {"good.hdr", fixtures::encodeHdr(3, 2), {3, 2}},
        {"good.ppm", fixtures::ppm(4, 3), {4, 3}},
    };
    for (const Case& c : cases)
    {
        const TempFile file(c.name, c.file);
        kx::Image image;
        ASSERT_TRUE(image.loadFromFile(file.path)) << c.name;
        EXPECT_EQ(image.getSize(), c.size) << c.name;
        EXPECT_EQ(pixelsOf(image).size(), std::size_t{c.size.x} * c.size.y * 4) << c.name;
    }
}

// The decoder takes the big-endian samples of 16-bit PNM files in host order
// and over-reads its own buffer converting them; the loader refuses them.
TEST(Image, SixteenBitPnmIsRefused)
{
    const TempFile deep("deep.ppm", fixtures::ppm16(2, 1, {0x1234, 0xABCD, 0xFF00, 1, 2, 3}));
    const TempFile cut("deep-cut.ppm", fixtures::ppm16(5, 45, {}));
    kx::Image image;
    expectRejected(image, deep.path, "16-bit PNM not supported");
    expectRejected(image, cut.path, "16-bit PNM not supported");
}

// The decoder does not notice missing PNM samples and would hand back
// uninitialised memory as pixels.
TEST(Image, PnmFilesMustHoldEverySample)
{
    const std::string header = "P5\n# made by the test\n3 2 # size\n255\n";
    const std::string samples = "\x01\x02\x03\x04\x05\x06";
    const auto file = [](const std::string& text) { return Bytes(text.begin(), text.end()); };

    const TempFile exact("exact.pgm", file(header + samples));
    kx::Image image;
    ASSERT_TRUE(image.loadFromFile(exact.path));
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255,
                                      4, 4, 4, 255, 5, 5, 5, 255, 6, 6, 6, 255}));

    const std::string shortFiles[] = {header + samples.substr(0, 5), header, "P6\n4 4\n255",
                                      "P6 4 4 255 " + std::string(47, 'x')};
    for (const std::string& text : shortFiles)
    {
        const TempFile cut("cut.ppm", file(text));
        kx::Image other;
        expectRejected(other, cut.path, "truncated PNM");
    }
    const TempFile enough("enough.ppm", file("P6 4 4 255 " + std::string(48, 'x')));
    EXPECT_TRUE(image.loadFromFile(enough.path));
}

// The decoder builds Huffman tables into arrays of 256 symbols without
// checking the counts a file gives; the loader refuses larger tables.
TEST(Image, JpegHuffmanTablesMustFitTheirArrays)
{
    for (const bool afterScan : {false, true})
    {
        const TempFile fits("table-256.jpg", fixtures::jpgWithExtraTable(256, afterScan));
        kx::Image image;
        ErrCapture quiet;
        EXPECT_TRUE(image.loadFromFile(fits.path)) << afterScan << quiet.text();
        EXPECT_EQ(image.getSize(), kx::Vector2u(8, 8));

        const Bytes forged = fixtures::jpgWithExtraTable(257, afterScan);
        const TempFile tooMany("table-257.jpg", forged);
        kx::Image other;
        expectRejected(other, tooMany.path, "bad DHT header");

        // The decoder takes fill bytes before the start marker too.
        Bytes filled = forged;
        filled.insert(filled.begin(), 0xFF);
        const TempFile padded("table-257-filled.jpg", filled);
        expectRejected(other, padded.path, "bad DHT header");
    }
}

// The decoder reserves as much memory as an image data chunk claims before
// reading it; the loader refuses chunks longer than the file.
TEST(Image, PngDataChunksMustHoldWhatTheyClaim)
{
    const Bytes png = fixtures::encodePng(4, 4, fixtures::pattern(4, 4));
    // Signature (8) and header chunk (25): the first data chunk's length follows.
    const std::size_t data = 33;
    ASSERT_EQ(std::string(png.begin() + data + 4, png.begin() + data + 8), "IDAT");
    const std::uint32_t claims[] = {0x7FFFFFF0u, 0x80000000u, 0xFFFFFFFFu};
    for (const std::uint32_t claim : claims)
    {
        Bytes forged = png;
        for (int i = 0; i < 4; ++i)
            forged[data + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(claim >> (24 - 8 * i));
        const TempFile file("forged-length.png", forged);
        kx::Image image;
        expectRejected(image, file.path, "outofdata");
    }
    Bytes cut(png.begin(), png.end() - 20); // inside the data chunk
    const TempFile file("cut-data.png", cut);
    kx::Image image;
    expectRejected(image, file.path, "outofdata");
}

TEST(Image, ANewPictureReplacesTheOldOne)
{
    const TempFile big("big.png", fixtures::encodePng(6, 4, fixtures::pattern(6, 4)));
    const TempFile small("small.png", fixtures::encodePng(2, 3, fixtures::pattern(2, 3)));
    kx::Image image;
    ASSERT_TRUE(image.loadFromFile(big.path));
    ASSERT_TRUE(image.loadFromFile(small.path));
    EXPECT_EQ(image.getSize(), kx::Vector2u(2, 3));
    EXPECT_EQ(pixelsOf(image), fixtures::pattern(2, 3));
}

TEST(Image, AFailedLoadDropsThePixelsButKeepsTheSize)
{
    const TempFile picture("two.png", fixtures::encodePng(2, 2, fixtures::pattern(2, 2)));
    kx::Image image;
    ASSERT_TRUE(image.loadFromFile(picture.path));
    expectRejected(image, "no-such-picture.png", "Unable to open file");
    EXPECT_EQ(image.getSize(), kx::Vector2u(2, 2));
    // The size names no pixels: none of them can be read or written.
    ErrCapture capture;
    EXPECT_EQ(image.getPixel(0, 0), kx::Color(0, 0, 0, 0));
    image.setPixel(1, 1, kx::Color::Red);
    EXPECT_EQ(capture.text(), "Trying to get pixel (0, 0) outside the image of 2x2 pixels\n"
                              "Trying to set pixel (1, 1) outside the image of 2x2 pixels\n");
}

TEST(Image, FilesThatCannotBeReadAreRejected)
{
    kx::Image image;
    expectRejected(image, "missing-folder/missing.png", "Unable to open file");
    expectRejected(image, "", "Unable to open file");
    // Opening a folder fails on Windows; elsewhere reading it yields nothing.
    expectRejected(image, ".");
    const TempFile empty("empty.png", {});
    expectRejected(image, empty.path);
}

TEST(Image, BrokenPngAndJpegFilesAreRejected)
{
    const Bytes png = fixtures::encodePng(16, 16, fixtures::pattern(16, 16));
    const Bytes jpg = fixtures::encodeJpg(16, 16, fixtures::pattern(16, 16), 90);
    const std::size_t frame = fixtures::jpegMarkerEnd(jpg, 0xC0);
    ASSERT_NE(frame, 0u);

    Bytes badPngType = png;
    badPngType[25] = 5; // no such colour type
    Bytes badPngSignature = png;
    badPngSignature[1] = 'Q';
    Bytes badJpgPrecision = jpg;
    badJpgPrecision[frame + 2] = 12; // only 8-bit samples are decoded
    Bytes badJpgComponents = jpg;
    badJpgComponents[frame + 7] = 2;
    // Sound chunks around compressed data that is not: refused only by the
    // decoder itself, after the pixel array was made ready for it.
    Bytes badPngData = png;
    const std::string idat = "IDAT";
    const auto data = std::search(badPngData.begin(), badPngData.end(), idat.begin(), idat.end());
    ASSERT_NE(data, badPngData.end());
    data[4] = 0xFF;
    data[5] = 0xFF;
    // Data for 16 rows under a header that claims 17: the decoder finds
    // too few pixels once it holds the buffer for the whole picture.
    Bytes shortPngData = png;
    shortPngData[23] = 17;

    struct Case
    {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"cut-in-header.png", Bytes(png.begin(), png.begin() + 20)},
        {"cut-in-data.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"bad-type.png", badPngType},
        {"bad-signature.png", badPngSignature},
        {"cut-in-header.jpg", Bytes(jpg.begin(), jpg.begin() + static_cast<long>(frame))},
        {"cut-in-tables.jpg", Bytes(jpg.begin(), jpg.begin() + 100)},
        {"bad-precision.jpg", badJpgPrecision},
        {"bad-components.jpg", badJpgComponents},
        {"bad-data.png", badPngData},
        {"short-data.png", shortPngData},
    };
    for (const Case& c : cases)
    {
        const TempFile file(c.name, c.file);
        kx::Image image;
        expectRejected(image, file.path);
    }
}

TEST(Image, HeadersClaimingHugePicturesAreRejectedBeforeDecoding)
{
    struct Case
    {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"huge.png", fixtures::pngClaiming(60000, 60000)},
        {"huge.jpg", fixtures::jpgClaiming(60000, 60000)},
        {"huge.bmp", fixtures::bmpClaiming(60000, 60000)},
        // Within what the decoder allows, it would allocate 1.6 GB and fill it.
        {"wide.bmp", fixtures::bmpClaiming(20000, 20000)},
        // The limit is on the whole picture: 2^28 pixels, 2^24 a side.
        {"over-the-pixels.png", fixtures::pngClaiming(16385, 16384)},
        {"over-the-pixels.jpg", fixtures::jpgClaiming(16384, 16385)},
        {"tall.png", fixtures::pngClaiming(1, (1 << 24) + 1)},
        {"wide.png", fixtures::pngClaiming((1 << 24) + 1, 1)},
    };
    for (const Case& c : cases)
    {
        const TempFile file(c.name, c.file);
        kx::Image image;
        expectRejected(image, file.path, "too large");
    }
}

// Within the size limits a header may claim no more than its file holds.
TEST(Image, HeadersClaimingMoreThanTheFileHoldsAreRejected)
{
    struct Case
    {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"many.bmp", fixtures::bmpClaiming(10000, 10000)},
        {"just-within.bmp", fixtures::bmpClaiming(8192, 4097)},
        {"largest.bmp", fixtures::bmpClaiming(16384, 16384)},
    };
    for (const Case& c : cases)
    {
        const TempFile file(c.name, c.file);
        kx::Image image;
        expectRejected(image, file.path, "truncated BMP");
    }
}

TEST(Image, PicturesAtTheLimitStillLoad)
{
    const TempFile file("limit.bmp", fixtures::encodeBmp(16384, 2, fixtures::pattern(16384, 2)));
    kx::Image image;
    ErrCapture quiet;
    ASSERT_TRUE(image.loadFromFile(file.path));
    EXPECT_EQ(image.getSize(), kx::Vector2u(16384, 2));
}

// No side has a limit of its own below the decoder's: long strips load, in
// every format whose fixture can make one.
TEST(Image, LongStripsLoad)
{
    struct Case
    {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        Bytes file;
        bool keepsAlpha;
    };
    const Case cases[] = {
        {"wide.bmp", 20000, 4, fixtures::encodeBmp(20000, 4, fixtures::pattern(20000, 4)), false},
        {"wide.png", 20000, 4, fixtures::encodePng(20000, 4, fixtures::pattern(20000, 4)), true},
        {"tall.png", 3, 70000, fixtures::encodePng(3, 70000, fixtures::pattern(3, 70000)), true},
        {"wide.tga", 40000, 2, fixtures::encodeTga(40000, 2, fixtures::pattern(40000, 2)), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TempFile file(c.name, c.file);
        kx::Image image;
        ErrCapture err;
        ASSERT_TRUE(image.loadFromFile(file.path));
        EXPECT_EQ(err.text(), "");
        EXPECT_EQ(image.getSize(), kx::Vector2u(c.width, c.height));
        Bytes expected = fixtures::pattern(static_cast<int>(c.width), static_cast<int>(c.height));
        for (std::size_t i = 3; !c.keepsAlpha && i < expected.size(); i += 4)
            expected[i] = 255;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.getPixelData()));
    }
}

TEST(Image, PicturesWithAZeroSideAreRejected)
{
    const char* names[] = {"zero-width.ppm", "zero-height.ppm", "zero.ppm", "zero.png"};
    const Bytes files[] = {fixtures::ppm(0, 4), fixtures::ppm(4, 0), fixtures::ppm(0, 0),
                           fixtures::pngClaiming(0, 1)};
    for (int i = 0; i < 4; ++i)
    {
        const TempFile file(names[i], files[i]);
        kx::Image image;
        expectRejected(image, file.path, "0-pixel image");
    }
}

TEST(Image, PathsWithNonAsciiBytesArePassedThroughUnchanged)
{
    const std::string name = "bild-\xc3\xa4\xc3\xb6-\xe2\x82\xac.png";
    const TempFile file(name, fixtures::encodePng(3, 2, fixtures::pattern(3, 2)));
    kx::Image image;
    ASSERT_TRUE(image.loadFromFile(name));
    EXPECT_EQ(image.getSize(), kx::Vector2u(3, 2));

    kx::Image other;
    expectRejected(other, "fehlt-\xc3\xbc.png", "Unable to open file");
    // Bytes that are no valid UTF-8 at all.
    expectRejected(other, "\xff\xfe-\x80.png", "Unable to open file");
}
