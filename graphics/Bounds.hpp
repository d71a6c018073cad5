#pragma once

#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <cstddef>

namespace kx
{
namespace priv
{

// The smallest rectangle holding the positions; empty for none.
FloatRect boundsOf(const Vertex* vertices, std::size_t count);

} // namespace priv
} // namespace kx
