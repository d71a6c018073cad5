#pragma once

/// \file
/// Circles.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Shape.hpp>

namespace kx
{

/// \brief A regular polygon approximating a circle.
///
/// The circle touches the local origin's axes: its centre is at
/// (radius, radius). The first point is at the top.
class KELMO_GRAPHICS_API CircleShape : public Shape
{
public:
    /// \brief A circle of the radius drawn with pointCount points.
    /// \param radius in local units
    /// \param pointCount points around the circle; 3 or more draw
    explicit CircleShape(float radius = 0.f, std::size_t pointCount = 30);

    /// \brief Changes the radius and rebuilds the geometry.
    /// \param radius in local units
    void setRadius(float radius);
    /// \brief The radius.
    /// \return local units
    float getRadius() const { return radius; }

    /// \brief Changes the number of points and rebuilds the geometry.
    /// \param count points around the circle; 3 or more draw
    void setPointCount(std::size_t count);
    /// \brief The number of points.
    /// \return the count
    std::size_t getPointCount() const override { return pointCount; }

    /// \brief A point of the polygon, clockwise from the top.
    /// \param index from 0 to getPointCount() - 1
    /// \return the point in local coordinates
    Vector2f getPoint(std::size_t index) const override;

private:
    float radius;
    std::size_t pointCount;
};

} // namespace kx
