#pragma once

#include <kelmo/graphics/Font.hpp>

#include <cstdint>

namespace kx
{
namespace priv
{

// What a text's layout reads of a font besides its public interface: the
// page of one character size, found once per layout, and the glyphs and
// kerning of that page, each one lookup when already known.
struct FontInternals
{
    // The page of the size; null for a font without a face.
    static FontPage* page(const Font& font, std::uint32_t characterSize);
    // The glyph, rasterised into the page the first time.
    static const Glyph& glyph(const Font& font, FontPage& page, char32_t codePoint,
                              std::uint32_t characterSize);
    // The rounded kerning of the pair, 0 when either is 0; cached in the page,
    // so a reload of the font (which drops the pages) forgets it.
    static float kerning(const Font& font, FontPage& page, char32_t first, char32_t second,
                         std::uint32_t characterSize);
};

} // namespace priv
} // namespace kx
