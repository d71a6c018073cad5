#pragma once

#include <kelmo/graphics/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kx
{
namespace priv
{

// The width by height RGBA pixels at the bottom-left of the current context's
// read buffer (the back buffer of a double-buffered window), rows reordered
// from the top as images keep them: OpenGL hands them bottom row first.
// Empty, with why in failure, when the read-back failed or would read
// something else than the window: a framebuffer object bound in its context.
std::vector<std::uint8_t> readFramebuffer(Vector2u size, std::string& failure);

// The RGBA texels of the whole storage of texture `name`, in the current
// context, rows as OpenGL keeps them. The buffer is sized from the storage
// the bound texture really has; empty, with why in failure, when the texture
// could not be bound, its storage is not storageSize or the driver refused
// the read-back. The caller keeps the binding it had.
std::vector<std::uint8_t> readTexture(std::uint32_t name, Vector2u storageSize,
                                      std::string& failure);

} // namespace priv
} // namespace kx
