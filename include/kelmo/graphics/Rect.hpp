#pragma once

#include <kelmo/graphics/Vector2.hpp>

#include <algorithm>
#include <cstdint>

namespace kx
{

// An axis-aligned rectangle given by its top-left corner and its size. Width
// and height may be negative; all four members 0 is the empty rectangle.
template <typename T> class Rect
{
public:
    constexpr Rect() : left(0), top(0), width(0), height(0) {}
    constexpr Rect(T left, T top, T width, T height)
        : left(left), top(top), width(width), height(height)
    {
    }

    /// \brief Whether the point lies inside: the left and top edges belong to
    /// the rectangle, the right and bottom edges do not. A negative width or
    /// height spans from left or top towards smaller values.
    constexpr bool contains(T x, T y) const
    {
        return x >= minX() && x < maxX() && y >= minY() && y < maxY();
    }
    /// \brief contains(point.x, point.y).
    constexpr bool contains(const Vector2<T>& point) const { return contains(point.x, point.y); }

    /// \brief Whether the two rectangles share an area (touching edges do not
    /// count).
    constexpr bool intersects(const Rect<T>& other) const
    {
        Rect<T> ignored;
        return intersects(other, ignored);
    }

    /// \brief Like intersects(other); when they do, intersection receives the
    /// shared area with a positive size, otherwise the empty rectangle.
    constexpr bool intersects(const Rect<T>& other, Rect<T>& intersection) const
    {
        const T interLeft = std::max(minX(), other.minX());
        const T interTop = std::max(minY(), other.minY());
        const T interRight = std::min(maxX(), other.maxX());
        const T interBottom = std::min(maxY(), other.maxY());
        if (interLeft < interRight && interTop < interBottom)
        {
            intersection =
                Rect<T>(interLeft, interTop, interRight - interLeft, interBottom - interTop);
            return true;
        }
        intersection = Rect<T>();
        return false;
    }

    T left;
    T top;
    T width;
    T height;

private:
    constexpr T minX() const { return std::min(left, static_cast<T>(left + width)); }
    constexpr T maxX() const { return std::max(left, static_cast<T>(left + width)); }
    constexpr T minY() const { return std::min(top, static_cast<T>(top + height)); }
    constexpr T maxY() const { return std::max(top, static_cast<T>(top + height)); }
};

template <typename T> constexpr bool operator==(const Rect<T>& a, const Rect<T>& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

template <typename T> constexpr bool operator!=(const Rect<T>& a, const Rect<T>& b)
{
    return !(a == b);
}

using IntRect = Rect<std::int32_t>;
using FloatRect = Rect<float>;

} // namespace kx
