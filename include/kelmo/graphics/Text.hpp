#pragma once

/// \file
/// Text drawn with a font.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transformable.hpp>
#include <kelmo/graphics/Vertex.hpp>
#include <kelmo/system/String.hpp>

#include <cstdint>
#include <vector>

namespace kx
{

class Font;

/// \brief A string drawn with a font, placed by its transform.
///
/// The first line's baseline lies at y = character size, each further line
/// (after '\\n') one line spacing lower; lines start at x = 0. A tab ('\\t')
/// moves on to the next multiple of four spaces' advance. Glyphs sit on
/// whole pixels. A text with characters but no font draws nothing and says
/// so on the error stream (once per process). The geometry is rebuilt only
/// after a setter changed it. The font is not owned and must outlive the
/// text's draws.
class KELMO_GRAPHICS_API Text : public Drawable, public Transformable
{
public:
    /// \brief An empty text without a font, 30 pixels per em, white.
    Text();

    /// \brief The string in the font at the character size.
    /// \param string the code points to show
    /// \param font the font; not owned
    /// \param characterSize pixels per em
    Text(const String& string, const Font& font, std::uint32_t characterSize = 30);

    /// \brief Sets the code points to show.
    /// \param string the text; '\\n' starts a new line, '\\t' moves to the
    ///        next tab stop
    void setString(const String& string);
    /// \brief The code points shown.
    /// \return the text
    const String& getString() const { return string; }

    /// \brief Sets the font to draw with.
    /// \param font the font; not owned, it must outlive the text's draws
    void setFont(const Font& font);
    /// \brief The font.
    /// \return the font, or null
    const Font* getFont() const { return font; }

    /// \brief Sets the size of the glyphs.
    /// \param size pixels per em
    void setCharacterSize(std::uint32_t size);
    /// \brief The size of the glyphs.
    /// \return pixels per em
    std::uint32_t getCharacterSize() const { return characterSize; }

    /// \brief Sets the extra space added after every character.
    /// \param pixels 0 by default; negative brings characters closer
    void setLetterSpacing(float pixels);
    /// \brief The extra space added after every character.
    /// \return pixels
    float getLetterSpacing() const { return letterSpacing; }

    /// \brief Sets the glyphs' colour; it modulates the font's white texels.
    /// \param color the colour; White by default
    void setFillColor(const Color& color);
    /// \brief The glyphs' colour.
    /// \return the colour
    const Color& getFillColor() const { return fillColor; }

    /// \brief The local rectangle holding every drawn glyph.
    /// \return local coordinates; empty when nothing is drawn
    FloatRect getLocalBounds() const;
    /// \brief The local bounds transformed by the text's transform.
    /// \return world coordinates
    FloatRect getGlobalBounds() const;

protected:
    /// \brief Draws the glyphs with the text's transform and the font's texture
    ///        for the size added to the states.
    /// \param target where to draw
    /// \param states the caller's states, copied
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    void ensureGeometry() const;

    String string;
    const Font* font;
    std::uint32_t characterSize;
    float letterSpacing;
    Color fillColor;
    mutable std::vector<Vertex> vertices; // two triangles per glyph
    mutable FloatRect bounds;
    mutable bool geometryOutdated;
    mutable std::uint64_t fontGeneration = 0; // the font's load the layout used
};

} // namespace kx
