#pragma once

#include <kelmo/graphics/Glyph.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kx
{
namespace priv
{
struct FontFace;
class FontPage;
} // namespace priv

/// \brief A TrueType font whose glyphs are rasterised as they are needed.
///
/// Each character size has a texture atlas of its own that grows when a
/// new glyph does not fit. Glyphs are placed on whole pixels and padded by
/// one empty texel.
class Font : NonCopyable
{
public:
    /// \brief No font: every glyph is empty.
    Font();

    /// \brief Releases the glyph atlases.
    ~Font();

    /// \brief Loads a TrueType (or OpenType with TrueType outlines) file.
    ///
    /// On failure writes one line to err() and keeps the font as it was. A
    /// successful load discards every glyph and atlas of the previous font:
    /// references to them, and texts laid out with them, are then stale.
    bool loadFromFile(const std::string& path);

    /// \brief Loads the font from a copy of size bytes of font file data.
    bool loadFromMemory(const void* data, std::size_t size);

    /// \brief The glyph of the code point at the character size (pixels per em).
    ///
    /// Rasterised and added to that size's atlas on first use; a code point
    /// the font lacks gives the font's missing-glyph symbol.
    const Glyph& getGlyph(char32_t codePoint, std::uint32_t characterSize) const;

    /// \brief The extra horizontal move between two code points, in whole pixels.
    float getKerning(char32_t first, char32_t second, std::uint32_t characterSize) const;

    /// \brief The distance between two baselines, in whole pixels.
    float getLineSpacing(std::uint32_t characterSize) const;

    /// \brief The atlas of the character size, holding every glyph asked for so far.
    const Texture& getTexture(std::uint32_t characterSize) const;

private:
    priv::FontPage& page(std::uint32_t characterSize) const;
    Glyph rasterise(char32_t codePoint, std::uint32_t characterSize, priv::FontPage& into) const;

    std::vector<std::uint8_t> fileData; // read by the face for as long as it lives
    std::unique_ptr<priv::FontFace> face;
    mutable std::map<std::uint32_t, std::unique_ptr<priv::FontPage>> pages;
};

} // namespace kx
