#include <kelmo/graphics/RectangleShape.hpp>

namespace kx
{

RectangleShape::RectangleShape(const Vector2f& size) : size(size)
{
    update();
}

void RectangleShape::setSize(const Vector2f& newSize)
{
    size = newSize;
    update();
}

Vector2f RectangleShape::getPoint(std::size_t index) const
{
    switch (index)
    {
    case 1:
        return Vector2f(size.x, 0.f);
    case 2:
        return size;
    case 3:
        return Vector2f(0.f, size.y);
    default:
        return Vector2f(0.f, 0.f);
    }
}

} // namespace kx
