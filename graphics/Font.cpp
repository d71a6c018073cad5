#include <kelmo/graphics/Font.hpp>

#include "FileReader.hpp"
#include "FontChecks.hpp"
#include "FontInternals.hpp"
#include "FontPage.hpp"

#include <kelmo/system/Err.hpp>

#include <stb_truetype.h>

#include <atomic>
#include <cmath>
#include <ostream>

namespace kx
{
namespace
{

constexpr char32_t lastCodePoint = 0x10FFFF;

} // namespace

namespace priv
{

// The rasteriser's view of a checked font and what the checks learnt.
struct FontFace
{
    stbtt_fontinfo info;
    FontCheck check;

    // The glyph of a code point; the missing glyph (0) for an index the
    // checks did not cover, which a character map can give.
    int glyphIndex(char32_t codePoint) const
    {
        if (codePoint > lastCodePoint)
            return 0;
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
        return index >= 0 && static_cast<std::uint32_t>(index) < check.glyphCount ? index : 0;
    }
};

} // namespace priv

namespace
{

// Pixel coordinates stay within this distance of a glyph's origin, so that
// every conversion of the rasteriser to int is in range and exact.
constexpr double largestPixelCoordinate = 1 << 20;

// The face of the first font in the data, or null with the reason when the
// rasteriser must not read the data.
std::unique_ptr<priv::FontFace> openFace(const std::vector<std::uint8_t>& data,
                                         const char*& refusal)
{
    priv::FontCheck check = priv::checkFont(data.data(), data.size());
    refusal = check.refusal;
    if (refusal != nullptr)
        return nullptr;
    auto face = std::make_unique<priv::FontFace>();
    face->check = check;
    if (stbtt_InitFont(&face->info, data.data(), static_cast<int>(check.offset)) == 0)
    {
        refusal = priv::notTrueTypeFont;
        return nullptr;
    }
    return face;
}

float scaleFor(const stbtt_fontinfo& info, std::uint32_t characterSize)
{
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(characterSize));
}

// The largest side of a glyph's bitmap: the atlas cannot hold a larger one.
// Without a driver to ask, a common maximum still bounds the bitmap's memory.
std::uint32_t largestGlyphSide()
{
#ifdef KELMO_FONT_MAX_GLYPH_SIDE
    return KELMO_FONT_MAX_GLYPH_SIDE;
#else
    const std::uint32_t maximum = Texture::getMaximumSize();
    return maximum != 0 ? maximum : 16384;
#endif
}

} // namespace

Font::Font() = default;

Font::~Font() = default;

bool Font::loadFromFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    priv::FileReader reader(path);
    if (!reader.readAll(bytes))
    {
        err() << "Failed to load font \"" << path << "\" ("
              << priv::FileReader::describe(reader.failure()) << ")" << std::endl;
        return false;
    }
    return loadFromMemory(bytes.data(), bytes.size());
}

bool Font::loadFromMemory(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> copy(bytes, bytes + (bytes == nullptr ? 0 : size));
    const char* refusal = nullptr;
    std::unique_ptr<priv::FontFace> newFace = openFace(copy, refusal);
    if (!newFace)
    {
        err() << "Failed to load font (" << refusal << ")" << std::endl;
        return false;
    }
    // The face points into the vector's buffer, which moving keeps.
    pages.clear();
    fileData = std::move(copy);
    face = std::move(newFace);
    static std::atomic<std::uint64_t> loads{0};
    generation = ++loads;
    return true;
}

const Glyph& Font::getGlyph(char32_t codePoint, std::uint32_t characterSize) const
{
    static const Glyph empty;
    if (!face)
        return empty;
    return priv::FontInternals::glyph(*this, page(characterSize), codePoint, characterSize);
}

float Font::getKerning(char32_t first, char32_t second, std::uint32_t characterSize) const
{
    // The kerning tables only compare glyph indices, so those the character
    // map gives need no bounds here; code points beyond Unicode would read
    // before a format 0 map.
    if (!face || first == 0 || second == 0 || first > lastCodePoint || second > lastCodePoint)
        return 0.f;
    return priv::FontInternals::kerning(*this, page(characterSize), first, second, characterSize);
}

float Font::getLineSpacing(std::uint32_t characterSize) const
{
    if (!face)
        return 0.f;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    return std::round(static_cast<float>(ascent - descent + lineGap) *
                      scaleFor(face->info, characterSize));
}

const Texture& Font::getTexture(std::uint32_t characterSize) const
{
    return page(characterSize).getTexture();
}

priv::FontPage& Font::page(std::uint32_t characterSize) const
{
    std::unique_ptr<priv::FontPage>& slot = pages[characterSize];
    if (!slot)
        slot = std::make_unique<priv::FontPage>();
    return *slot;
}

Glyph Font::rasterise(char32_t codePoint, std::uint32_t characterSize, priv::FontPage& into) const
{
    const stbtt_fontinfo& info = face->info;
    const float scale = scaleFor(info, characterSize);
    const int index = face->glyphIndex(codePoint);
    Glyph glyph;
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
    glyph.advance = std::round(static_cast<float>(advance) * scale);
    if (face->check.largestCoordinate * scale > largestPixelCoordinate)
        return glyph; // no bitmap of such a size fits any atlas

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &left, &top, &right, &bottom);
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0)
        return glyph; // a blank such as the space
    const std::uint32_t largestSide = largestGlyphSide();
    if (static_cast<std::uint32_t>(width) > largestSide ||
        static_cast<std::uint32_t>(height) > largestSide)
    {
        priv::FontPage::reportFull();
        return glyph;
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
    stbtt_MakeGlyphBitmap(&info, coverage.data(), width, height, width, scale, scale, index);
    glyph.textureRect = into.add(static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height), coverage.data());
    if (glyph.textureRect != IntRect())
        glyph.bounds = FloatRect(static_cast<float>(left), static_cast<float>(top),
                                 static_cast<float>(width), static_cast<float>(height));
    return glyph;
}

namespace priv
{

FontPage* FontInternals::page(const Font& font, std::uint32_t characterSize)
{
    return font.face ? &font.page(characterSize) : nullptr;
}

const Glyph& FontInternals::glyph(const Font& font, FontPage& page, char32_t codePoint,
                                  std::uint32_t characterSize)
{
    const bool inTable = codePoint < FontPage::tableEnd;
    if (inTable && page.tableGlyphs[codePoint] != nullptr)
        return *page.tableGlyphs[codePoint];
    auto known = page.glyphs.find(codePoint);
    if (known == page.glyphs.end())
        known =
            page.glyphs.emplace(codePoint, font.rasterise(codePoint, characterSize, page)).first;
    if (inTable)
        page.tableGlyphs[codePoint] = &known->second;
    return known->second;
}

namespace
{

// Where the pair's kerning has its place in the page's table; none (-1)
// outside it.
long tableIndex(char32_t first, char32_t second)
{
    if (first >= FontPage::tableEnd || second >= FontPage::tableEnd)
        return -1;
    return static_cast<long>(first * FontPage::tableEnd + second);
}

// Kept in the table when a byte gives it back exactly: a whole number in
// its range, and not -0, whose sign it would lose.
void keepInTable(FontPage& page, long index, float pixels)
{
    if (index < 0 || !(pixels >= -127.f && pixels <= 127.f))
        return;
    const auto whole = static_cast<std::int8_t>(pixels);
    if (static_cast<float>(whole) != pixels || (whole == 0 && std::signbit(pixels)))
        return;
    if (page.tableKerning.empty())
        page.tableKerning.assign(FontPage::tableEnd * FontPage::tableEnd, FontPage::unknownKerning);
    page.tableKerning[static_cast<std::size_t>(index)] = whole;
}

} // namespace

float FontInternals::kerning(const Font& font, FontPage& page, char32_t first, char32_t second,
                             std::uint32_t characterSize)
{
    // As Font::getKerning: code points beyond Unicode would read before a
    // format 0 map.
    if (first == 0 || second == 0 || first > lastCodePoint || second > lastCodePoint)
        return 0.f;
    const long index = tableIndex(first, second);
    if (index >= 0 && !page.tableKerning.empty())
    {
        const std::int8_t kept = page.tableKerning[static_cast<std::size_t>(index)];
        if (kept != FontPage::unknownKerning)
            return static_cast<float>(kept);
    }
    const std::uint64_t pair = (std::uint64_t{first} << 32) | second;
    const auto known = page.kerning.find(pair);
    if (known != page.kerning.end())
        return known->second;
    const stbtt_fontinfo& info = font.face->info;
    const int kern =
        stbtt_GetCodepointKernAdvance(&info, static_cast<int>(first), static_cast<int>(second));
    const float pixels = std::round(static_cast<float>(kern) * scaleFor(info, characterSize));
    page.kerning.emplace(pair, pixels);
    keepInTable(page, index, pixels);
    return pixels;
}

} // namespace priv

} // namespace kx
