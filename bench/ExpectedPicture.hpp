// The picture a frame must show, worked out on the CPU from the geometry
// both sides are asked to draw, and the comparison of a presented view with
// it. Pixels whose centre lies within a small margin of a sprite's edge may
// go either way in a rasteriser and are not judged; inside a sprite, a pixel
// may show any of the nine texels around the one under its centre (nearest
// filtering at a texel boundary).
#pragma once

#include "BenchPicture.hpp"

#include <string>
#include <vector>

namespace bench
{

// A textured rectangle of width × height pixels, turned clockwise on screen
// by `angle` radians about its point (originX, originY), that point placed
// at (x, y); it shows the texels from (0, 0) to (width, height) of `texels`.
struct Quad
{
    float x = 0;
    float y = 0;
    float angle = 0;
    float originX = 0;
    float originY = 0;
    int width = 0;
    int height = 0;
    const Texels* texels = nullptr;
};

// The quad of the demo's view 0 or 1 at time t (the sprite shows the whole
// picture; view 0 turns about its centre, view 1 slides).
Quad demoQuad(int view, float t, const Texels& picture);

// The n small sprites at time t.
std::vector<Quad> spriteQuads(long n, float t, const Texels& picture);

// Compares `pixels` with the quads drawn in order over black; empty when
// they match, else a line that says how many pixels differ and where the
// first one is.
std::string compareWithQuads(const Pixels& pixels, const std::vector<Quad>& quads);

// Empty when `pixels` have the size of the benchmark's views, else a line
// that says what size they have.
std::string viewSizeProblem(const Pixels& pixels);

// Empty when no pixel is wrong, else the line that says how many of the
// judged pixels differ and (`first`) where the first one is.
std::string differenceLine(long wrong, long judged, const char* first);

// Compares loaded texels with the decoded picture; empty when equal.
std::string compareTexels(const Texels& loaded, const Texels& expected);

} // namespace bench
