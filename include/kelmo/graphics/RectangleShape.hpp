#pragma once

/// \file
/// Rectangles.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Shape.hpp>

namespace kx
{

/// \brief An axis-aligned rectangle with its top-left corner at the local origin.
class KELMO_GRAPHICS_API RectangleShape : public Shape
{
public:
    /// \brief A rectangle of the size.
    /// \param size width and height in local units
    explicit RectangleShape(const Vector2f& size = Vector2f(0.f, 0.f));

    /// \brief Changes the size and rebuilds the geometry.
    /// \param size width and height in local units
    void setSize(const Vector2f& size);
    /// \brief The size.
    /// \return width and height in local units
    const Vector2f& getSize() const { return size; }

    /// \brief The number of points.
    /// \return always 4
    std::size_t getPointCount() const override { return 4; }
    /// \brief A corner: top-left, top-right, bottom-right, bottom-left.
    /// \param index from 0 to 3
    /// \return the corner in local coordinates
    Vector2f getPoint(std::size_t index) const override;

private:
    Vector2f size;
};

} // namespace kx
