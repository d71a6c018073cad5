// Feeds arbitrary bytes to the font loader and, when a font is accepted,
// asks for what a text needs at several sizes: glyphs (rasterised into the
// size's atlas), kerning, line spacing and a laid-out text's bounds. An
// accepted glyph must lie inside its atlas and match its bounds.
#include "FuzzSupport.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Text.hpp>
#include <kelmo/system/Err.hpp>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{

using fuzzsupport::check;

// Latin letters with kerning pairs, a tab, a blank, a line break, accented
// and CJK characters, an emoji beyond the basic plane and values beyond
// Unicode (one reads as a negative index).
const std::u32string probe = {U'A',   U'V',     U'\t',      U'W',      U'a',   U'.',
                              U' ',   U'\n',    U'j',       0xE9,      0x4E00, 0x1F600,
                              0xFFFF, 0x110000, 0x80000000, 0xFFFFFFFF};

// Small sizes, a usual one, and one whose scale no glyph can be drawn at.
const std::uint32_t sizes[] = {0, 1, 9, 30, 4000000000u};

void checkGlyph(const kx::Font& font, const kx::Glyph& glyph, std::uint32_t size)
{
    check(std::isfinite(glyph.advance));
    if (glyph.textureRect == kx::IntRect())
        return;
    const kx::Vector2u atlas = font.getTexture(size).getSize();
    const kx::IntRect& rect = glyph.textureRect;
    check(rect.left >= 0 && rect.top >= 0 && rect.width > 0 && rect.height > 0);
    check(static_cast<unsigned>(rect.left + rect.width) <= atlas.x &&
          static_cast<unsigned>(rect.top + rect.height) <= atlas.y);
    check(glyph.bounds.width == static_cast<float>(rect.width) &&
          glyph.bounds.height == static_cast<float>(rect.height));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static fuzzsupport::DiscardBuffer discard;
    kx::err().rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kx::Font font;
    if (!font.loadFromMemory(data, size))
        return 0;
    for (const std::uint32_t characterSize : sizes)
    {
        check(std::isfinite(font.getLineSpacing(characterSize)));
        char32_t previous = 0;
        for (const char32_t codePoint : probe)
        {
            checkGlyph(font, font.getGlyph(codePoint, characterSize), characterSize);
            check(std::isfinite(font.getKerning(previous, codePoint, characterSize)));
            previous = codePoint;
        }
        const kx::Text text(kx::String(probe), font, characterSize);
        const kx::FloatRect bounds = text.getLocalBounds();
        check(bounds.width >= 0 && bounds.height >= 0);
    }
    return 0;
}
