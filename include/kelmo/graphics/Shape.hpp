#pragma once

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

/// \brief Base of convex shapes given by their points, with a fill and an outline.
///
/// The fill is a triangle fan around the points' centre; the outline is a
/// band of the given thickness along the edges, outwards for a positive
/// thickness and inwards for a negative one, with mitred corners. Both
/// geometries are kept and rebuilt only when the points, the thickness, the
/// texture rectangle or a colour change. Derived classes call update()
/// whenever their points change.
class Shape : public Drawable, public Transformable
{
public:
    ~Shape() override = default;

    /// \brief Maps the texture rectangle onto the fill; null removes the texture.
    ///
    /// With resetRect, or when no texture was set before, the rectangle
    /// becomes the whole texture. The texture is not owned and must outlive
    /// the shape's draws.
    void setTexture(const Texture* texture, bool resetRect = false);
    /// \brief The texture, or null.
    const Texture* getTexture() const { return texture; }

    /// \brief The part of the texture shown, in texels.
    void setTextureRect(const IntRect& rect);
    /// \brief The part of the texture shown, in texels.
    const IntRect& getTextureRect() const { return textureRect; }

    /// \brief The fill's colour; it modulates the texture. White by default.
    void setFillColor(const Color& color);
    /// \brief The fill's colour.
    const Color& getFillColor() const { return fillColor; }

    /// \brief The outline's colour. White by default.
    void setOutlineColor(const Color& color);
    /// \brief The outline's colour.
    const Color& getOutlineColor() const { return outlineColor; }

    /// \brief The outline's thickness in local units; 0 (the default) draws none.
    void setOutlineThickness(float thickness);
    /// \brief The outline's thickness.
    float getOutlineThickness() const { return outlineThickness; }

    /// \brief The number of points.
    virtual std::size_t getPointCount() const = 0;
    /// \brief The point at index, in local coordinates, in order around the shape.
    virtual Vector2f getPoint(std::size_t index) const = 0;

    /// \brief The local rectangle holding the fill and the outline.
    FloatRect getLocalBounds() const;
    /// \brief The local bounds transformed by the shape's transform.
    FloatRect getGlobalBounds() const;

protected:
    /// \brief A white shape without outline or texture.
    Shape();

    /// \brief Rebuilds the geometry from the points.
    void update();

    /// \brief Draws the fill, then the outline.
    void draw(RenderTarget& target, RenderStates states) const override;

private:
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
