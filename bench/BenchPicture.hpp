// What both sides of the benchmark draw and load, the fixed time step, and
// the interface each side offers to the harness.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench
{

constexpr int pictureSize = 256;
constexpr int viewWidth = 300;
constexpr int viewHeight = 400;
// Small sprites for the many-sprites runs: the top-left corner of the picture.
constexpr int smallSize = 16;

// Seconds of the frame with this number: a fixed step, so that every run
// draws the same frames.
inline float frameTime(long frame)
{
    return static_cast<float>(frame) * 0.016f;
}

// A picture as the sides upload it: R, G, B, A bytes, rows from the top.
struct Texels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // 0xAABBGGRR.
    std::uint32_t at(int x, int y) const
    {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
};

// A presented view: 0xAABBGGRR pixels, rows from the top.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;
};

// The generated picture the frame workloads draw: red along x, green along
// y, blue in a checkerboard of 32-pixel squares, so that a texel read from a
// wrong place shows.
inline Texels generatedPicture()
{
    Texels picture{pictureSize, pictureSize, {}};
    picture.rgba.resize(static_cast<std::size_t>(pictureSize) * pictureSize * 4);
    for (int y = 0; y < pictureSize; ++y)
        for (int x = 0; x < pictureSize; ++x)
        {
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * pictureSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x / 32 + y / 32) % 2 ? 255 : 0);
            p[3] = 255;
        }
    return picture;
}

// Where sprite i of n goes in the many-sprites runs.
inline void spritePlace(long i, long n, float t, float& x, float& y)
{
    const float phase = static_cast<float>(i) / static_cast<float>(n) * 6.2831853f;
    x = 142 + 120 * std::cos(phase + t);
    y = 192 + 180 * std::sin(phase * 3 + t);
}

// The pictures of the two demo views: image files, or (empty names) the
// generated picture for both.
struct Pictures
{
    std::string first;
    std::string second;
};

// A fault put in on purpose, to show that the benchmark then fails
// (KELMO_BENCH_BREAK=library-pixels, reference-pixels or reference-binding).
enum class Fault
{
    None,
    LibraryPixels,    // the library side draws its sprites 3 pixels off
    ReferencePixels,  // the reference side does
    ReferenceBinding, // the reference side leaves its own context current
};
Fault fault();

class RowSide; // DrawingRows.hpp

// One side of the benchmark: set up once, then units of work.
class Side
{
public:
    virtual ~Side() = default;
    // The demo's frame: two views, clear, one sprite each, present both.
    virtual void demoFrame(long frame) = 0;
    // The same picture with each view cleared and drawn before the next one
    // is touched (the reference's order already).
    virtual void groupedDemoFrame(long frame) { demoFrame(frame); }
    // One view, n small sprites, present.
    virtual void spritesFrame(long frame, long n) = 0;
    // The same picture with the n sprites of one texture gathered into one
    // draw call.
    virtual void batchFrame(long frame, long n) = 0;
    // Decodes an image file into a new texture (the previous one is
    // released first); false when the file cannot be loaded.
    virtual bool loadTexture(const std::string& file) = 0;
    // What the last present put on the desktop in view 0 or 1.
    virtual Pixels viewPixels(int view) const = 0;
    // The texels of the last loaded texture, read back from OpenGL.
    virtual Texels loadedTexels() = 0;
    // The side's rows of the other drawing paths (shapes, vertex arrays,
    // render texture, shader), drawn in view 0; made on first use.
    virtual RowSide& rows() = 0;
};

} // namespace bench
