// Writes the font fuzzer's seed corpus into a folder: the test font, and
// small fonts made from its first glyphs with each format of character map,
// each kind of kerning table and a composite glyph.
//   font_fuzz_seeds <test font> <folder>
#include "FontFixtures.hpp"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using fontfix::Bytes;
using fontfix::FontFile;

constexpr std::uint16_t keptGlyphs = 100;
constexpr std::uint16_t glyphA = 36; // in the test font
constexpr std::uint16_t glyphV = glyphA + 'V' - 'A';

bool write(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// W made a composite of A, moved, and of V, turned a quarter.
void addComposite(FontFile& font)
{
    std::vector<Bytes> glyphs = fontfix::glyphsOf(font);
    Bytes glyph;
    for (const std::uint16_t field : {0xFFFF, 0, 0, 1000, 1000})
        fontfix::append16(glyph, field);
    for (const unsigned field : {0x0023u, unsigned{glyphA}, 100u, 0u}) // words, x and y, more
        fontfix::append16(glyph, field);
    for (const unsigned field :
         {0x0083u, unsigned{glyphV}, 0u, 0u, 0u, 0x4000u, 0xC000u, 0u}) // a 2x2 matrix
        fontfix::append16(glyph, field);
    glyphs[glyphA + 'W' - 'A'] = glyph;
    fontfix::setGlyphs(font, glyphs);
}

struct Seed
{
    const char* name;
    bool ownMap;             // the test font's map, else one of this format
    std::uint16_t mapFormat; // for A to Z
    bool positioning;        // a GPOS table (else the kern table alone)
    std::uint16_t pairFormat;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: font_fuzz_seeds <test font> <folder>\n");
        return 2;
    }
    const Bytes whole = fontfix::readFile(argv[1]);
    const std::string folder = argv[2];
    FontFile small = fontfix::parse(whole);
    if (small.tables.empty())
    {
        std::fprintf(stderr, "cannot read the font %s\n", argv[1]);
        return 1;
    }
    fontfix::keepFirstGlyphs(small, keptGlyphs);
    addComposite(small);
    bool written = write(folder + "/DejaVuSans.ttf", whole);
    const Seed seeds[] = {
        {"own-map-own-kerning.ttf", true, 0, true, 0},
        {"own-map-kern-table.ttf", true, 0, false, 0},
        {"map0-pairs.ttf", false, 0, true, 1},
        {"map4-classes.ttf", false, 4, true, 2},
        {"map6-kern-table.ttf", false, 6, false, 0},
        {"map12-pairs.ttf", false, 12, true, 1},
        {"map13-classes.ttf", false, 13, true, 2},
    };
    for (const Seed& seed : seeds)
    {
        FontFile font = small;
        if (!seed.ownMap)
            font["cmap"] = fontfix::characterMap(seed.mapFormat, 'A', 'Z', glyphA);
        if (!seed.positioning)
            font.remove("GPOS");
        else
            font.remove("kern"); // never read beside GPOS
        if (seed.positioning && seed.pairFormat != 0)
            font["GPOS"] = fontfix::pairPositioning(seed.pairFormat, glyphA, glyphV, -300);
        written = write(folder + "/" + seed.name, font.write()) && written;
    }
    if (!written)
    {
        std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
