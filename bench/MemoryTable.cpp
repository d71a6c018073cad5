/*
 * Prints a Markdown table that sets the bytes an object holds against the bytes its pixels need.
 * The measuring functions create or fill a library object, read its storage size through
 * TextureInternals and pass byte counts to one printing function, which works out the ratio. Glyph
 * pages come from a font that must load first, so their rows are left out when it does not.
 */
#include "MemoryTable.hpp"

#include "TextureInternals.hpp"

#include <kelmo/Graphics.hpp>

#include <cstdint>
#include <cstdio>

namespace bench
{
namespace
{

using kx::priv::TextureInternals;

// Counts the storage behind the texture, not the size asked for; widening the first factor keeps
// the product in 64 bits.
std::uint64_t storageBytes(const kx::Texture& texture)
{
    const kx::Vector2u storage = TextureInternals::storageSize(texture);
    return std::uint64_t{storage.x} * storage.y * 4;
}

// The ratio is (opengl + cpu) / needed: 200 and 100 bytes against 150 needed print 2.00.
void row(const char* what, std::uint64_t opengl, std::uint64_t cpu, std::uint64_t needed)
{
    std::printf("| %s | %llu | %llu | %llu | %.2f |\n", what,
                static_cast<unsigned long long>(opengl), static_cast<unsigned long long>(cpu),
                static_cast<unsigned long long>(needed),
                static_cast<double>(opengl + cpu) / static_cast<double>(needed));
}

void textureRow(const char* what, std::uint32_t width, std::uint32_t height)
{
    kx::Texture texture;
    if (!texture.create(width, height))
        return;
    row(what, storageBytes(texture), 0, std::uint64_t{width} * height * 4);
}

// A page holds its glyphs' coverage as white RGBA texels, in OpenGL and in
// the copy it keeps to grow; the glyphs need one byte of coverage a texel.
void glyphPageRow(const char* what, kx::Font& font, std::uint32_t size)
{
    std::uint64_t coverage = 0;
    // The glyphs are requested before the page is measured below, so its size is read after they
    // have been asked for.
    for (char32_t c = U' '; c <= U'~'; ++c)
    {
        const kx::IntRect& rect = font.getGlyph(c, size).textureRect;
        coverage +=
            static_cast<std::uint64_t>(rect.width) * static_cast<std::uint64_t>(rect.height);
    }
    const kx::Texture& page = font.getTexture(size);
    const kx::Vector2u atlas = page.getSize();
    row(what, storageBytes(page), std::uint64_t{atlas.x} * atlas.y * 4, coverage);
}

} // namespace

void printMemoryTable(const std::string& fontFile)
{
    std::printf(
        "| object | bytes in OpenGL | bytes on the CPU | bytes the pixels need | ratio |\n");
    std::printf("|---|---|---|---|---|\n");
    textureRow("texture 256 x 256", 256, 256);
    textureRow("texture 300 x 400", 300, 400);
    textureRow("texture 2048 x 2048", 2048, 2048);
    kx::Font font;
    if (font.loadFromFile(fontFile))
    {
        glyphPageRow("glyph page: the 95 printable ASCII glyphs at 16 px", font, 16);
        glyphPageRow("glyph page: the 95 printable ASCII glyphs at 48 px", font, 48);
    }
    kx::RenderTexture target;
    if (target.create(300, 400))
        row("render texture 300 x 400 (its texture; plus a hidden 1 x 1 window's context)",
            storageBytes(target.getTexture()), 0, 300 * 400 * 4);
}

} // namespace bench
