#pragma once

/// \file
/// Two-component vectors.

#include <cstdint>

namespace kx
{

/// \brief A two-component vector: positions and sizes in float, sizes of
///        windows and textures in unsigned integers.
/// \tparam T the component type
template <typename T> class Vector2
{
public:
    /// \brief (0, 0).
    constexpr Vector2() : x(0), y(0) {}
    /// \brief A vector from its components.
    /// \param x first component
    /// \param y second component
    constexpr Vector2(T x, T y) : x(x), y(y) {}

    /// \brief Converts each component with static_cast.
    /// \tparam U the other vector's component type
    /// \param other the vector converted
    template <typename U>
    constexpr explicit Vector2(const Vector2<U>& other)
        : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {
    }

    /// First component (horizontal).
    T x;
    /// Second component (vertical, down on screen).
    T y;
};

/// \brief Whether two vectors are equal.
/// \tparam T the component type
/// \param left one vector
/// \param right the other
/// \return true when both components are equal
template <typename T> constexpr bool operator==(const Vector2<T>& left, const Vector2<T>& right)
{
    return left.x == right.x && left.y == right.y;
}

/// \brief Whether two vectors differ.
/// \tparam T the component type
/// \param left one vector
/// \param right the other
/// \return true when a component differs
template <typename T> constexpr bool operator!=(const Vector2<T>& left, const Vector2<T>& right)
{
    return !(left == right);
}

/// Positions, offsets and sizes in world units.
using Vector2f = Vector2<float>;
/// Sizes of windows, textures and images in pixels.
using Vector2u = Vector2<std::uint32_t>;
/// Pixel positions, which may be negative.
using Vector2i = Vector2<std::int32_t>;

} // namespace kx
