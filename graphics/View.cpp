#include <kelmo/graphics/View.hpp>

#include <cmath>

namespace kx
{

View::View()
    : center(500.f, 500.f), size(1000.f, 1000.f), rotation(0.f), viewport(0.f, 0.f, 1.f, 1.f),
      transform(), inverseTransform(), transformUpdated(false), inverseTransformUpdated(false)
{
}

View::View(const FloatRect& rect) : View()
{
    reset(rect);
}

View::View(const Vector2f& newCenter, const Vector2f& newSize) : View()
{
    center = newCenter;
    size = newSize;
}

void View::reset(const FloatRect& rect)
{
    center = Vector2f(rect.width * 0.5f + rect.left, rect.height * 0.5f + rect.top);
    size = Vector2f(rect.width, rect.height);
    rotation = 0.f;
    invalidate();
}

void View::setCenter(float x, float y)
{
    setCenter(Vector2f(x, y));
}

void View::setCenter(const Vector2f& newCenter)
{
    center = newCenter;
    invalidate();
}

void View::setSize(float width, float height)
{
    setSize(Vector2f(width, height));
}

void View::setSize(const Vector2f& newSize)
{
    size = newSize;
    invalidate();
}

void View::move(float offsetX, float offsetY)
{
    setCenter(center.x + offsetX, center.y + offsetY);
}

void View::move(const Vector2f& offset)
{
    move(offset.x, offset.y);
}

void View::rotate(float angle)
{
    setRotation(rotation + angle);
}

void View::zoom(float factor)
{
    setSize(size.x * factor, size.y * factor);
}

void View::setRotation(float angle)
{
    rotation = std::fmod(angle, 360.f);
    if (rotation < 0.f)
        rotation += 360.f;
    invalidate();
}

void View::setViewport(const FloatRect& newViewport)
{
    viewport = newViewport;
}

const Transform& View::getTransform() const
{
    if (!transformUpdated)
    {
        const float angle = (rotation * 3.141592654f) / 180.f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float tx = center.x - (center.x * c + center.y * s);
        const float ty = (center.x * s - center.y * c) + center.y;
        const float a = 2.f / size.x;
        const float b = -2.f / size.y;
        transform = Transform(a * c, a * s, a * tx + (-(center.x * a)), -(b * s), b * c,
                              b * ty + (-(center.y * b)), 0.f, 0.f, 1.f);
        transformUpdated = true;
    }
    return transform;
}

const Transform& View::getInverseTransform() const
{
    if (!inverseTransformUpdated)
    {
        inverseTransform = getTransform().getInverse();
        inverseTransformUpdated = true;
    }
    return inverseTransform;
}

void View::invalidate()
{
    transformUpdated = false;
    inverseTransformUpdated = false;
}

} // namespace kx
