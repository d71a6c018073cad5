// The rows of the drawing paths besides sprites: circle shapes (filled, and
// filled with an outline), a large vertex array, a render-texture pass and a
// shader pass. Each side draws the same geometry, made here, and both
// sides' last frame is checked against the picture worked out on the CPU.
#pragma once

#include "BenchPicture.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench
{

// A vertex as both sides hand it to OpenGL: the layout of the library's
// vertex (position, colour bytes, texture coordinates).
struct RowVertex
{
    float x = 0, y = 0;
    std::uint8_t rgba[4] = {255, 255, 255, 255};
    float u = 0, v = 0;
};

// The circle shapes: 1000 of radius 5 with 30 points, placed as the sprites
// of the many-sprites rows; a fill colour from a palette of four, and (when
// outlined) an outline of 2 pixels in one colour.
constexpr long circleCount = 1000;
constexpr float circleRadius = 5;
constexpr int circlePoints = 30;
constexpr float circleOutline = 2;
std::uint32_t circleColour(long index); // 0xAABBGGRR, opaque
constexpr std::uint32_t outlineColour = 0xFFF0F0F0u;

// One circle in its own coordinates: the fan of the fill (the centre of its
// bounds, the points, the first point again) and the strip of the outline
// (each point and its mitred outer point, the first pair again).
struct CircleGeometry
{
    std::vector<RowVertex> fan;
    std::vector<RowVertex> strip; // empty without an outline
};
CircleGeometry circleGeometry(long index, bool outlined);

// The large vertex array: 10 000 opaque 4 × 4 quads as triangles (60 000
// vertices), then 100 000 points of one pixel at pixel centres, drawn in
// that order, the whole moved right by `arrayShift` pixels each frame.
constexpr long arrayQuads = 10000;
constexpr long arrayPoints = 100000;
struct ArrayGeometry
{
    std::vector<RowVertex> triangles;
    std::vector<RowVertex> points;
};
const ArrayGeometry& arrayGeometry();
inline int arrayShift(long frame)
{
    return static_cast<int>(frame % 4);
}

// The render-texture and shader passes draw this many small sprites.
constexpr long passSprites = 100;

// The shader pass's fragment program (GLSL 1.10): the texel with red and
// blue swapped, inverted when the uniform `invert` is 1 (set each frame to
// the frame's parity); the texture is the uniform `picture`.
extern const char* const passShaderSource;
// The picture the shader pass shows for the generated picture in `frame`.
Texels shadedPicture(const Texels& picture, long frame);

// The pixels a side draws its geometry off by, when broken on purpose
// (KELMO_BENCH_BREAK=library-<family> or reference-<family>, the family
// being the first word of the row's key: circles, arrays, render, shader).
float rowFaultShift(bool onLibrarySide, const char* family);

// What each side offers the rows: one frame of view 0 each (clear, draw,
// present).
class RowSide
{
public:
    virtual ~RowSide() = default;
    virtual void circlesFrame(long frame, bool outlined) = 0;
    virtual void arrayFrame(long frame) = 0;
    // 100 small sprites into a render texture of the view's size, then that
    // texture into the view.
    virtual void renderTextureFrame(long frame) = 0;
    // 100 small sprites through the shader pass's program; with
    // `programEachDraw` the reference binds the program before each draw and
    // unbinds it after, as the library does for a draw with a shader (the
    // library's side is the same either way).
    virtual void shaderFrame(long frame, bool programEachDraw) = 0;
};

// A row: a unit of work on either side and the check of the last frame's
// pixels (empty when right, else what is wrong).
struct RowWork
{
    std::string key;
    std::string name;
    long unitsPerRun = 2;
    std::function<void(RowSide&, long unit)> unit;
    std::function<std::string(const Pixels&, long lastUnit)> check;
};

// The rows; `frames` sets how long a run lasts, as for the sprite rows.
std::vector<RowWork> drawingRowWorks(long frames);

} // namespace bench
