#pragma once

/// \file
/// Values for shader uniforms.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

/// \brief Value types matching the GLSL types that Shader::setUniform sets.
namespace Glsl
{

/// \brief A vec2: two floats.
using Vec2 = Vector2f;

/// \brief A vec3: three floats.
struct Vec3
{
    /// \brief (0, 0, 0).
    constexpr Vec3() : x(0.f), y(0.f), z(0.f) {}
    /// \brief The three components.
    /// \param x first
    /// \param y second
    /// \param z third
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    float x; ///< First component.
    float y; ///< Second component.
    float z; ///< Third component.
};

/// \brief A vec4: four floats; a colour gives its channels divided by 255.
struct Vec4
{
    /// \brief (0, 0, 0, 0).
    constexpr Vec4() : x(0.f), y(0.f), z(0.f), w(0.f) {}
    /// \brief The four components.
    /// \param x first
    /// \param y second
    /// \param z third
    /// \param w fourth
    constexpr Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    /// \brief Red, green, blue and alpha in the 0 to 1 range.
    /// \param color the colour
    constexpr Vec4(const Color& color)
        : x(color.r / 255.f), y(color.g / 255.f), z(color.b / 255.f), w(color.a / 255.f)
    {
    }

    float x; ///< First component (red for a colour).
    float y; ///< Second component (green).
    float z; ///< Third component (blue).
    float w; ///< Fourth component (alpha).
};

/// \brief A mat3: nine floats, column-major as GLSL reads them.
struct KELMO_GRAPHICS_API Mat3
{
    /// \brief Copies nine floats.
    /// \param columnMajor nine floats, column-major
    explicit Mat3(const float* columnMajor);
    /// \brief The 3x3 matrix of a 2D transform; explicit, since a Transform
    ///        converts to a Mat4 on its own.
    /// \param transform the transform
    explicit Mat3(const Transform& transform);

    float array[9]; ///< The elements, column-major.
};

/// \brief A mat4: sixteen floats, column-major as GLSL reads them.
struct KELMO_GRAPHICS_API Mat4
{
    /// \brief Copies sixteen floats.
    /// \param columnMajor sixteen floats, column-major
    explicit Mat4(const float* columnMajor);
    /// \brief The 4x4 matrix of a 2D transform, as glLoadMatrixf takes it.
    /// \param transform the transform
    Mat4(const Transform& transform);

    float array[16]; ///< The elements, column-major.
};

} // namespace Glsl
} // namespace kx
