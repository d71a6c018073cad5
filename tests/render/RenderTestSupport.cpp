#include "RenderTestSupport.hpp"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

namespace rendertest
{
std::uint32_t pictureTexel(int x, int y)
{
    if (x < 8 && y < 8)
        return 0xFFFF0000u; // blue
    return x < pictureWidth / 2 ? 0xFF0000FFu : 0xFF00FF00u;
}

std::vector<std::uint8_t> picturePixels()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
        {
            const std::uint32_t texel = pictureTexel(x, y);
            for (int channel = 0; channel < 4; ++channel)
                pixels.push_back(static_cast<std::uint8_t>(texel >> (8 * channel)));
        }
    return pixels;
}

std::unique_ptr<kx::Texture> makePictureTexture()
{
    auto texture = std::make_unique<kx::Texture>();
    if (texture->create(pictureWidth, pictureHeight))
        texture->update(picturePixels().data(), pictureWidth, pictureHeight, 0, 0);
    return texture;
}

std::vector<std::uint32_t> readFrame(int width, int height)
{
    std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint32_t> frame(bottomUp.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[static_cast<std::size_t>(y) * width + x] =
                bottomUp[static_cast<std::size_t>(height - 1 - y) * width + x];
    return frame;
}

} // namespace rendertest
