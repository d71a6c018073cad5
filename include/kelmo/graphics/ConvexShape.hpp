#pragma once

#include <kelmo/graphics/Shape.hpp>

#include <vector>

namespace kx
{

/// \brief A convex polygon of points set one by one.
///
/// The points must go around the shape in order and form a convex polygon;
/// other polygons draw wrongly.
class ConvexShape : public Shape
{
public:
    /// \brief pointCount points, all at the local origin.
    explicit ConvexShape(std::size_t pointCount = 0);

    /// \brief Changes the number of points, keeping the first ones.
    void setPointCount(std::size_t count);
    /// \brief The number of points.
    std::size_t getPointCount() const override { return points.size(); }

    /// \brief Moves the point at index (below the count) and rebuilds the geometry.
    void setPoint(std::size_t index, const Vector2f& point);
    /// \brief The point at index; the index must be below the count.
    Vector2f getPoint(std::size_t index) const override { return points[index]; }

private:
    std::vector<Vector2f> points;
};

} // namespace kx
