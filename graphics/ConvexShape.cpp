#include <kelmo/graphics/ConvexShape.hpp>

namespace kx
{

ConvexShape::ConvexShape(std::size_t pointCount) : points(pointCount, Vector2f(0.f, 0.f))
{
    update();
}

void ConvexShape::setPointCount(std::size_t count)
{
    points.resize(count, Vector2f(0.f, 0.f));
    update();
}

void ConvexShape::setPoint(std::size_t index, const Vector2f& point)
{
    points[index] = point;
    update();
}

} // namespace kx
