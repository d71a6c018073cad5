// Broken fonts made from the test font: each is refused with the one line
// that names what is wrong, or loads and gives sound glyphs, kerning and
// text bounds. The rasteriser reads tables without checking their lengths,
// asserts on what it does not know and recurses into composite glyphs, so
// every one of these would read outside the data, abort or overflow the
// stack if it reached the rasteriser unchecked. Runs over the stand-in and
// under Wine; the sanitizer build and memcheck judge the memory accesses.
#include "DrawTestSupport.hpp"
#include "FontFixtures.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using drawtest::ErrCapture;
using fontfix::append16;
using fontfix::Bytes;
using fontfix::FontFile;
using fontfix::put16;
using fontfix::put32;
using fontfix::u16;
using fontfix::u32;

namespace
{

// The test font maps A to Z to these glyphs; the cases that change an
// outline give A a map of their own to the same glyphs.
constexpr std::uint16_t glyphA = 36;

// Parsed once and shared, so callers copy it before changing anything. Its tables are empty when
// the file is missing, which runCases checks first.
const FontFile& testFont()
{
    static const FontFile font = fontfix::parse(fontfix::readFile(drawtest::fontPath()));
    return font;
}

// Where the last Windows Unicode record of the character map points.
std::size_t unicodeMapOffset(const Bytes& cmap)
{
    // Records are eight bytes each from byte 4: platform, encoding, then the subtable's offset. A
    // later platform 3 record replaces an earlier one, and 0 is left when there is none.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < u16(cmap, 2); ++i)
        if (u16(cmap, 4 + i * 8) == 3)
            offset = u32(cmap, 4 + i * 8 + 4);
    return offset;
}

// The test font with its format 12 records renamed, so that the format 4
// map is the one read.
void onlySegmentMap(FontFile& font)
{
    Bytes& cmap = font["cmap"];
    // A subtable starts with its format. Only the platform in the record changes, so
    // unicodeMapOffset passes the record over while the subtable itself stays in place.
    for (std::size_t i = 0; i < u16(cmap, 2); ++i)
        if (u16(cmap, u32(cmap, 4 + i * 8 + 4)) == 12)
            put16(cmap, 4 + i * 8, 1);
}

// Replaces the whole table, so characters outside A to Z get the missing glyph. The one subtable
// starts at byte 12, from which the cases below count their offsets.
void mapAtoZ(FontFile& font, std::uint16_t format)
{
    font["cmap"] = fontfix::characterMap(format, 'A', 'Z', glyphA);
}

// Outline bytes: a header with a box, then the rest.
Bytes outline(std::int16_t contours, const Bytes& rest)
{
    // Ten bytes come before the rest: the contour count and the four box values. A count of -1
    // marks a composite glyph.
    Bytes glyph;
    append16(glyph, static_cast<std::uint16_t>(contours));
    for (const std::uint16_t corner : {0, 0, 1000, 1000})
        append16(glyph, corner);
    glyph.insert(glyph.end(), rest.begin(), rest.end());
    return glyph;
}

// One part of a composite glyph as it is stored. Nothing here checks that the arguments have the
// length the flags promise, and some cases make use of that.
struct Component
{
    std::uint16_t flags;
    std::uint16_t glyph;
    Bytes arguments; // offsets and matrix
};

// Without 0x0002 the same arguments would be point numbers and not offsets.
constexpr std::uint16_t wordOffsets = 0x0003; // word arguments, x and y values
constexpr std::uint16_t more = 0x0020;

Bytes composite(const std::vector<Component>& components)
{
    Bytes rest;
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const Component& c = components[i];
        // The last component alone goes without the flag saying that another follows. A case that
        // sets the flag on the last one itself sends a reader on past the end.
        append16(rest, c.flags | (i + 1 < components.size() ? more : 0));
        append16(rest, c.glyph);
        rest.insert(rest.end(), c.arguments.begin(), c.arguments.end());
    }
    return outline(-1, rest);
}

// A dx of 10 gives the argument bytes 0, 10, 0, 0; y is not moved.
Component offsetBy(std::uint16_t glyph, std::int16_t dx)
{
    Bytes arguments;
    append16(arguments, static_cast<std::uint16_t>(dx));
    append16(arguments, 0);
    return Component{wordOffsets, glyph, arguments};
}

// Gives glyphs from glyphA on the outlines given, and A to Z a map to them.
void setOutlines(FontFile& font, const std::vector<Bytes>& outlines)
{
    // Glyphs after the replaced ones keep the test font's outlines, so with one outline given a
    // composite at A can use the font's own B at glyphA + 1.
    std::vector<Bytes> glyphs = fontfix::glyphsOf(font);
    for (std::size_t i = 0; i < outlines.size(); ++i)
        glyphs[glyphA + i] = outlines[i];
    fontfix::setGlyphs(font, glyphs);
    mapAtoZ(font, 4);
}

// A pair adjustment subtable's field, from the start of the table the
// fixtures make.
constexpr std::size_t pairTable = 22;

// change edits one case's own copy of the test font, before it is written out and loaded.
struct HostileCase
{
    const char* name;
    std::function<void(FontFile&)> change;
    const char* refusal; // the reason of the line, or null when it loads
};

// Everything a text asks of a font, at a few sizes: the values must be
// finite whole pixels and every glyph's bitmap inside its atlas.
void expectSoundQueries(const kx::Font& font)
{
    // Beyond Unicode last: no map may be read for it.
    const std::u32string text = U"AVWa.ij \u00e9\u4e00\U0001F600" + std::u32string(1, 0x80000000);
    // From one pixel to close to the 32-bit limit, where scaled values no longer fit narrow
    // integers.
    for (const std::uint32_t size : {1u, 12u, 30u, 4000000000u})
    {
        SCOPED_TRACE(size);
        EXPECT_TRUE(std::isfinite(font.getLineSpacing(size)));
        // The first kerning query pairs the null character with the first letter, as nothing comes
        // before it.
        char32_t previous = 0;
        for (const char32_t c : text)
        {
            const kx::Glyph& glyph = font.getGlyph(c, size);
            EXPECT_TRUE(std::isfinite(glyph.advance));
            EXPECT_EQ(glyph.advance, std::round(glyph.advance));
            const float kerning = font.getKerning(previous, c, size);
            EXPECT_TRUE(std::isfinite(kerning));
            previous = c;
            // Asked after getGlyph, so the rectangle is compared with the atlas as it is once this
            // glyph has been requested.
            const kx::Vector2u atlas = font.getTexture(size).getSize();
            // A negative edge turns into a huge unsigned value and fails too.
            EXPECT_LE(static_cast<unsigned>(glyph.textureRect.left + glyph.textureRect.width),
                      atlas.x);
            EXPECT_LE(static_cast<unsigned>(glyph.textureRect.top + glyph.textureRect.height),
                      atlas.y);
        }
        const kx::FloatRect bounds = kx::Text(kx::String(text), font, size).getLocalBounds();
        // A comparison with NaN is false, so this also rejects a width that is not a number.
        EXPECT_GE(bounds.width, 0.f);
        EXPECT_GE(bounds.height, 0.f);
    }
}

void runCases(const std::vector<HostileCase>& cases)
{
    // Leaves this function before a case can index a table that is not there.
    ASSERT_FALSE(testFont().tables.empty()) << "the font file is missing";
    for (const HostileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no change carries over to the next.
        FontFile font = testFont();
        c.change(font);
        // Declared before the font, so that the memory it was loaded from is still there for every
        // query and until the font is destroyed.
        const Bytes bytes = font.write();
        kx::Font loaded;
        // Stays in place from loading to the last query, so a font that loads must also be silent
        // while it is used.
        ErrCapture capture;
        const bool accepted = loaded.loadFromMemory(bytes.data(), bytes.size());
        if (c.refusal != nullptr)
        {
            EXPECT_FALSE(accepted);
            // The whole output is compared, so a second line or another reason fails as well.
            EXPECT_EQ(capture.text(), std::string("Failed to load font (") + c.refusal + ")\n");
            continue;
        }
        // A font that should load and does not ends the run here, with the later cases untried; a
        // wrong refusal above only fails its own case.
        ASSERT_TRUE(accepted) << capture.text();
        expectSoundQueries(loaded);
        EXPECT_EQ(capture.text(), "");
    }
}

// Used for several cases each, and compared exactly with the text the loader prints.
constexpr const char* mapPastEnd = "its character map runs past its table";
constexpr const char* pointsPastEnd = "a glyph's points run past its end";
constexpr const char* positioningPastEnd = "its glyph positioning runs past its table";

} // namespace

TEST(HostileFonts, CharacterMaps)
{
    // The pair holds a reference, so put16 changes the font's own table and not a copy. The offset
    // is looked up at each call, which lets it follow a change made by onlySegmentMap.
    const auto atMap = [](FontFile& font) -> std::pair<Bytes&, std::size_t>
    {
        Bytes& cmap = font["cmap"];
        return {cmap, unicodeMapOffset(cmap)};
    };
    // In a format 12 map the group count is a 32-bit field at byte 12. Writing only its upper half
    // makes it at least 0x10000000, far more 12-byte groups than the table can hold.
    runCases({
        {"groups of the format 12 map beyond the table (two bytes)",
         [&](FontFile& f) { put16(atMap(f).first, atMap(f).second + 12, 0x1000); }, mapPastEnd},
        {"search range of the format 4 map out of range (two bytes)",
         [&](FontFile& f)
         {
             // Has to come first: atMap then finds the format 4 map, whose search range is at byte
             // 8.
             onlySegmentMap(f);
             put16(atMap(f).first, atMap(f).second + 8, 0xFFFE);
         },
         "its character map's search parameters are out of range"},
        {"range shift of the format 4 map out of range",
         [&](FontFile& f)
         {
             onlySegmentMap(f);
             // Byte 12 of a format 4 map is its range shift.
             put16(atMap(f).first, atMap(f).second + 12, 0x8000);
         },
         "its character map's search parameters are out of range"},
        {"format 4 with no segments",
         [&](FontFile& f)
         {
             mapAtoZ(f, 4);
             // Byte 6 is twice the segment count.
             put16(f["cmap"], 12 + 6, 0);
         },
         "its character map has no segments"},
        {"glyph index array of a segment beyond the table",
         [&](FontFile& f)
         {
             mapAtoZ(f, 4);
             // With two segments the range offsets start at byte 28 of the subtable, after the
             // 14-byte header, the end codes, a pad word, the start codes and the deltas. A value
             // other than 0 sends the lookup that many bytes on from the field itself, here 65520.
             put16(f["cmap"], 12 + 16 + 6 * 2, 0xFFF0);
         },
         mapPastEnd},
        {"format 2 (the rasteriser asserts)",
         [&](FontFile& f) { put16(atMap(f).first, atMap(f).second, 2); },
         "its character map has a format the rasteriser cannot read"},
        {"format 6 counting beyond the table",
         [&](FontFile& f)
         {
             mapAtoZ(f, 6);
             // Byte 8 is the entry count; the table holds 26 entries.
             put16(f["cmap"], 12 + 8, 0xFFFF);
         },
         mapPastEnd},
        {"format 0 longer than the table",
         [&](FontFile& f)
         {
             mapAtoZ(f, 0);
             // Byte 2 is the length, 262 as the map was made.
             put16(f["cmap"], 12 + 2, 0xFFFF);
         },
         mapPastEnd},
        {"subtable offset beyond the table",
         [&](FontFile& f) { put32(f["cmap"], 4 + 4 * 8 + 4, 0x7FFFFFF0); }, mapPastEnd},
        {"subtable count beyond the table", [&](FontFile& f) { put16(f["cmap"], 2, 0xFFFF); },
         mapPastEnd},
        {"no Unicode map",
         [&](FontFile& f)
         {
             Bytes& cmap = f["cmap"];
             // Platform 1 on every record leaves none for Windows, though the subtables are all
             // still there.
             for (std::size_t i = 0; i < u16(cmap, 2); ++i)
                 put16(cmap, 4 + i * 8, 1);
         },
         "it has no Unicode character map"},
        {"format 0", [&](FontFile& f) { mapAtoZ(f, 0); }, nullptr},
        {"format 4", [&](FontFile& f) { mapAtoZ(f, 4); }, nullptr},
        {"format 4 of the test font", [&](FontFile& f) { onlySegmentMap(f); }, nullptr},
        {"format 6", [&](FontFile& f) { mapAtoZ(f, 6); }, nullptr},
        {"format 13", [&](FontFile& f) { mapAtoZ(f, 13); }, nullptr},
        {"format 12 mapping to glyphs beyond the font",
         [&](FontFile& f) { f["cmap"] = fontfix::characterMap(12, 'A', 'Z', 0xFFF0); }, nullptr},
        {"format 12 mapping to negative glyph indices",
         [&](FontFile& f) { f["cmap"] = fontfix::characterMap(12, 'A', 'Z', 0xF0000000u); },
         nullptr},
    });
}

TEST(HostileFonts, MetricsAndLocations)
{
    // Counts four bytes per entry, so it holds only for a font with long glyph locations.
    const auto setLocation = [](FontFile& f, std::size_t glyph, std::uint32_t value)
    { put32(f["loca"], glyph * 4, value); };
    // The fields written here are head 18 (units per em), head 50 (glyph location format), maxp 4
    // (glyph count) and hhea 34 (number of long metrics). A changed count can contradict several
    // tables at once, so the expected reason also fixes which check speaks first: a glyph count of
    // 65535 is reported through the metrics, not through the glyph locations.
    runCases({
        {"units per em of 0", [](FontFile& f) { put16(f["head"], 18, 0); },
         "its units per em are out of range"},
        {"glyph location format 2", [](FontFile& f) { put16(f["head"], 50, 2); },
         "its glyph location format is unknown"},
        {"head cut short", [](FontFile& f) { f["head"].resize(20); },
         "its head, hhea or maxp table is too short"},
        {"glyph count of 65535", [](FontFile& f) { put16(f["maxp"], 4, 0xFFFF); },
         "its horizontal metrics are shorter than its glyph count"},
        {"no glyphs", [](FontFile& f) { put16(f["maxp"], 4, 0); }, "it has no glyphs"},
        {"no horizontal metrics", [](FontFile& f) { put16(f["hhea"], 34, 0); },
         "it has no horizontal metrics"},
        {"horizontal metrics cut short", [](FontFile& f) { f["hmtx"].resize(100); },
         "its horizontal metrics are shorter than its glyph count"},
        {"65535 long metrics", [](FontFile& f) { put16(f["hhea"], 34, 0xFFFF); },
         "its horizontal metrics are shorter than its glyph count"},
        {"more long metrics than glyphs",
         [](FontFile& f)
         {
             // The count is far above the number of glyphs, but the resize below gives every glyph
             // its own four bytes. Each metric that a glyph can ask for exists, so the font has to
             // load.
             put16(f["hhea"], 34, 0xFFFF);
             f["hmtx"].resize(std::size_t{u16(f["maxp"], 4)} * 4);
         },
         nullptr},
        {"the first 100 glyphs alone, maps and kerning pointing past them",
         [](FontFile& f) { fontfix::keepFirstGlyphs(f, 100); }, nullptr},
        {"no glyph outlines (as in a CFF font)", [](FontFile& f) { f.remove("glyf"); },
         "it has no TrueType outlines"},
        {"no character map", [](FontFile& f) { f.remove("cmap"); },
         "a table the rasteriser needs is missing"},
        {"glyph locations out of order", [&](FontFile& f) { setLocation(f, 40, 0x10); },
         "its glyph locations are out of order"},
        {"last glyph location past the glyph data",
         [&](FontFile& f)
         { setLocation(f, u16(f["maxp"], 4), static_cast<std::uint32_t>(f["glyf"].size() + 64)); },
         "its glyph locations run past the glyph data"},
        {"short glyph locations", [](FontFile& f) { f["loca"].resize(f["loca"].size() / 2); },
         "its glyph locations are shorter than its glyph count"},
    });
}

TEST(HostileFonts, GlyphOutlines)
{
    // Replaces the outline of A alone. The glyph is captured by value because the case runs after
    // the argument is gone.
    const auto one = [](Bytes glyph) { return [glyph](FontFile& f) { setOutlines(f, {glyph}); }; };
    Bytes point = {0, 0, 0, 0}; // one contour ending at point 0, no instructions
    Bytes offCurvePoint = point;
    // 0x36 is a one-byte x (0x02) and a one-byte y (0x04), both positive (0x10 and 0x20). The 0x37
    // below adds the on-curve bit.
    offCurvePoint.insert(offCurvePoint.end(), {0x36}); // off the curve, short x and y follow
    offCurvePoint.insert(offCurvePoint.end(), {5, 5});
    Bytes onCurvePoint = point;
    onCurvePoint.insert(onCurvePoint.end(), {0x37, 5, 5});
    Bytes backwards = {0, 5, 0, 2, 0, 0}; // contours ending at points 5 and 2
    // Contours ending at points 2, 3 and 3, the last point off the curve.
    Bytes repeatedEnd = {0, 2, 0, 3, 0, 3, 0, 0, 0x37, 0x37, 0x37, 0x36};
    // The last contour ends at point 3, so there are four points, each with one byte of x and one
    // of y. The data is complete and only the repeated end is wrong.
    repeatedEnd.insert(repeatedEnd.end(), 8, 5);
    std::vector<Component> tooMany(300, offsetBy(glyphA + 1, 0));
    // 200 components are few enough to pass the check that refuses 300. With A made of 200 Bs and
    // B of 200 Hs, A comes to 40,000 copies of H, so it is the total of points that has to stop
    // it.
    std::vector<Component> hundreds(200, offsetBy(glyphA + 1, 0));
    std::vector<Component> hundredsOfH(200, offsetBy('H' - 'A' + glyphA, 0));
    Bytes bigMatrix;
    // Matrix values have 14 fraction bits, so 0x7FFF is just under 2. A doubled coordinate plus
    // 32767 no longer fits a signed 16-bit value.
    for (const std::uint16_t value : {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF})
        append16(bigMatrix, value); // offsets of 32767 and a two by two matrix of 2
    std::vector<Bytes> chain;
    // A copy, because glyphsOf takes a font that is not const.
    FontFile source = testFont();
    std::vector<Bytes> chainBackwards = {fontfix::glyphsOf(source)['H' - 'A' + glyphA]};
    // In chain, A uses B, B uses C and so on, up to the font's own glyph after the twentieth. In
    // chainBackwards, A has the outline of H and each later glyph uses the one before it. A check
    // that goes through the glyphs in order has then already seen every component, and must still
    // count the depth beneath it.
    for (std::uint16_t i = 0; i < 20; ++i)
    {
        chain.push_back(composite({offsetBy(glyphA + i + 1, 10)}));
        chainBackwards.push_back(composite({offsetBy(glyphA + i, 10)}));
    }
    // After the header an outline is read in order: contour ends, instruction length,
    // instructions, flags, coordinates. {0, 3, 0, 0, 0x01, 0x01, 0x01, 0x01} has a last point of
    // 3, hence four points, no instructions and four flags that each ask for a two-byte x and y:
    // 16 bytes that are not there. {0, 200, 0, 0, 0x01} promises 201 points and brings a single
    // flag.
    runCases({
        {"an outline shorter than its header", one({0, 1, 0, 0, 0}),
         "a glyph is shorter than its header"},
        {"32767 contours in a few bytes", one(outline(0x7FFF, {0, 1})),
         "a glyph's contours run past its end"},
        {"contour ends out of order", one(outline(2, backwards)),
         "a glyph's contour ends are out of order"},
        {"contour ends repeated", one(outline(3, repeatedEnd)),
         "a glyph's contour ends are out of order"},
        {"instructions past the end", one(outline(1, {0, 0, 0xFF, 0xFF})), pointsPastEnd},
        {"flags past the end", one(outline(1, {0, 200, 0, 0, 0x01})), pointsPastEnd},
        {"coordinates past the end", one(outline(1, {0, 3, 0, 0, 0x01, 0x01, 0x01, 0x01})),
         pointsPastEnd},
        {"a last contour of one point off the curve", one(outline(1, offCurvePoint)),
         "a glyph ends with a contour of one point off the curve"},
        {"one point on the curve", one(outline(1, onCurvePoint)), nullptr},
        {"a composite glyph of itself", one(composite({offsetBy(glyphA, 10)})),
         "a composite glyph contains itself"},
        {"two composite glyphs of each other",
         [](FontFile& f) {
             // A uses B and B uses A, a loop that a check for a glyph naming itself directly would
             // miss.
             setOutlines(
                 f, {composite({offsetBy(glyphA + 1, 10)}), composite({offsetBy(glyphA, 10)})});
         },
         "a composite glyph contains itself"},
        {"composite glyphs nested 20 deep", [chain](FontFile& f) { setOutlines(f, chain); },
         "its composite glyphs nest too deeply"},
        {"composite glyphs nested 20 deep, each after its component",
         [chainBackwards](FontFile& f) { setOutlines(f, chainBackwards); },
         "its composite glyphs nest too deeply"},
        {"a component placed by its points (the rasteriser asserts)",
         one(composite({Component{0x0001, glyphA + 1, {0, 0, 0, 0}}})),
         "a composite glyph places a component by its points"},
        {"a component past the end",
         one(composite({Component{more | wordOffsets, glyphA + 1, {0, 0, 0, 0}}})),
         "a composite glyph runs past its end"},
        {"a matrix and offsets that overflow 16 bits",
         one(composite({Component{wordOffsets | 0x0080, 'H' - 'A' + glyphA, bigMatrix}})),
         "a composite glyph's coordinates are out of range"},
        {"300 components", one(composite(tooMany)), "a composite glyph has too many components"},
        {"200 copies of 200 copies of a glyph",
         [&](FontFile& f) {
             setOutlines(f, {composite(hundreds), composite(hundredsOfH)});
         },
         "a glyph has too many points"},
        {"a component beyond the font", one(composite({offsetBy(0xFFF0, 10)})), nullptr},
        {"a component moved and turned",
         one(composite({Component{wordOffsets | 0x0080,
                                  'H' - 'A' + glyphA,
                                  {0, 100, 0, 0, 0, 0, 0x40, 0, 0xC0, 0, 0, 0}}})),
         nullptr},
    });
}

TEST(HostileFonts, Kerning)
{
    // With GPOS gone, kern is the table left to give pairs, so its contents decide the outcome.
    const auto kernOnly = [](FontFile& f) { f.remove("GPOS"); };
    runCases({
        {"kerning pairs beyond the table",
         [&](FontFile& f)
         {
             kernOnly(f);
             // Byte 10 is the pair count, after 4 bytes of table header and 6 of subtable header.
             put16(f["kern"], 10, 0xFFFF);
         },
         "its kerning pairs run past their table"},
        {"kerning table cut short",
         [&](FontFile& f)
         {
             kernOnly(f);
             // Six bytes end inside the subtable's header, before the pair count.
             f["kern"].resize(6);
         },
         "its kerning table is too short"},
        {"the kerning table alone", kernOnly, nullptr},
        {"lookup list beyond the table", [](FontFile& f) { put16(f["GPOS"], 8, 0xFFF0); },
         positioningPastEnd},
        {"a pair set of 65535 pairs",
         [](FontFile& f)
         {
             f["GPOS"] = fontfix::pairPositioning(1, glyphA, glyphA + 21, -300);
             // The pair set starts at byte 20 of the subtable with its pair count; only one pair
             // is stored.
             put16(f["GPOS"], pairTable + 20, 0xFFFF);
         },
         positioningPastEnd},
        {"a pair coverage of 1000 glyphs over one pair set",
         [](FontFile& f)
         {
             f["GPOS"] = fontfix::pairPositioning(1, glyphA, glyphA + 21, -300);
             // The coverage starts at byte 14 with its format, and its glyph count follows two
             // bytes later.
             put16(f["GPOS"], pairTable + 14 + 2, 1000);
             // Makes room for 1000 two-byte glyphs, so that the coverage itself fits the table.
             // The fault left is that 1000 covered glyphs share a list of one pair set.
             f["GPOS"].resize(f["GPOS"].size() + 2000, 0);
         },
         positioningPastEnd},
        {"class counts of 65535",
         [](FontFile& f)
         {
             f["GPOS"] = fontfix::pairPositioning(2, glyphA, glyphA + 21, -300);
             // Bytes 12 and 14 are the two class counts. A matrix of 65535 by 65535 two-byte
             // values takes over 8.5 billion bytes, so a size computed in 32 bits would wrap.
             put16(f["GPOS"], pairTable + 12, 0xFFFF);
             put16(f["GPOS"], pairTable + 14, 0xFFFF);
         },
         positioningPastEnd},
        {"a class definition beyond the table",
         [](FontFile& f)
         {
             f["GPOS"] = fontfix::pairPositioning(2, glyphA, glyphA + 21, -300);
             // Byte 10 is the offset of the second class definition.
             put16(f["GPOS"], pairTable + 10, 0xFFF0);
         },
         positioningPastEnd},
        {"5000 pair adjustments",
         [](FontFile& f)
         {
             Bytes gpos = fontfix::pairPositioning(1, glyphA, glyphA + 21, -300);
             put16(gpos, 18, 5000); // the lookup's subtable count
             Bytes offsets;
             // The lookup is at byte 14 and its offsets start at byte 20. The 4999 entries
             // inserted there, 9998 bytes, move the subtable from byte 22 to 10020, which is 10006
             // from the lookup: 8 + 10000 - 2. The table's own entry makes up the 5000.
             for (int i = 0; i < 5000; ++i)
                 append16(offsets, 8 + 5000 * 2 - 2);
             gpos.insert(gpos.begin() + 20, offsets.begin(), offsets.end() - 2);
             f["GPOS"] = gpos;
         },
         "its glyph positioning has too many pair adjustments"},
        {"pair adjustment by pairs",
         [](FontFile& f) { f["GPOS"] = fontfix::pairPositioning(1, glyphA, glyphA + 21, -300); },
         nullptr},
        {"pair adjustment by classes",
         [](FontFile& f) { f["GPOS"] = fontfix::pairPositioning(2, glyphA, glyphA + 21, -300); },
         nullptr},
    });
}

// The pair adjustments the fixtures make kern A and V (glyphs 36 and 57) by
// -300 units of 2048 per em: at 2048 pixels per em, -300 pixels.
TEST(HostileFonts, MadePairAdjustmentsKern)
{
    // Both formats describe the same pair, so the same four answers are expected of each.
    for (const std::uint16_t format : {1, 2})
    {
        SCOPED_TRACE(format);
        FontFile font = testFont();
        font["GPOS"] = fontfix::pairPositioning(format, glyphA, glyphA + 'V' - 'A', -300);
        const Bytes bytes = font.write();
        kx::Font loaded;
        ASSERT_TRUE(loaded.loadFromMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(loaded.getKerning(U'A', U'V', 2048), -300.f);
        // A repeated query must give the same value as the first, and -300 does not fit a signed
        // byte, which ends at -128.
        EXPECT_EQ(loaded.getKerning(U'A', U'V', 2048), -300.f) << "asked again: beyond a byte";
        // A alone is covered as the first glyph of a pair, so the reversed pair has no adjustment.
        EXPECT_EQ(loaded.getKerning(U'V', U'A', 2048), 0.f);
        EXPECT_EQ(loaded.getKerning(U'V', U'A', 2048), 0.f) << "asked again";
    }
}

// Cuts of the test font whose table directory agrees with the cut (every
// table clipped to it): refused with one line, or loaded when the tables the
// rasteriser reads survive.
TEST(HostileFonts, TruncationsTheDirectoryAgreesWith)
{
    const Bytes whole = fontfix::readFile(drawtest::fontPath());
    // Stops here when the file is missing, before its directory is read. The size also keeps the
    // loop's step above zero.
    ASSERT_GT(whole.size(), 100000u);
    int refused = 0;
    int loaded = 0;
    const std::size_t directoryEnd = 12 + std::size_t{u16(whole, 4)} * 16;
    // Starts right after the directory, so every cut keeps all the table records, and makes about
    // 60 cuts.
    for (std::size_t cut = directoryEnd; cut < whole.size(); cut += whole.size() / 60)
    {
        SCOPED_TRACE(cut);
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        for (std::size_t i = 0; i < u16(bytes, 4); ++i)
        {
            const std::size_t entry = 12 + i * 16;
            // With a cut at 5000, a table at 4000 of 3000 bytes keeps its offset and gets a length
            // of 1000, while one at 6000 becomes an empty table at 5000. No record then points
            // outside the data, so a refusal has to come from what the tables lack.
            const std::size_t offset = std::min<std::size_t>(u32(bytes, entry + 8), cut);
            put32(bytes, entry + 8, static_cast<std::uint32_t>(offset));
            put32(bytes, entry + 12,
                  static_cast<std::uint32_t>(
                      std::min<std::size_t>(u32(bytes, entry + 12), cut - offset)));
        }
        kx::Font font;
        ErrCapture capture;
        if (font.loadFromMemory(bytes.data(), bytes.size()))
        {
            ++loaded;
            expectSoundQueries(font);
            EXPECT_EQ(capture.text(), "");
            continue;
        }
        ++refused;
        const std::string line = capture.text();
        // A search backwards from position 0 can match only at the start, so this asks for the
        // prefix.
        EXPECT_EQ(line.rfind("Failed to load font (", 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    // Out of about 60 cuts these bounds let roughly ten load at most but demand at least one, so
    // both outcomes are exercised.
    EXPECT_GT(refused, 50);
    EXPECT_GT(loaded, 0) << "a cut inside the tables no glyph needs (post, prep)";
}

// A font of 16 units per em at 2048 pixels per em: its glyphs are larger
// than any atlas, so they stay blank (with the atlas's line) and their
// bitmaps are never made; the advance is still there.
TEST(HostileFonts, GlyphsLargerThanAnyAtlasAreBlank)
{
    FontFile font = testFont();
    // The scale at 2048 pixels per em rises from 1 pixel per unit to 2048 / 16 = 128, so any
    // advance above 128 units passes the 16384 pixels asked for below.
    put16(font["head"], 18, 16);
    const Bytes bytes = font.write();
    kx::Font loaded;
    ASSERT_TRUE(loaded.loadFromMemory(bytes.data(), bytes.size()));
    // Started after loading, so the line expected below can come only from the glyph request.
    ErrCapture capture;
    const kx::Glyph& glyph = loaded.getGlyph(U'A', 2048);
    EXPECT_EQ(glyph.textureRect, kx::IntRect());
    EXPECT_GT(glyph.advance, 16384.f);
    EXPECT_EQ(capture.text(), "Failed to add a new character to the font: the maximum texture size "
                              "has been reached\n");
}
