#include "Bounds.hpp"

#include <algorithm>

namespace kx
{
namespace priv
{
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

} // namespace priv
} // namespace kx
