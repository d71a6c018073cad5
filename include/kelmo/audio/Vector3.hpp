#pragma once

/// \file
/// A point or direction in the listener's space.

namespace kx
{

/// \brief Three coordinates: a position in the space sounds are placed in.
///
/// The listener looks along -z with +y up, so +x is to its right.
struct Vector3f
{
    float x = 0; ///< to the right
    float y = 0; ///< up
    float z = 0; ///< towards the listener's back
};

/// \brief Compares two points.
/// \param a one point
/// \param b the other
/// \return whether all three coordinates are equal
constexpr bool operator==(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// \brief Compares two points.
/// \param a one point
/// \param b the other
/// \return whether any coordinate differs
constexpr bool operator!=(const Vector3f& a, const Vector3f& b)
{
    return !(a == b);
}

} // namespace kx
