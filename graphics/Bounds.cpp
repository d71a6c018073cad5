#include "Bounds.hpp"

#include <algorithm>

namespace kx
{
namespace priv
{
namespace
{

FloatRect boundsOfPoints(const Vector2f* points, std::size_t count)
{
    if (count == 0)
        return FloatRect();
    Vector2f low = points[0];
    Vector2f high = points[0];
    for (std::size_t i = 1; i < count; ++i)
    {
        low.x = std::min(low.x, points[i].x);
        low.y = std::min(low.y, points[i].y);
        high.x = std::max(high.x, points[i].x);
        high.y = std::max(high.y, points[i].y);
    }
    return FloatRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

} // namespace

FloatRect boundsOf(const Vertex* vertices, std::size_t count)
{
    if (count == 0)
        return FloatRect();
    Vector2f low = vertices[0].position;
    Vector2f high = low;
    for (std::size_t i = 1; i < count; ++i)
    {
        const Vector2f& p = vertices[i].position;
        low = Vector2f(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Vector2f(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    return FloatRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

FloatRect transformedBounds(const Transform& transform, const FloatRect& rect)
{
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    const Vector2f corners[4] = {
        transform.transformPoint(rect.left, rect.top), transform.transformPoint(rect.left, bottom),
        transform.transformPoint(right, rect.top), transform.transformPoint(right, bottom)};
    return boundsOfPoints(corners, 4);
}

} // namespace priv
} // namespace kx
