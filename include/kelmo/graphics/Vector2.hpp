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
    /// The component type.
    using Component = T;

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

/// \brief The opposite vector.
/// \tparam T the component type
/// \param right the vector
/// \return (-x, -y)
template <typename T> constexpr Vector2<T> operator-(const Vector2<T>& right)
{
    return Vector2<T>(-right.x, -right.y);
}

/// \brief The component-wise sum.
/// \tparam T the component type
/// \param left one vector
/// \param right the other
/// \return the sum
template <typename T>
constexpr Vector2<T> operator+(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(left.x + right.x, left.y + right.y);
}

/// \brief The component-wise difference.
/// \tparam T the component type
/// \param left the vector subtracted from
/// \param right the vector subtracted
/// \return the difference
template <typename T>
constexpr Vector2<T> operator-(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(left.x - right.x, left.y - right.y);
}

/// \brief Both components multiplied by a scalar.
/// \tparam T the component type
/// \param left the vector
/// \param right the scalar (converted to the component type)
/// \return the scaled vector
template <typename T>
constexpr Vector2<T> operator*(const Vector2<T>& left, typename Vector2<T>::Component right)
{
    return Vector2<T>(left.x * right, left.y * right);
}

/// \brief Both components multiplied by a scalar.
/// \tparam T the component type
/// \param left the scalar (converted to the component type)
/// \param right the vector
/// \return the scaled vector
template <typename T>
constexpr Vector2<T> operator*(typename Vector2<T>::Component left, const Vector2<T>& right)
{
    return Vector2<T>(left * right.x, left * right.y);
}

/// \brief Both components divided by a scalar.
/// \tparam T the component type
/// \param left the vector
/// \param right the scalar, not zero
/// \return the divided vector
template <typename T>
constexpr Vector2<T> operator/(const Vector2<T>& left, typename Vector2<T>::Component right)
{
    return Vector2<T>(left.x / right, left.y / right);
}

/// \brief left = left + right.
/// \tparam T the component type
/// \param left the vector changed
/// \param right the vector added
/// \return left
template <typename T> constexpr Vector2<T>& operator+=(Vector2<T>& left, const Vector2<T>& right)
{
    left.x += right.x;
    left.y += right.y;
    return left;
}

/// \brief left = left - right.
/// \tparam T the component type
/// \param left the vector changed
/// \param right the vector subtracted
/// \return left
template <typename T> constexpr Vector2<T>& operator-=(Vector2<T>& left, const Vector2<T>& right)
{
    left.x -= right.x;
    left.y -= right.y;
    return left;
}

/// \brief left = left * right.
/// \tparam T the component type
/// \param left the vector changed
/// \param right the scalar (converted to the component type)
/// \return left
template <typename T>
constexpr Vector2<T>& operator*=(Vector2<T>& left, typename Vector2<T>::Component right)
{
    left.x *= right;
    left.y *= right;
    return left;
}

/// \brief left = left / right.
/// \tparam T the component type
/// \param left the vector changed
/// \param right the scalar, not zero
/// \return left
template <typename T>
constexpr Vector2<T>& operator/=(Vector2<T>& left, typename Vector2<T>::Component right)
{
    left.x /= right;
    left.y /= right;
    return left;
}

/// Positions, offsets and sizes in world units.
using Vector2f = Vector2<float>;
/// Sizes of windows, textures and images in pixels.
using Vector2u = Vector2<std::uint32_t>;
/// Pixel positions, which may be negative.
using Vector2i = Vector2<std::int32_t>;

} // namespace kx
