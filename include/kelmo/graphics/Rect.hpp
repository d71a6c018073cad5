#pragma once

/// \file
/// Axis-aligned rectangles.

#include <kelmo/graphics/Vector2.hpp>

#include <algorithm>
#include <cstdint>

namespace kx
{

/// \brief An axis-aligned rectangle given by its top-left corner and its size.
///
/// Width and height may be negative; all four members 0 is the empty rectangle.
/// \tparam T the member type
template <typename T> class Rect
{
public:
    /// \brief The empty rectangle.
    constexpr Rect() : left(0), top(0), width(0), height(0) {}
    /// \brief A rectangle from its corner and size.
    /// \param left x of the top-left corner
    /// \param top y of the top-left corner
    /// \param width extent along x
    /// \param height extent along y
    constexpr Rect(T left, T top, T width, T height)
        : left(left), top(top), width(width), height(height)
    {
    }
    /// \brief A rectangle from its top-left corner and its size as vectors.
    /// \param position the top-left corner
    /// \param size extent along x and y
    constexpr Rect(const Vector2<T>& position, const Vector2<T>& size)
        : left(position.x), top(position.y), width(size.x), height(size.y)
    {
    }

    /// \brief Whether the point lies inside.
    ///
    /// The left and top edges belong to the rectangle, the right and bottom edges
    /// do not. A negative width or height spans from left or top towards smaller
    /// values.
    /// \param x the point's x
    /// \param y the point's y
    /// \return true when inside
    constexpr bool contains(T x, T y) const
    {
        return x >= minX() && x < maxX() && y >= minY() && y < maxY();
    }
    /// \brief contains(point.x, point.y).
    /// \param point the point
    /// \return true when inside
    constexpr bool contains(const Vector2<T>& point) const { return contains(point.x, point.y); }

    /// \brief Whether the two rectangles share an area (touching edges do not
    ///        count).
    /// \param other the other rectangle
    /// \return true when they overlap
    constexpr bool intersects(const Rect<T>& other) const
    {
        Rect<T> ignored;
        return intersects(other, ignored);
    }

    /// \brief Like intersects(other), and gives the shared area.
    /// \param other the other rectangle
    /// \param[out] intersection the shared area with a positive size, or the empty
    ///             rectangle when they do not overlap
    /// \return true when they overlap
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

    /// \brief The top-left corner as a vector.
    /// \return (left, top)
    constexpr Vector2<T> getPosition() const { return Vector2<T>(left, top); }
    /// \brief The size as a vector.
    /// \return (width, height)
    constexpr Vector2<T> getSize() const { return Vector2<T>(width, height); }

    /// X of the top-left corner.
    T left;
    /// Y of the top-left corner.
    T top;
    /// Extent along x.
    T width;
    /// Extent along y.
    T height;

private:
    constexpr T minX() const { return std::min(left, static_cast<T>(left + width)); }
    constexpr T maxX() const { return std::max(left, static_cast<T>(left + width)); }
    constexpr T minY() const { return std::min(top, static_cast<T>(top + height)); }
    constexpr T maxY() const { return std::max(top, static_cast<T>(top + height)); }
};

/// \brief Whether two rectangles have the same four members.
/// \tparam T the member type
/// \param a one rectangle
/// \param b the other
/// \return true when equal
template <typename T> constexpr bool operator==(const Rect<T>& a, const Rect<T>& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

/// \brief Whether two rectangles differ.
/// \tparam T the member type
/// \param a one rectangle
/// \param b the other
/// \return true when a member differs
template <typename T> constexpr bool operator!=(const Rect<T>& a, const Rect<T>& b)
{
    return !(a == b);
}

/// Rectangles of texels and pixels.
using IntRect = Rect<std::int32_t>;
/// Rectangles in world units.
using FloatRect = Rect<float>;

} // namespace kx
