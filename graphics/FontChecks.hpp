#pragma once

#include <cstddef>
#include <cstdint>

namespace kx
{
namespace priv
{

// The reason given for data that is not a font at all.
extern const char* const notTrueTypeFont;

// What the checks learnt about a font that may reach the rasteriser.
struct FontCheck
{
    // Why the data must not reach the rasteriser, or null when it may.
    const char* refusal = nullptr;
    // Where the font's table directory starts (a collection holds several).
    std::size_t offset = 0;
    // Glyph indices below this one are checked; any other is the missing
    // glyph (0).
    std::uint32_t glyphCount = 0;
    // The largest distance from the origin, in font units, of any point or
    // box corner the rasteriser can meet, composite glyphs included, so
    // that a scale can be checked against it once.
    double largestCoordinate = 0;
};

// Checks every table the rasteriser reads (directory, head, hhea, maxp,
// hmtx, cmap, loca, glyf, kern and GPOS) the way it reads them, so that
// none of its reads leaves the data, none of its assertions can fire, its
// composite glyphs nest finitely and its coordinates stay in range.
FontCheck checkFont(const std::uint8_t* data, std::size_t size);

} // namespace priv
} // namespace kx
