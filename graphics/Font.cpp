#include <kelmo/graphics/Font.hpp>

#include "FontPage.hpp"

#include <kelmo/system/Err.hpp>

#include <stb_truetype.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>

namespace kx
{
namespace priv
{

struct FontFace
{
    stbtt_fontinfo info;
};

} // namespace priv

namespace
{

std::uint32_t readBigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Whether the table directory at offset and every table it lists lie inside
// the data. The rasteriser trusts these offsets, so they are checked first.
bool tableDirectoryFits(const std::vector<std::uint8_t>& data, std::size_t offset)
{
    if (data.size() < 12 || offset > data.size() - 12)
        return false;
    const std::size_t tableCount = (std::size_t{data[offset + 4]} << 8) | data[offset + 5];
    if (tableCount == 0 || (data.size() - offset - 12) / 16 < tableCount)
        return false;
    for (std::size_t i = 0; i < tableCount; ++i)
    {
        const std::uint8_t* entry = data.data() + offset + 12 + i * 16;
        const std::uint64_t start = readBigEndian32(entry + 8);
        const std::uint64_t length = readBigEndian32(entry + 12);
        if (start + length > data.size())
            return false;
    }
    return true;
}

// The face of the first font in the data, or null when the data is not a
// usable font.
std::unique_ptr<priv::FontFace> openFace(const std::vector<std::uint8_t>& data)
{
    if (data.size() < 12)
        return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !tableDirectoryFits(data, static_cast<std::size_t>(offset)))
        return nullptr;
    auto face = std::make_unique<priv::FontFace>();
    if (stbtt_InitFont(&face->info, data.data(), offset) == 0)
        return nullptr;
    return face;
}

float scaleFor(const stbtt_fontinfo& info, std::uint32_t characterSize)
{
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(characterSize));
}

} // namespace

Font::Font() = default;

Font::~Font() = default;

bool Font::loadFromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        err() << "Failed to load font \"" << path << "\" (failed to open the file)" << std::endl;
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return loadFromMemory(bytes.data(), bytes.size());
}

bool Font::loadFromMemory(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> copy(bytes, bytes + (bytes == nullptr ? 0 : size));
    std::unique_ptr<priv::FontFace> newFace = openFace(copy);
    if (!newFace)
    {
        err() << "Failed to load font (the data is not a TrueType font)" << std::endl;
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
    priv::FontPage& atlas = page(characterSize);
    const auto known = atlas.glyphs.find(codePoint);
    if (known != atlas.glyphs.end())
        return known->second;
    return atlas.glyphs.emplace(codePoint, rasterise(codePoint, characterSize, atlas))
        .first->second;
}

float Font::getKerning(char32_t first, char32_t second, std::uint32_t characterSize) const
{
    if (!face || first == 0 || second == 0)
        return 0.f;
    const int kern = stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(first),
                                                   static_cast<int>(second));
    return std::round(static_cast<float>(kern) * scaleFor(face->info, characterSize));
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
    const int point = static_cast<int>(codePoint);
    Glyph glyph;
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetCodepointHMetrics(&info, point, &advance, &leftBearing);
    glyph.advance = std::round(static_cast<float>(advance) * scale);

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    stbtt_GetCodepointBitmapBox(&info, point, scale, scale, &left, &top, &right, &bottom);
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0)
        return glyph; // a blank such as the space
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
    stbtt_MakeCodepointBitmap(&info, coverage.data(), width, height, width, scale, scale, point);
    glyph.textureRect = into.add(static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height), coverage.data());
    if (glyph.textureRect != IntRect())
        glyph.bounds = FloatRect(static_cast<float>(left), static_cast<float>(top),
                                 static_cast<float>(width), static_cast<float>(height));
    return glyph;
}

} // namespace kx
