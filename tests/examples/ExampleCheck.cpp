// Compares what an example showed with its expected picture.
//
//   example_check <shown.png|shown.xwd> <expected.png> <r,g,b> [--write]
//
// <shown> is a capture of the example's window (the stand-in's, frame
// included) or a screenshot of the whole X screen (xwd, as under Wine). The
// client area is found as the bounding box of the pixels in the example's
// clear colour <r,g,b> (each example leaves that colour in its corners). It
// must have the expected picture's size, and at most 0.5 % of its pixels may
// differ from the expected ones by more than 40 in a channel. With --write the
// client area found is written to <expected.png> instead.
//
// Prints one line: where the client area is and how far it is from the
// expected picture. Ends with 0 when it matches.
//
//   example_check <shown.png|shown.xwd> --pixel <x> <y> <r,g,b>
//
// checks one pixel of <shown> instead: each channel within 8 of <r,g,b>.
#include <kelmo/graphics/Image.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct Picture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const
    {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t field)
{
    const std::uint8_t* p = bytes.data() + field * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// An XWD screenshot as xwd writes it for Xvfb's 24-bit screen: a ZPixmap of
// the header's bits per pixel (24 there, in rows of the header's length),
// least significant byte (blue) first.
bool loadXwd(const std::string& path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (bytes.size() < 100)
    {
        std::cout << "an XWD file of " << bytes.size() << " bytes: ";
        return false;
    }
    const std::uint32_t headerSize = bigEndian(bytes, 0), width = bigEndian(bytes, 4),
                        height = bigEndian(bytes, 5), bitsPerPixel = bigEndian(bytes, 11),
                        bytesPerLine = bigEndian(bytes, 12), colours = bigEndian(bytes, 19);
    const std::size_t offset = headerSize + std::size_t(colours) * 12;
    const std::uint32_t bytesPerPixel = bitsPerPixel / 8;
    if (bytesPerPixel < 3 || std::size_t(width) * bytesPerPixel > bytesPerLine ||
        offset + std::size_t(bytesPerLine) * height > bytes.size())
    {
        std::cout << "an XWD file of " << bytes.size() << " bytes, " << width << " x " << height
                  << " at " << bitsPerPixel << " bits per pixel, not read: ";
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(std::size_t(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint8_t* p = bytes.data() + offset + std::size_t(y) * bytesPerLine +
                                    std::size_t(x) * bytesPerPixel;
            std::uint8_t* q = picture.rgba.data() + (std::size_t(y) * width + x) * 4;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = 255;
        }
    return true;
}

bool loadPicture(const std::string& path, Picture& picture)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xwd") == 0)
        return loadXwd(path, picture);
    kx::Image image;
    if (!image.loadFromFile(path))
        return false;
    picture.width = image.getSize().x;
    picture.height = image.getSize().y;
    const std::uint8_t* pixels = image.getPixelData();
    picture.rgba.assign(pixels, pixels + std::size_t(picture.width) * picture.height * 4);
    return true;
}

bool near(const std::uint8_t* p, const int colour[3], int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p[c]) - colour[c]) > tolerance)
            return false;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr
            << "usage: example_check <shown.png|shown.xwd> <expected.png> <r,g,b> [--write]\n";
        return 2;
    }
    if (argc == 6 && std::string(argv[2]) == "--pixel")
    {
        Picture shown;
        int want[3] = {};
        const long x = std::strtol(argv[3], nullptr, 10), y = std::strtol(argv[4], nullptr, 10);
        if (std::sscanf(argv[5], "%d,%d,%d", &want[0], &want[1], &want[2]) != 3 ||
            !loadPicture(argv[1], shown) || x < 0 || y < 0 || x >= long(shown.width) ||
            y >= long(shown.height))
        {
            std::cout << "cannot read pixel " << x << " " << y << " of " << argv[1] << "\n";
            return 1;
        }
        const std::uint8_t* p = shown.at(std::uint32_t(x), std::uint32_t(y));
        std::cout << "pixel " << x << " " << y << " is " << int(p[0]) << "," << int(p[1]) << ","
                  << int(p[2]) << "\n";
        return near(p, want, 8) ? 0 : 1;
    }
    const std::string shownPath = argv[1], expectedPath = argv[2];
    const bool write = argc > 4 && std::string(argv[4]) == "--write";
    int colour[3] = {};
    if (std::sscanf(argv[3], "%d,%d,%d", &colour[0], &colour[1], &colour[2]) != 3)
        return 2;

    Picture shown;
    if (!loadPicture(shownPath, shown))
    {
        std::cout << "cannot read " << shownPath << "\n";
        return 1;
    }
    std::uint32_t left = shown.width, top = shown.height, right = 0, bottom = 0;
    for (std::uint32_t y = 0; y < shown.height; ++y)
        for (std::uint32_t x = 0; x < shown.width; ++x)
            if (near(shown.at(x, y), colour, 2))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right == 0)
    {
        std::cout << "no pixel of the clear colour " << argv[3] << " in " << shownPath << "\n";
        return 1;
    }
    const std::uint32_t width = right - left, height = bottom - top;
    std::cout << "client area at " << left << " " << top << " size " << width << " " << height;

    if (write)
    {
        kx::Image crop;
        crop.create(width, height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
            {
                const std::uint8_t* p = shown.at(left + x, top + y);
                crop.setPixel(x, y, kx::Color(p[0], p[1], p[2], 255));
            }
        const bool saved = crop.saveToFile(expectedPath);
        std::cout << (saved ? ", written to " : ", NOT written to ") << expectedPath << "\n";
        return saved ? 0 : 1;
    }

    Picture expected;
    if (!loadPicture(expectedPath, expected))
    {
        std::cout << ", cannot read " << expectedPath << "\n";
        return 1;
    }
    if (expected.width != width || expected.height != height)
    {
        std::cout << ", expected size " << expected.width << " " << expected.height << "\n";
        return 1;
    }
    std::size_t far = 0;
    long long total = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint8_t* p = shown.at(left + x, top + y);
            const std::uint8_t* q = expected.at(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c)
            {
                const int difference = std::abs(int(p[c]) - int(q[c]));
                largest = std::max(largest, difference);
                total += difference;
            }
            if (largest > 40)
                ++far;
        }
    const std::size_t limit = std::size_t(width) * height / 200;
    std::cout << ", " << far << " pixels far from the expected ones (at most " << limit
              << " allowed), mean difference "
              << double(total) / (3.0 * double(width) * double(height)) << "\n";
    return far <= limit ? 0 : 1;
}
