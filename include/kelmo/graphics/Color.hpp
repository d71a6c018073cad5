#pragma once

/// \file
/// Colours.

#include <kelmo/graphics/Export.hpp>

#include <cstdint>

namespace kx
{

/// \brief An 8-bit RGBA colour, red first in memory; alpha 255 is opaque.
class KELMO_GRAPHICS_API Color
{
public:
    /// \brief Opaque black.
    constexpr Color() : r(0), g(0), b(0), a(255) {}
    /// \brief A colour from its components.
    /// \param r red, 0 to 255
    /// \param g green, 0 to 255
    /// \param b blue, 0 to 255
    /// \param a alpha, 0 (transparent) to 255 (opaque); opaque when left out
    constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a)
    {
    }

    /// Red, 0 to 255.
    std::uint8_t r;
    /// Green, 0 to 255.
    std::uint8_t g;
    /// Blue, 0 to 255.
    std::uint8_t b;
    /// Alpha, 0 (transparent) to 255 (opaque).
    std::uint8_t a;

    static const Color Black;       ///< (0, 0, 0, 255)
    static const Color White;       ///< (255, 255, 255, 255)
    static const Color Red;         ///< (255, 0, 0, 255)
    static const Color Green;       ///< (0, 255, 0, 255)
    static const Color Blue;        ///< (0, 0, 255, 255)
    static const Color Yellow;      ///< (255, 255, 0, 255)
    static const Color Magenta;     ///< (255, 0, 255, 255)
    static const Color Cyan;        ///< (0, 255, 255, 255)
    static const Color Transparent; ///< (0, 0, 0, 0)
};

/// \brief Whether two colours have the same four components.
/// \param left one colour
/// \param right the other
/// \return true when equal
constexpr bool operator==(const Color& left, const Color& right)
{
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

/// \brief Whether two colours differ.
/// \param left one colour
/// \param right the other
/// \return true when any component differs
constexpr bool operator!=(const Color& left, const Color& right)
{
    return !(left == right);
}

/// \brief Component-wise sum, each component at most 255.
/// \param left one colour
/// \param right the other
/// \return the sum
KELMO_GRAPHICS_API Color operator+(const Color& left, const Color& right);

/// \brief Component-wise difference, each component at least 0.
/// \param left the colour subtracted from
/// \param right the colour subtracted
/// \return the difference
KELMO_GRAPHICS_API Color operator-(const Color& left, const Color& right);

/// \brief Modulation: each component is left * right / 255 (rounded down),
///        as a vertex colour tints a texel; White leaves a colour unchanged.
/// \param left one colour
/// \param right the other
/// \return the product
KELMO_GRAPHICS_API Color operator*(const Color& left, const Color& right);

/// \brief left = left + right.
/// \param left the colour changed
/// \param right the colour added
/// \return left
KELMO_GRAPHICS_API Color& operator+=(Color& left, const Color& right);
/// \brief left = left - right.
/// \param left the colour changed
/// \param right the colour subtracted
/// \return left
KELMO_GRAPHICS_API Color& operator-=(Color& left, const Color& right);
/// \brief left = left * right.
/// \param left the colour changed
/// \param right the colour it is modulated by
/// \return left
KELMO_GRAPHICS_API Color& operator*=(Color& left, const Color& right);

} // namespace kx
