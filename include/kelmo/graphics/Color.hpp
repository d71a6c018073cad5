#pragma once

#include <cstdint>

namespace kx
{

// An 8-bit RGBA colour, red first in memory; alpha 255 is opaque.
class Color
{
public:
    // Opaque black.
    constexpr Color() : r(0), g(0), b(0), a(255) {}
    constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : r(r), g(g), b(b), a(a)
    {
    }

    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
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

constexpr bool operator==(const Color& left, const Color& right)
{
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

constexpr bool operator!=(const Color& left, const Color& right)
{
    return !(left == right);
}

/// \brief Component-wise sum, each component at most 255.
Color operator+(const Color& left, const Color& right);

/// \brief Component-wise difference, each component at least 0.
Color operator-(const Color& left, const Color& right);

/// \brief Modulation: each component is left * right / 255 (rounded down),
/// as a vertex colour tints a texel; White leaves a colour unchanged.
Color operator*(const Color& left, const Color& right);

/// \brief left = left + right.
Color& operator+=(Color& left, const Color& right);
/// \brief left = left - right.
Color& operator-=(Color& left, const Color& right);
/// \brief left = left * right.
Color& operator*=(Color& left, const Color& right);

} // namespace kx
