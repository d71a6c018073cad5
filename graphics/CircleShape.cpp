#include <kelmo/graphics/CircleShape.hpp>

#include <cmath>

namespace kx
{

CircleShape::CircleShape(float radius, std::size_t pointCount)
    : radius(radius), pointCount(pointCount)
{
    update();
}

void CircleShape::setRadius(float newRadius)
{
    radius = newRadius;
    update();
}

void CircleShape::setPointCount(std::size_t count)
{
    pointCount = count;
    update();
}

Vector2f CircleShape::getPoint(std::size_t index) const
{
    constexpr double pi = 3.14159265358979323846;
    const double angle =
        static_cast<double>(index) * 2.0 * pi / static_cast<double>(pointCount) - pi / 2.0;
    return Vector2f(radius + radius * static_cast<float>(std::cos(angle)),
                    radius + radius * static_cast<float>(std::sin(angle)));
}

} // namespace kx
