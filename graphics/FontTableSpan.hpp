#pragma once

#include <cstddef>
#include <cstdint>

namespace kx
{
namespace priv
{

// One table of a font held in memory, read big-endian at offsets from its
// start; callers check has() before reading.
struct FontTableSpan
{
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;

    bool present() const { return bytes != nullptr; }

    // Whether count bytes from at lie inside the table (no overflow).
    bool has(std::size_t at, std::size_t count) const { return at <= size && count <= size - at; }

    std::uint16_t u16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
    }

    std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }

    std::uint32_t u32(std::size_t at) const
    {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    }
};

// The checks of the tables that map characters and kern pairs, each giving
// the reason for a refusal or null.
const char* checkCharacterMap(const FontTableSpan& cmap);
const char* checkKerningTable(const FontTableSpan& kern);
const char* checkGlyphPositioning(const FontTableSpan& gpos);

// The checks of the glyph locations and outlines; notes the largest
// coordinate any outline reaches, composite glyphs transformed.
const char* checkGlyphs(const FontTableSpan& loca, const FontTableSpan& glyf, bool longOffsets,
                        std::uint32_t glyphCount, double& largestCoordinate);

} // namespace priv
} // namespace kx
