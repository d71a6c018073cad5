#pragma once

#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <cstddef>

namespace kx
{
namespace priv
{

// The smallest rectangle holding the positions; empty for none.
FloatRect boundsOf(const Vertex* vertices, std::size_t count);

// The smallest axis-aligned rectangle holding the transformed corners.
FloatRect transformedBounds(const Transform& transform, const FloatRect& rect);

} // namespace priv
} // namespace kx
