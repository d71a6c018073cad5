// The one copy of the PNG encoder in the stand-in.
#include "PngFile.hpp"

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace standin::priv
{

bool writePngFile(const std::string& file, int width, int height, const void* pixels, int rowBytes)
{
    if (width <= 0 || height <= 0)
        return false;
    return stbi_write_png(file.c_str(), width, height, 4, pixels, rowBytes) != 0;
}

bool writeDesktopPngFile(const std::string& file, int width, int height,
                         const std::uint32_t* pixels)
{
    if (width <= 0 || height <= 0)
        return false;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i)
    {
        const std::uint32_t pixel = pixels[i];
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(pixel >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(pixel >> 24);
    }
    return writePngFile(file, width, height, rgba.data(), width * 4);
}

} // namespace standin::priv
