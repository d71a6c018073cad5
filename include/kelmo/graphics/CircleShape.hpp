#pragma once

#include <kelmo/graphics/Shape.hpp>

namespace kx
{

/// \brief A regular polygon approximating a circle.
///
/// The circle touches the local origin's axes: its centre is at
/// (radius, radius). The first point is at the top.
class CircleShape : public Shape
{
public:
    /// \brief A circle of the radius drawn with pointCount points.
    explicit CircleShape(float radius = 0.f, std::size_t pointCount = 30);

    /// \brief Changes the radius and rebuilds the geometry.
    void setRadius(float radius);
    /// \brief The radius.
    float getRadius() const { return radius; }

    /// \brief Changes the number of points (3 or more draw) and rebuilds the geometry.
    void setPointCount(std::size_t count);
    /// \brief The number of points.
    std::size_t getPointCount() const override { return pointCount; }

    /// \brief Point index of pointCount, clockwise from the top.
    Vector2f getPoint(std::size_t index) const override;

private:
    float radius;
    std::size_t pointCount;
};

} // namespace kx
