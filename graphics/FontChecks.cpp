#include "FontChecks.hpp"

#include "FontTableSpan.hpp"

#include <algorithm>

namespace kx
{
namespace priv
{
const char* const notTrueTypeFont = "the data is not a TrueType font";

namespace
{

std::uint32_t readU32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

bool tagIs(const std::uint8_t* bytes, const char* tag)
{
    return std::equal(bytes, bytes + 4, reinterpret_cast<const std::uint8_t*>(tag));
}

// The version tags the rasteriser takes for a single font.
bool isSingleFontTag(const std::uint8_t* bytes)
{
    static const std::uint8_t trueType1[4] = {'1', 0, 0, 0};
    static const std::uint8_t openType1[4] = {0, 1, 0, 0};
    return std::equal(bytes, bytes + 4, trueType1) || std::equal(bytes, bytes + 4, openType1) ||
           tagIs(bytes, "typ1") || tagIs(bytes, "OTTO") || tagIs(bytes, "true");
}

// The start of the first font, or size when there is none; the rasteriser
// reads a collection's header without knowing its length.
std::size_t firstFontOffset(const std::uint8_t* data, std::size_t size)
{
    if (size >= 4 && isSingleFontTag(data))
        return 0;
    if (size < 16 || !tagIs(data, "ttcf"))
        return size;
    const std::uint32_t version = readU32(data + 4);
    const auto fontCount = static_cast<std::int32_t>(readU32(data + 8));
    if ((version != 0x00010000 && version != 0x00020000) || fontCount < 1)
        return size;
    return readU32(data + 12);
}

// Whether the table directory at offset and every table it lists lie
// inside the data.
bool tableDirectoryFits(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    if (size < 12 || offset > size - 12)
        return false;
    const std::size_t tableCount = std::size_t{data[offset + 4]} << 8 | data[offset + 5];
    if (tableCount == 0 || (size - offset - 12) / 16 < tableCount)
        return false;
    for (std::size_t i = 0; i < tableCount; ++i)
    {
        const std::uint8_t* entry = data + offset + 12 + i * 16;
        const std::uint64_t start = readU32(entry + 8);
        const std::uint64_t length = readU32(entry + 12);
        if (start + length > size)
            return false;
    }
    return true;
}

// The first table of that tag, as the rasteriser finds it: one at offset 0
// counts as absent.
FontTableSpan findTable(const std::uint8_t* data, std::size_t offset, const char* tag)
{
    const std::size_t tableCount = std::size_t{data[offset + 4]} << 8 | data[offset + 5];
    for (std::size_t i = 0; i < tableCount; ++i)
    {
        const std::uint8_t* entry = data + offset + 12 + i * 16;
        if (!tagIs(entry, tag))
            continue;
        const std::uint32_t start = readU32(entry + 8);
        if (start == 0)
            return FontTableSpan();
        return FontTableSpan{data + start, readU32(entry + 12)};
    }
    return FontTableSpan();
}

struct Tables
{
    FontTableSpan cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
};

Tables findTables(const std::uint8_t* data, std::size_t offset)
{
    Tables t;
    t.cmap = findTable(data, offset, "cmap");
    t.head = findTable(data, offset, "head");
    t.hhea = findTable(data, offset, "hhea");
    t.hmtx = findTable(data, offset, "hmtx");
    t.maxp = findTable(data, offset, "maxp");
    t.loca = findTable(data, offset, "loca");
    t.glyf = findTable(data, offset, "glyf");
    t.kern = findTable(data, offset, "kern");
    t.gpos = findTable(data, offset, "GPOS");
    return t;
}

const char* missingTable(const Tables& t)
{
    if (!t.cmap.present() || !t.head.present() || !t.hhea.present() || !t.hmtx.present() ||
        !t.maxp.present())
        return "a table the rasteriser needs is missing";
    if (!t.glyf.present() || !t.loca.present())
        return "it has no TrueType outlines";
    return nullptr;
}

// head, hhea, maxp and hmtx: the fields the rasteriser reads, a usable scale
// and a horizontal metric for every glyph.
const char* checkMetrics(const Tables& t, FontCheck& check)
{
    if (!t.head.has(0, 54) || !t.hhea.has(0, 36) || !t.maxp.has(0, 6))
        return "its head, hhea or maxp table is too short";
    const std::uint16_t unitsPerEm = t.head.u16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return "its units per em are out of range";
    if (t.head.u16(50) > 1)
        return "its glyph location format is unknown";
    check.glyphCount = t.maxp.u16(4);
    if (check.glyphCount == 0)
        return "it has no glyphs";
    const std::size_t longMetrics = t.hhea.u16(34);
    if (longMetrics == 0)
        return "it has no horizontal metrics";
    const std::size_t full = std::min<std::size_t>(longMetrics, check.glyphCount);
    const std::size_t bearingsOnly = check.glyphCount - full;
    if (!t.hmtx.has(0, full * 4 + bearingsOnly * 2))
        return "its horizontal metrics are shorter than its glyph count";
    return nullptr;
}

// The kerning the rasteriser reads: GPOS when there is one, else kern.
const char* checkKerning(const Tables& t)
{
    if (t.gpos.present())
        return checkGlyphPositioning(t.gpos);
    if (t.kern.present())
        return checkKerningTable(t.kern);
    return nullptr;
}

const char* checkTables(const Tables& t, FontCheck& check)
{
    if (const char* refusal = missingTable(t))
        return refusal;
    if (const char* refusal = checkMetrics(t, check))
        return refusal;
    if (const char* refusal = checkCharacterMap(t.cmap))
        return refusal;
    const bool longOffsets = t.head.u16(50) == 1;
    if (const char* refusal =
            checkGlyphs(t.loca, t.glyf, longOffsets, check.glyphCount, check.largestCoordinate))
        return refusal;
    return checkKerning(t);
}

} // namespace

FontCheck checkFont(const std::uint8_t* data, std::size_t size)
{
    FontCheck check;
    check.offset = data == nullptr ? size : firstFontOffset(data, size);
    if (check.offset >= size || !tableDirectoryFits(data, size, check.offset))
    {
        check.refusal = notTrueTypeFont;
        return check;
    }
    check.refusal = checkTables(findTables(data, check.offset), check);
    return check;
}

} // namespace priv
} // namespace kx
