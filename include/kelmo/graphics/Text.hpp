#pragma once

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
/// (after '\\n') one line spacing lower; lines start at x = 0. Glyphs sit on
/// whole pixels. The geometry is rebuilt only after a setter changed it.
/// The font is not owned and must outlive the text's draws.
class Text : public Drawable, public Transformable
{
public:
    /// \brief An empty text without a font, 30 pixels per em, white.
    Text();

    /// \brief The string in the font at the character size.
    Text(const String& string, const Font& font, std::uint32_t characterSize = 30);

    /// \brief The code points to show.
    void setString(const String& string);
    /// \brief The code points shown.
    const String& getString() const { return string; }

    /// \brief The font to draw with.
    void setFont(const Font& font);
    /// \brief The font, or null.
    const Font* getFont() const { return font; }

    /// \brief The size of the glyphs in pixels per em.
    void setCharacterSize(std::uint32_t size);
    /// \brief The size of the glyphs in pixels per em.
    std::uint32_t getCharacterSize() const { return characterSize; }

    /// \brief Extra pixels added after every character; 0 by default.
    void setLetterSpacing(float pixels);
    /// \brief Extra pixels added after every character.
    float getLetterSpacing() const { return letterSpacing; }

    /// \brief The glyphs' colour; it modulates the font's white texels.
    void setFillColor(const Color& color);
    /// \brief The glyphs' colour.
    const Color& getFillColor() const { return fillColor; }

    /// \brief The local rectangle holding every drawn glyph; empty for none.
    FloatRect getLocalBounds() const;
    /// \brief The local bounds transformed by the text's transform.
    FloatRect getGlobalBounds() const;

protected:
    /// \brief Draws the glyphs with the font's texture for the size.
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    void ensureGeometry() const;
    void addGlyphQuad(float x, float y, const FloatRect& bounds, const IntRect& texels) const;

    String string;
    const Font* font;
    std::uint32_t characterSize;
    float letterSpacing;
    Color fillColor;
    mutable std::vector<Vertex> vertices; // two triangles per glyph
    mutable FloatRect bounds;
    mutable bool geometryOutdated;
};

} // namespace kx
