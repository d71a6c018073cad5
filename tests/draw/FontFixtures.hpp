#pragma once

#include <cstdint>
#include <string>
#include <vector>

// TrueType files taken apart and put back together for the font tests and
// the font fuzzer's seeds: broken fonts are made from a good one by
// changing a table, a glyph or a field.
namespace fontfix
{

using Bytes = std::vector<std::uint8_t>;

struct Table
{
    std::string tag;
    Bytes bytes;
};

// A font as its tables, in directory order.
struct FontFile
{
    std::vector<Table> tables;

    Table* find(const std::string& tag);
    Bytes& operator[](const std::string& tag); // the table, which must exist
    void remove(const std::string& tag);
    // The file: the directory, then each table padded to four bytes.
    Bytes write() const;
};

// Empty tables when bytes are not a font with a table directory.
FontFile parse(const Bytes& bytes);

// Big-endian fields.
std::uint16_t u16(const Bytes& bytes, std::size_t at);
std::uint32_t u32(const Bytes& bytes, std::size_t at);
void put16(Bytes& bytes, std::size_t at, std::uint32_t value);
void put32(Bytes& bytes, std::size_t at, std::uint32_t value);
void append16(Bytes& bytes, std::uint32_t value);
void append32(Bytes& bytes, std::uint32_t value);

// The glyph outlines, one entry per glyph (empty for a blank).
std::vector<Bytes> glyphsOf(FontFile& font);
// Stores the outlines again with long glyph locations.
void setGlyphs(FontFile& font, const std::vector<Bytes>& glyphs);

// The first glyphCount glyphs alone, with the tables that stay valid: a
// small font for the fuzzer. Character maps and kerning pairs pointing past
// them give the missing glyph.
void keepFirstGlyphs(FontFile& font, std::uint16_t glyphCount);

// A character map of one Windows Unicode subtable of that format (0, 4, 6,
// 12 or 13) mapping the code points first..last to glyphs from firstGlyph.
Bytes characterMap(std::uint16_t format, std::uint32_t first, std::uint32_t last,
                   std::uint32_t firstGlyph);

// A glyph positioning table of one pair adjustment lookup: format 1 (pairs
// of glyphs) or 2 (classes), each kerning the first glyph of the pair by
// advance; glyphs first and second (format 1) or the classes they alone
// form (format 2).
Bytes pairPositioning(std::uint16_t format, std::uint16_t first, std::uint16_t second,
                      std::int16_t advance);

// Reads a whole file; empty when it cannot.
Bytes readFile(const std::string& path);

} // namespace fontfix
