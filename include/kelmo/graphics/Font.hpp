#pragma once

/// \file
/// TrueType fonts.

#include <kelmo/graphics/Export.hpp>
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
struct FontInternals;
} // namespace priv

/// \brief A TrueType font whose glyphs are rasterised as they are needed.
///
/// Each character size has a texture atlas of its own that grows when a new
/// glyph does not fit; once an atlas is at the largest texture size, a glyph
/// that does not fit is left empty with the line "Failed to add a new
/// character to the font: the maximum texture size has been reached". Glyphs
/// are placed on whole pixels and padded by one empty texel. The font must
/// outlive the texts that use it, and is used from one thread at a time.
class KELMO_GRAPHICS_API Font : NonCopyable
{
public:
    /// \brief No font: every glyph is empty.
    Font();

    /// \brief Releases the glyph atlases.
    ~Font();

    /// \brief Loads a TrueType (or OpenType with TrueType outlines) file.
    ///
    /// On failure writes "Failed to load font "\<path\>" (\<why\>)", where why is
    /// "failed to open the file", "it is a folder", "it is not a regular file" (a
    /// device, a pipe) or "failed to read the file", or "Failed to load font (the
    /// data is not a TrueType font)", and keeps the font as it was. Every table
    /// the rasteriser reads is checked first: a font with a table that would
    /// make it read outside the data (or one it cannot read, such as CFF
    /// outlines) is refused the same way, the line naming what is wrong
    /// instead ("Failed to load font (its glyph locations run past the glyph
    /// data)", for instance). A successful load discards every glyph and atlas of the
    /// previous font: references to them, and texts laid out with them, are then
    /// stale.
    /// \param path the file
    /// \return true when the font was loaded
    bool loadFromFile(const std::string& path);

    /// \brief Loads the font from font file data, as loadFromFile does.
    /// \param data the file's bytes; copied, so they may go after the call
    /// \param size the number of bytes
    /// \return true when the data is a TrueType font
    bool loadFromMemory(const void* data, std::size_t size);

    /// \brief The glyph of a code point at a character size.
    ///
    /// Rasterised and added to that size's atlas on first use.
    /// \param codePoint the character; one the font lacks gives the font's
    ///        missing-glyph symbol
    /// \param characterSize pixels per em
    /// \return the glyph, valid until the next load
    const Glyph& getGlyph(char32_t codePoint, std::uint32_t characterSize) const;

    /// \brief The extra horizontal move between two code points.
    /// \param first the code point on the left
    /// \param second the code point on the right
    /// \param characterSize pixels per em
    /// \return whole pixels, usually 0 or negative
    float getKerning(char32_t first, char32_t second, std::uint32_t characterSize) const;

    /// \brief The distance between two baselines.
    /// \param characterSize pixels per em
    /// \return whole pixels
    float getLineSpacing(std::uint32_t characterSize) const;

    /// \brief The atlas of a character size.
    /// \param characterSize pixels per em
    /// \return the texture holding every glyph of that size asked for so far
    const Texture& getTexture(std::uint32_t characterSize) const;

private:
    friend struct priv::FontInternals;

    priv::FontPage& page(std::uint32_t characterSize) const;
    Glyph rasterise(char32_t codePoint, std::uint32_t characterSize, priv::FontPage& into) const;

    std::vector<std::uint8_t> fileData; // read by the face for as long as it lives
    std::unique_ptr<priv::FontFace> face;
    mutable std::map<std::uint32_t, std::unique_ptr<priv::FontPage>> pages;
    // Unique to each load in the process: a text laid out with an earlier
    // load lays itself out again.
    std::uint64_t generation = 0;

    friend class Text;
};

} // namespace kx
