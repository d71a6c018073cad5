/*
 * Splits a TrueType file into tables, changes them as raw bytes and writes them out as a file
 * again. parse fills a FontFile, the helpers edit table bytes at fixed big-endian offsets, and
 * write builds a new directory from whatever sizes the tables then have. Edits are not checked for
 * sense, so a caller can leave a table inconsistent on purpose. characterMap and pairPositioning
 * build whole tables from nothing, to be assigned over existing ones.
 */
#include "FontFixtures.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fontfix
{

// Bytes 0x12 0x34 give 0x1234. at() throws std::out_of_range past the end, so a wrong offset stops
// the test instead of reading stray memory.
std::uint16_t u16(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1));
}

std::uint32_t u32(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t{u16(bytes, at)} << 16 | u16(bytes, at + 2);
}

void put16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes.at(at) = static_cast<std::uint8_t>(value >> 8);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value >> 16);
    put16(bytes, at + 2, value & 0xFFFF);
}

void append16(Bytes& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void append32(Bytes& bytes, std::uint32_t value)
{
    append16(bytes, value >> 16);
    append16(bytes, value & 0xFFFF);
}

Table* FontFile::find(const std::string& tag)
{
    for (Table& table : tables)
        if (table.tag == tag)
            return &table;
    return nullptr;
}

Bytes& FontFile::operator[](const std::string& tag)
{
    return find(tag)->bytes;
}

// Does nothing when no table has the tag, so callers may list tables a font might lack.
void FontFile::remove(const std::string& tag)
{
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [&](const Table& table) { return table.tag == tag; }),
                 tables.end());
}

Bytes FontFile::write() const
{
    Bytes file;
    append32(file, 0x00010000);
    append16(file, static_cast<std::uint32_t>(tables.size()));
    append16(file, 0);
    append16(file, 0);
    append16(file, 0);
    // Data starts after the 12-byte header and one 16-byte record per table: at byte 44 for two
    // tables.
    std::size_t offset = 12 + tables.size() * 16;
    for (const Table& table : tables)
    {
        file.insert(file.end(), table.tag.begin(), table.tag.end());
        append32(file, 0); // checksum, which nothing reads
        append32(file, static_cast<std::uint32_t>(offset));
        append32(file, static_cast<std::uint32_t>(table.bytes.size()));
        // The record keeps the true length while the next offset is rounded up: 5 bytes are listed
        // as 5 and take 8.
        offset += (table.bytes.size() + 3) / 4 * 4;
    }
    for (const Table& table : tables)
    {
        file.insert(file.end(), table.bytes.begin(), table.bytes.end());
        // Rounding the whole file's size pads just this table, because the directory's end is
        // itself a multiple of four. The padding has to match the offsets computed above.
        file.resize((file.size() + 3) / 4 * 4, 0);
    }
    return file;
}

FontFile parse(const Bytes& bytes)
{
    FontFile font;
    if (bytes.size() < 12)
        return font;
    const std::size_t count = u16(bytes, 4);
    // A directory cut short yields the records that fit.
    for (std::size_t i = 0; i < count && 12 + i * 16 + 16 <= bytes.size(); ++i)
    {
        const std::size_t entry = 12 + i * 16;
        const std::size_t offset = u32(bytes, entry + 8);
        const std::size_t length = u32(bytes, entry + 12);
        // The offset is checked first so that the subtraction cannot wrap. One table out of bounds
        // discards the whole font.
        if (offset > bytes.size() || length > bytes.size() - offset)
            return FontFile();
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        font.tables.push_back(
            Table{std::string(bytes.begin() + static_cast<std::ptrdiff_t>(entry),
                              bytes.begin() + static_cast<std::ptrdiff_t>(entry) + 4),
                  Bytes(start, start + static_cast<std::ptrdiff_t>(length))});
    }
    return font;
}

std::vector<Bytes> glyphsOf(FontFile& font)
{
    const bool longOffsets = u16(font["head"], 50) == 1;
    const Bytes& loca = font["loca"];
    const Bytes& glyf = font["glyf"];
    const std::size_t count = u16(font["maxp"], 4);
    // Short locations hold half the byte offset, so a stored 50 means byte 100.
    const auto location = [&](std::size_t i) -> std::size_t
    { return longOffsets ? u32(loca, i * 4) : std::size_t{u16(loca, i * 2)} * 2; };
    std::vector<Bytes> glyphs;
    // A glyph ends where the next begins, so loca needs count + 1 entries; equal neighbours give
    // an empty outline.
    for (std::size_t i = 0; i < count; ++i)
        glyphs.emplace_back(glyf.begin() + static_cast<std::ptrdiff_t>(location(i)),
                            glyf.begin() + static_cast<std::ptrdiff_t>(location(i + 1)));
    return glyphs;
}

void setGlyphs(FontFile& font, const std::vector<Bytes>& glyphs)
{
    Bytes loca;
    Bytes glyf;
    for (const Bytes& glyph : glyphs)
    {
        append32(loca, static_cast<std::uint32_t>(glyf.size()));
        glyf.insert(glyf.end(), glyph.begin(), glyph.end());
        // An odd outline gains a zero byte, which glyphsOf later returns as part of it.
        glyf.resize((glyf.size() + 1) / 2 * 2, 0);
    }
    append32(loca, static_cast<std::uint32_t>(glyf.size()));
    font["loca"] = loca;
    font["glyf"] = glyf;
    // The format flag and the glyph count must change together with loca, or a reader would take
    // its entries for the wrong width or number.
    put16(font["head"], 50, 1);
    put16(font["maxp"], 4, static_cast<std::uint32_t>(glyphs.size()));
}

void keepFirstGlyphs(FontFile& font, std::uint16_t glyphCount)
{
    std::vector<Bytes> glyphs = glyphsOf(font);
    glyphs.resize(std::min<std::size_t>(glyphs.size(), glyphCount));
    setGlyphs(font, glyphs);
    Bytes& hhea = font["hhea"];
    const std::uint16_t longMetrics = std::min(u16(hhea, 34), glyphCount);
    put16(hhea, 34, longMetrics);
    // Four bytes per long metric, then two for each remaining glyph. The minimum taken above keeps
    // the second term from going below zero.
    font["hmtx"].resize(std::size_t{longMetrics} * 4 + (glyphCount - longMetrics) * 2);
    for (const char* dropped : {"GSUB", "GDEF", "MATH", "name", "post", "FFTM", "hdmx", "VDMX"})
        font.remove(dropped);
}

namespace
{

void appendSegmentMap(Bytes& map, std::uint32_t first, std::uint32_t last, std::uint16_t firstGlyph)
{
    // Two segments: the range by a delta, and the final 0xFFFF one.
    append16(map, 4);
    // 14 bytes of header, four arrays of two words each, and a pad word after the first array.
    append16(map, 32);
    append16(map, 0);
    append16(map, 4); // segments times 2
    append16(map, 4); // search range
    append16(map, 1); // entry selector
    append16(map, 0); // range shift
    append16(map, last);
    append16(map, 0xFFFF);
    append16(map, 0);
    append16(map, first);
    append16(map, 0xFFFF);
    // The glyph is the code plus this delta, modulo 65536. For A (65) to glyph 36 the delta is
    // 65507, and the sum 65572 wraps to 36.
    append16(map, (firstGlyph - first) & 0xFFFF);
    // A delta of 1 wraps 0xFFFF to glyph 0, the missing glyph.
    append16(map, 1);
    // Range offsets of 0 mean that the delta alone gives the glyph.
    append16(map, 0);
    append16(map, 0);
}

} // namespace

Bytes characterMap(std::uint16_t format, std::uint32_t first, std::uint32_t last,
                   std::uint32_t firstGlyph)
{
    Bytes map;
    const std::uint32_t count = last - first + 1;
    switch (format)
    {
    case 0:
        append16(map, 0);
        append16(map, 6 + 256);
        append16(map, 0);
        // All 256 codes need an entry, so those outside the range get glyph 0.
        for (std::uint32_t c = 0; c < 256; ++c)
            map.push_back(
                c >= first && c <= last ? static_cast<std::uint8_t>(firstGlyph + c - first) : 0);
        break;
    case 4:
        appendSegmentMap(map, first, last, firstGlyph);
        break;
    case 6:
        append16(map, 6);
        append16(map, 10 + count * 2);
        append16(map, 0);
        append16(map, first);
        append16(map, count);
        for (std::uint32_t c = 0; c < count; ++c)
            append16(map, firstGlyph + c);
        break;
    default: // 12 and 13: one group
        append16(map, format);
        append16(map, 0);
        // 16 bytes of header and one 12-byte group.
        append32(map, 28);
        append32(map, 0);
        append32(map, 1);
        append32(map, first);
        append32(map, last);
        // Format 12 counts up from this glyph; format 13 gives it to every code in the range.
        append32(map, firstGlyph);
        break;
    }
    Bytes cmap;
    append16(cmap, 0);
    append16(cmap, 1);
    append16(cmap, 3);
    // Encoding 10 covers all of Unicode, 1 only its 16-bit part.
    append16(cmap, format >= 12 ? 10 : 1);
    // 4 bytes of header and one 8-byte record put the subtable at byte 12, an offset the tests
    // rely on.
    append32(cmap, 12);
    cmap.insert(cmap.end(), map.begin(), map.end());
    return cmap;
}

Bytes pairPositioning(std::uint16_t format, std::uint16_t first, std::uint16_t second,
                      std::int16_t advance)
{
    Bytes gpos;
    append32(gpos, 0x00010000);
    append16(gpos, 0);  // scripts, not read
    append16(gpos, 0);  // features, not read
    append16(gpos, 10); // the lookup list
    append16(gpos, 1);
    append16(gpos, 4); // its one lookup, from the list
    append16(gpos, 2); // pair adjustment
    append16(gpos, 0);
    append16(gpos, 1);
    // The list is at byte 10, the lookup at 14 and the subtable at 22; the subtable's own offsets
    // below count from 22.
    append16(gpos, 8); // its subtable, from the lookup
    const auto advanceBits = static_cast<std::uint16_t>(advance);
    if (format == 1)
    {
        append16(gpos, 1);
        append16(gpos, 14); // coverage
        // Value format 4 is a horizontal advance. The 0 after it gives the second glyph no value,
        // so a pair record takes four bytes.
        append16(gpos, 4);
        append16(gpos, 0);
        append16(gpos, 1);
        append16(gpos, 20); // the pair set
        append16(gpos, 0);  // padding
        append16(gpos, 1);  // coverage: format 1, one glyph
        append16(gpos, 1);
        append16(gpos, first);
        append16(gpos, 1); // the pair set: one pair
        append16(gpos, second);
        append16(gpos, advanceBits);
    }
    else
    {
        append16(gpos, 2);
        append16(gpos, 24); // coverage
        append16(gpos, 4);
        append16(gpos, 0);
        append16(gpos, 30); // first classes
        append16(gpos, 38); // second classes
        append16(gpos, 2);
        append16(gpos, 2);
        // Rows are first classes and columns second ones, so only class 1 followed by class 1
        // kerns.
        for (const std::uint16_t value : {0u, 0u, 0u, static_cast<unsigned>(advanceBits)})
            append16(gpos, value);
        append16(gpos, 1); // coverage: format 1, one glyph
        append16(gpos, 1);
        append16(gpos, first);
        // The order must match the offsets 30 and 38 above, as each definition takes eight bytes.
        for (const std::uint16_t glyph : {first, second})
        {
            append16(gpos, 1); // class definition format 1: that glyph is class 1
            append16(gpos, glyph);
            append16(gpos, 1);
            append16(gpos, 1);
        }
    }
    return gpos;
}

Bytes readFile(const std::string& path)
{
    // A file that cannot be opened reads as no bytes, for which parse returns no tables.
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace fontfix
