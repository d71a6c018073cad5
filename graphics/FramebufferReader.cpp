#include "FramebufferReader.hpp"

#include <GlHeaders.hpp>

#include <algorithm>
#include <cstddef>

namespace kx
{
namespace priv
{

std::vector<std::uint8_t> readFramebuffer(Vector2u size)
{
    const std::size_t rowBytes = std::size_t{size.x} * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * size.y);
    if (bottomUp.empty())
        return bottomUp;
    // Rows of RGBA bytes are always 4-aligned, the default packing.
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA,
                 GL_UNSIGNED_BYTE, bottomUp.data());

    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (std::size_t row = 0; row < size.y; ++row)
    {
        const auto source = bottomUp.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        const std::size_t target = (size.y - 1 - row) * rowBytes;
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(target));
    }
    return topDown;
}

} // namespace priv
} // namespace kx
