#pragma once

/// \file
/// Convex shapes with a fill and an outline.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transformable.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace kx
{

class Texture;

/// \brief Base of convex shapes given by their points, with a fill and an
///        outline.
///
/// The fill is a triangle fan around the points' centre; the outline is a band
/// of the given thickness along the edges, outwards for a positive thickness
/// and inwards for a negative one, with mitred corners. Both geometries are
/// kept and rebuilt only when the points, the thickness, the texture rectangle
/// or a colour change. Derived classes call update() whenever their points
/// change.
class KELMO_GRAPHICS_API Shape : public Drawable, public Transformable
{
public:
    /// \brief The texture is not touched.
    ~Shape() override = default;

    /// \brief Maps the texture rectangle onto the fill.
    ///
    /// The texture is not owned and must outlive the shape's draws.
    /// \param texture the texture; null removes it
    /// \param resetRect true to show the whole texture; it is shown whole anyway
    ///        when no texture was set before
    void setTexture(const Texture* texture, bool resetRect = false);
    /// \brief The texture.
    /// \return the texture, or null
    const Texture* getTexture() const { return texture; }

    /// \brief Chooses the part of the texture shown.
    /// \param rect in texels
    void setTextureRect(const IntRect& rect);
    /// \brief The part of the texture shown.
    /// \return the rectangle in texels
    const IntRect& getTextureRect() const { return textureRect; }

    /// \brief Sets the fill's colour; it modulates the texture.
    /// \param color the colour; White by default
    void setFillColor(const Color& color);
    /// \brief The fill's colour.
    /// \return the colour
    const Color& getFillColor() const { return fillColor; }

    /// \brief Sets the outline's colour.
    /// \param color the colour; White by default
    void setOutlineColor(const Color& color);
    /// \brief The outline's colour.
    /// \return the colour
    const Color& getOutlineColor() const { return outlineColor; }

    /// \brief Sets the outline's thickness.
    /// \param thickness local units, outwards when positive and inwards when
    ///        negative; 0 (the default) draws none
    void setOutlineThickness(float thickness);
    /// \brief The outline's thickness.
    /// \return local units
    float getOutlineThickness() const { return outlineThickness; }

    /// \brief The number of points.
    /// \return the count
    virtual std::size_t getPointCount() const = 0;
    /// \brief A point of the shape.
    /// \param index from 0 to getPointCount() - 1, in order around the shape
    /// \return the point in local coordinates
    virtual Vector2f getPoint(std::size_t index) const = 0;

    /// \brief The local rectangle holding the fill and the outline.
    /// \return local coordinates
    FloatRect getLocalBounds() const;
    /// \brief The local bounds transformed by the shape's transform.
    /// \return world coordinates
    FloatRect getGlobalBounds() const;

protected:
    /// \brief A white shape without outline or texture.
    Shape();

    /// \brief Rebuilds the geometry from the points; derived classes call it
    ///        when their points change.
    void update();

    /// \brief Draws the fill, then the outline, with the shape's transform and
    ///        texture added to the states.
    /// \param target where to draw
    /// \param states the caller's states, copied
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    friend class ShapeBatch; // copies the fill and the outline

    void updateFillColors();
    void updateTexCoords();
    void updateOutline();
    void updateOutlineColors();

    const Texture* texture;
    IntRect textureRect;
    Color fillColor;
    Color outlineColor;
    float outlineThickness;
    std::vector<Vertex> fill;    // centre, the points, the first point again
    std::vector<Vertex> outline; // inner and outer corner per point, closed
    FloatRect insideBounds;      // of the points
    FloatRect bounds;            // of the points and the outline
};

} // namespace kx
