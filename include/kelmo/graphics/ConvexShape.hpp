#pragma once

/// \file
/// Convex polygons.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Shape.hpp>

#include <vector>

namespace kx
{

/// \brief A convex polygon of points set one by one.
///
/// The points must go around the shape in order and form a convex polygon;
/// other polygons draw wrongly.
class KELMO_GRAPHICS_API ConvexShape : public Shape
{
public:
    /// \brief A polygon of pointCount points, all at the local origin.
    /// \param pointCount the number of points
    explicit ConvexShape(std::size_t pointCount = 0);

    /// \brief Changes the number of points, keeping the first ones.
    /// \param count the new number; added points are at the local origin
    void setPointCount(std::size_t count);
    /// \brief The number of points.
    /// \return the count
    std::size_t getPointCount() const override { return points.size(); }

    /// \brief Moves a point and rebuilds the geometry.
    /// \param index below the count
    /// \param point in local coordinates
    void setPoint(std::size_t index, const Vector2f& point);
    /// \brief A point.
    /// \param index below the count
    /// \return the point in local coordinates
    Vector2f getPoint(std::size_t index) const override { return points[index]; }

private:
    std::vector<Vector2f> points;
};

} // namespace kx
