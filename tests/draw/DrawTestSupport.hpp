// Helpers for the drawing tests: frames read back in-process, compared by
// region, and the font file the tests draw with.
#pragma once

#include "RenderTestSupport.hpp"

#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Rect.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace drawtest
{

using rendertest::ErrCapture;
using rendertest::NativeView;

// The size of the view NativeView makes.
constexpr int viewWidth = 300;
constexpr int viewHeight = 400;

// 0xAABBGGRR, as frames hold pixels.
constexpr std::uint32_t pack(const kx::Color& c)
{
    return std::uint32_t{c.r} | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16) |
           (std::uint32_t{c.a} << 24);
}

// A frame read back from the current context's draw buffer, rows from the top.
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

Frame readFrame(int width, int height);

// Every pixel of the frame that lies inside `inside` (and, when `outside` is
// not empty, not inside `outside`) must be `colour`; empty when all are,
// else the first mismatches.
std::string expectRegion(const Frame& frame, const kx::IntRect& inside, std::uint32_t colour,
                         const kx::IntRect& outside = kx::IntRect());

// The smallest rectangle holding every pixel that differs from `background`.
kx::IntRect litBounds(const Frame& frame, std::uint32_t background);

// The font of the fonts-dejavu-core package, copied beside the test programs.
std::string fontPath();
// The bold face of the same family, from the same package.
std::string boldFontPath();

// FNV-1a over the red, green and blue bytes of every pixel.
std::uint64_t rgbDigest(const Frame& frame);

} // namespace drawtest
