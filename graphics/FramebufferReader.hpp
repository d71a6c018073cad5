#pragma once

#include <kelmo/graphics/Vector2.hpp>

#include <cstdint>
#include <vector>

namespace kx
{
namespace priv
{

// The width by height RGBA pixels at the bottom-left of the current context's
// read buffer (the back buffer of a double-buffered window), rows reordered
// from the top as images keep them: OpenGL hands them bottom row first.
std::vector<std::uint8_t> readFramebuffer(Vector2u size);

} // namespace priv
} // namespace kx
