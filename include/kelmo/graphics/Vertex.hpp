#pragma once

/// \file
/// Points of a draw.

#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Vector2.hpp>

#include <cstddef>

namespace kx
{

/// \brief One point of a draw.
///
/// Its byte layout goes to OpenGL as interleaved arrays: position at 0,
/// colour at 8, texture coordinates at 12, 20 bytes in all.
class Vertex
{
public:
    /// \brief Position (0, 0), white, texture coordinates (0, 0).
    constexpr Vertex() : position(), color(255, 255, 255, 255), texCoords() {}
    /// \brief A white vertex without texture coordinates.
    /// \param position in the drawable's local coordinates
    constexpr explicit Vertex(const Vector2f& position)
        : position(position), color(255, 255, 255, 255), texCoords()
    {
    }
    /// \brief A coloured vertex without texture coordinates.
    /// \param position in the drawable's local coordinates
    /// \param color the colour (or what multiplies the texture's)
    constexpr Vertex(const Vector2f& position, const Color& color)
        : position(position), color(color), texCoords()
    {
    }
    /// \brief A white vertex with texture coordinates.
    /// \param position in the drawable's local coordinates
    /// \param texCoords in texels
    constexpr Vertex(const Vector2f& position, const Vector2f& texCoords)
        : position(position), color(255, 255, 255, 255), texCoords(texCoords)
    {
    }
    /// \brief A vertex with everything given.
    /// \param position in the drawable's local coordinates
    /// \param color multiplies the texture's colour (or is the colour)
    /// \param texCoords in texels
    constexpr Vertex(const Vector2f& position, const Color& color, const Vector2f& texCoords)
        : position(position), color(color), texCoords(texCoords)
    {
    }

    Vector2f position;  ///< In the drawable's local coordinates.
    Color color;        ///< Modulates the texture.
    Vector2f texCoords; ///< In texels.
};

static_assert(sizeof(Vertex) == 20, "Vertex is handed to OpenGL with a stride of 20 bytes");
static_assert(offsetof(Vertex, position) == 0, "position must lead the vertex");
static_assert(offsetof(Vertex, color) == 8, "color must sit at byte 8");
static_assert(offsetof(Vertex, texCoords) == 12, "texCoords must sit at byte 12");

} // namespace kx
