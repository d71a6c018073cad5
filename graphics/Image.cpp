#include <kelmo/graphics/Image.hpp>

#include "ImageLoader.hpp"

#include <kelmo/system/Err.hpp>

namespace kx
{

Image::Image() : size(0, 0) {}

Image::~Image() = default;

bool Image::loadFromFile(const std::string& path)
{
    return priv::ImageLoader::getInstance().loadFromFile(path, pixels, size);
}

bool Image::loadFromMemory(const void* data, std::size_t byteCount)
{
    return priv::ImageLoader::getInstance().loadFromMemory(data, byteCount, pixels, size);
}

const std::uint8_t* Image::getPixelData() const
{
    if (pixels.empty())
    {
        err() << "Trying to access the pixels of an empty image" << std::endl;
        return nullptr;
    }
    return pixels.data();
}

} // namespace kx
