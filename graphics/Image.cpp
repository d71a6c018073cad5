#include <kelmo/graphics/Image.hpp>

#include "ImageLoader.hpp"
#include "ImageWriter.h"

#include <kelmo/system/Err.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

// 1 GiB of RGBA: far beyond any screen or texture, and small enough that the
// byte counts fit the encoder's int arithmetic.
constexpr std::uint64_t maximumPixelCount = std::uint64_t{1} << 28;

bool isCreatable(std::uint32_t width, std::uint32_t height)
{
    if (std::uint64_t{width} * height <= maximumPixelCount)
        return true;
    kx::err() << "Failed to create image, its size is too high (" << width << "x" << height
              << ", at most " << maximumPixelCount << " pixels)" << std::endl;
    return false;
}

std::string lowerCaseExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool formatForExtension(const std::string& extension, kelmo_image_format& format)
{
    static const struct
    {
        const char* extension;
        kelmo_image_format format;
    } formats[] = {{"png", kelmo_image_png},
                   {"jpg", kelmo_image_jpeg},
                   {"jpeg", kelmo_image_jpeg},
                   {"bmp", kelmo_image_bmp},
                   {"tga", kelmo_image_tga}};
    for (const auto& entry : formats)
    {
        if (extension == entry.extension)
        {
            format = entry.format;
            return true;
        }
    }
    return false;
}

void appendBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // A full disk may show only when the buffered bytes are flushed.
    return std::fclose(file.release()) == 0 && written;
}

void reportSaveFailure(const std::string& path, const char* reason)
{
    kx::err() << "Failed to save image \"" << path << "\". Reason: " << reason << std::endl;
}

} // namespace

namespace kx
{

Image::Image() : size(0, 0) {}

Image::~Image() = default;

bool Image::create(std::uint32_t width, std::uint32_t height, const Color& color)
{
    if (!isCreatable(width, height))
        return false;
    if (width == 0 || height == 0)
    {
        size = Vector2u(0, 0);
        priv::PixelArray().swap(pixels);
        return true;
    }
    const std::uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    priv::PixelArray filled(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < filled.size(); i += 4)
        std::memcpy(&filled[i], rgba, 4);
    pixels.swap(filled);
    size = Vector2u(width, height);
    return true;
}

bool Image::create(std::uint32_t width, std::uint32_t height, const std::uint8_t* source)
{
    if (source == nullptr)
    {
        err() << "Failed to create image, no pixels given" << std::endl;
        return false;
    }
    if (!isCreatable(width, height))
        return false;
    const std::size_t byteCount = std::size_t{width} * height * 4;
    pixels.assign(source, source + byteCount);
    size = byteCount == 0 ? Vector2u(0, 0) : Vector2u(width, height);
    return true;
}

bool Image::loadFromFile(const std::string& path)
{
    return priv::ImageLoader::getInstance().loadFromFile(path, pixels, size);
}

bool Image::loadFromMemory(const void* data, std::size_t byteCount)
{
    return priv::ImageLoader::getInstance().loadFromMemory(data, byteCount, pixels, size);
}

bool Image::saveToFile(const std::string& path) const
{
    if (pixels.empty())
    {
        reportSaveFailure(path, "the image is empty");
        return false;
    }
    kelmo_image_format format = kelmo_image_png;
    if (!formatForExtension(lowerCaseExtension(path), format))
    {
        reportSaveFailure(path, "unknown file extension (png, jpg, jpeg, bmp or tga)");
        return false;
    }
    std::vector<std::uint8_t> encoded;
    if (kelmo_encode_image(format, static_cast<int>(size.x), static_cast<int>(size.y),
                           pixels.data(), appendBytes, &encoded) == 0)
    {
        reportSaveFailure(path, "the encoder refused the image");
        return false;
    }
    if (!writeWholeFile(path, encoded))
    {
        reportSaveFailure(path, "the file cannot be written");
        return false;
    }
    return true;
}

void Image::setPixel(std::uint32_t x, std::uint32_t y, const Color& color)
{
    if (!isInside(x, y, "set"))
        return;
    std::uint8_t* pixel = &pixels[(std::size_t{y} * size.x + x) * 4];
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = color.a;
}

Color Image::getPixel(std::uint32_t x, std::uint32_t y) const
{
    if (!isInside(x, y, "get"))
        return Color(0, 0, 0, 0);
    const std::uint8_t* pixel = &pixels[(std::size_t{y} * size.x + x) * 4];
    return Color(pixel[0], pixel[1], pixel[2], pixel[3]);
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

bool Image::isInside(std::uint32_t x, std::uint32_t y, const char* action) const
{
    // A failed load keeps the old size but no pixels: nothing is inside then.
    if (x < size.x && y < size.y && !pixels.empty())
        return true;
    err() << "Trying to " << action << " pixel (" << x << ", " << y << ") outside the image of "
          << size.x << "x" << size.y << " pixels" << std::endl;
    return false;
}

} // namespace kx
