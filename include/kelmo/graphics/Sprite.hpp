#pragma once

/// \file
/// Textured rectangles.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transformable.hpp>
#include <kelmo/graphics/Vertex.hpp>

namespace kx
{

class Texture;

/// \brief A textured rectangle showing part of a texture, placed by its
///        transform.
///
/// The texture is not owned and must outlive the sprite's draws. The sprite's
/// local coordinates run from (0, 0) at its top-left corner to the texture
/// rectangle's size, in world units (pixels in a default view).
class KELMO_GRAPHICS_API Sprite : public Drawable, public Transformable
{
public:
    /// \brief A sprite without a texture, which draws nothing until
    ///        setTexture gives it one (and shows the whole of it).
    Sprite();
    /// \brief Shows the whole texture.
    /// \param texture the texture; not owned
    explicit Sprite(const Texture& texture);
    /// \brief The texture is not touched.
    ~Sprite() override = default;

    /// \brief Changes the texture.
    /// \param texture the new texture; not owned
    /// \param resetRect true to show the whole new texture; otherwise the texture
    ///        rectangle is kept (unless the sprite showed nothing yet)
    void setTexture(const Texture& texture, bool resetRect = false);
    /// \brief The texture shown.
    /// \return the texture; null until a default-made sprite is given one
    const Texture* getTexture() const { return texture; }

    /// \brief Chooses the part of the texture shown.
    /// \param rect in texels; a negative width or height mirrors the image in place
    void setTextureRect(const IntRect& rect);
    /// \brief The part of the texture shown.
    /// \return the rectangle in texels
    const IntRect& getTextureRect() const { return textureRect; }

    /// \brief Sets the colour the texture is modulated with.
    /// \param color White (the default) shows the texture unchanged; its alpha
    ///        fades the sprite
    void setColor(const Color& color);
    /// \brief The colour the texture is modulated with.
    /// \return the colour
    const Color& getColor() const { return vertices[0].color; }

    /// \brief The rectangle the sprite covers in its own coordinates.
    /// \return (0, 0) and the absolute size of the texture rectangle
    FloatRect getLocalBounds() const;

    /// \brief The smallest axis-aligned rectangle holding the sprite once placed
    ///        by getTransform().
    /// \return world coordinates
    FloatRect getGlobalBounds() const;

    /// \brief The four vertices drawn, in local coordinates.
    /// \return top-left, bottom-left, top-right, bottom-right: a triangle strip
    const Vertex* getVertices() const { return vertices; }

protected:
    /// \brief Draws the four vertices with the sprite's transform and texture
    ///        added to the states.
    /// \param target where to draw
    /// \param states the caller's states, copied
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    void updateVertices();

    Vertex vertices[4];
    const Texture* texture;
    IntRect textureRect;
};

} // namespace kx
