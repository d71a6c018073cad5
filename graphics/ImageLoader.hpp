#pragma once

#include <kelmo/graphics/PixelAllocator.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx
{
namespace priv
{

// Decodes image files into 8-bit RGBA pixels. Holds no state.
class ImageLoader : NonCopyable
{
public:
    static ImageLoader& getInstance();

    // Empties pixels, then fills pixels and size from the file. On failure
    // writes one line to err(), leaves pixels empty and size untouched.
    bool loadFromFile(const std::string& path, PixelArray& pixels, Vector2u& size);

    // The same for the bytes of a file already in memory.
    bool loadFromMemory(const void* data, std::size_t byteCount, PixelArray& pixels,
                        Vector2u& size);

private:
    ImageLoader() = default;
};

} // namespace priv
} // namespace kx
