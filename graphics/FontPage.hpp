#pragma once

#include <kelmo/graphics/Glyph.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace kx
{
namespace priv
{

// The glyphs of one character size and the texture atlas holding them. The
// atlas keeps a copy of its texels so that it can grow: glyphs are packed
// into rows (shelves) of similar height, and when a new glyph does not fit
// the texture is recreated twice as high (or, at the largest height or for
// a wide glyph, twice as wide), keeping every glyph where
// it was, so texture rectangles stay valid. Texels are white; the alpha is
// the glyph's coverage, 0 wherever no glyph is, padding included.
class FontPage
{
public:
    FontPage();

    // The glyph cache of this size.
    std::map<char32_t, Glyph> glyphs;
    // The kerning of this size by pair (first << 32 | second), asked of the
    // rasteriser once per pair: its lookups are costly.
    std::unordered_map<std::uint64_t, float> kerning;

    // Most text is made of code points below this: for them the glyphs and
    // the kerning are also found by index, which a layout of every character
    // would otherwise spend most of its time on in the lookups above.
    static constexpr char32_t tableEnd = 128;
    // The glyph of each such code point in `glyphs`, once it is there (the
    // map's elements stay where they are).
    const Glyph* tableGlyphs[tableEnd] = {};
    // The kerning of pairs of such code points by first * tableEnd + second,
    // in whole pixels as `kerning` holds it; `unknownKerning` until asked,
    // and for a value this cannot hold (which `kerning` keeps). Empty until
    // the first pair is asked.
    static constexpr std::int8_t unknownKerning = -128;
    std::vector<std::int8_t> tableKerning;

    // Places a width by height coverage bitmap (one byte per texel, rows top
    // to bottom) and uploads it; the empty rectangle, after one line on
    // err(), when the atlas cannot grow enough.
    IntRect add(std::uint32_t width, std::uint32_t height, const std::uint8_t* coverage);

    const Texture& getTexture() const { return texture; }

    // Writes the line of a glyph that no atlas can hold.
    static void reportFull();

private:
    struct Row
    {
        std::uint32_t top;
        std::uint32_t height;
        std::uint32_t used; // texels taken from the left
    };

    Row* existingRowFor(std::uint32_t width, std::uint32_t height);
    Row* rowFor(std::uint32_t width, std::uint32_t height);
    bool grow(std::uint32_t glyphWidth);
    void createTexture();

    Texture texture;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> texels; // RGBA, width by height
    std::vector<Row> rows;
    std::uint32_t nextRowTop;
};

} // namespace priv
} // namespace kx
