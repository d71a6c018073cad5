#include <kelmo/graphics/Color.hpp>

#include <algorithm>

namespace kx
{

// Constant-initialised: the constructor is constexpr.
const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);
const Color Color::Red(255, 0, 0, 255);
const Color Color::Green(0, 255, 0, 255);
const Color Color::Blue(0, 0, 255, 255);
const Color Color::Yellow(255, 255, 0, 255);
const Color Color::Magenta(255, 0, 255, 255);
const Color Color::Cyan(0, 255, 255, 255);
const Color Color::Transparent(0, 0, 0, 0);

namespace
{

std::uint8_t saturatedSum(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::min(a + b, 255));
}

std::uint8_t saturatedDifference(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::max(a - b, 0));
}

std::uint8_t modulated(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(a * b / 255);
}

} // namespace

Color operator+(const Color& left, const Color& right)
{
    return Color(saturatedSum(left.r, right.r), saturatedSum(left.g, right.g),
                 saturatedSum(left.b, right.b), saturatedSum(left.a, right.a));
}

Color operator-(const Color& left, const Color& right)
{
    return Color(saturatedDifference(left.r, right.r), saturatedDifference(left.g, right.g),
                 saturatedDifference(left.b, right.b), saturatedDifference(left.a, right.a));
}

Color operator*(const Color& left, const Color& right)
{
    return Color(modulated(left.r, right.r), modulated(left.g, right.g), modulated(left.b, right.b),
                 modulated(left.a, right.a));
}

Color& operator+=(Color& left, const Color& right)
{
    return left = left + right;
}

Color& operator-=(Color& left, const Color& right)
{
    return left = left - right;
}

Color& operator*=(Color& left, const Color& right)
{
    return left = left * right;
}

} // namespace kx
