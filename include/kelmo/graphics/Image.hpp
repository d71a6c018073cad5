#pragma once

#include <kelmo/graphics/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kx
{

// A block of 8-bit RGBA pixels in memory, rows from the top of the picture,
// no gap between rows.
class Image
{
public:
    Image();
    ~Image();

    // Decodes an image file. On failure writes one line to err(), keeps no
    // pixels and leaves the size as it was.
    bool loadFromFile(const std::string& path);

    /// \brief Decodes an image file held in memory, as loadFromFile does.
    ///
    /// \param data The file's bytes, read by the call only.
    /// \param size How many bytes data holds.
    /// \return True when a picture was decoded; false, with a line on err()
    ///         naming the memory source, when data is null, size is 0 or the
    ///         bytes are no picture the loader accepts. The size is then left
    ///         as it was and no pixels are kept.
    bool loadFromMemory(const void* data, std::size_t size);

    // (0, 0) until a picture has been loaded.
    Vector2u getSize() const { return size; }

    // Null, with a line on err(), when there are no pixels.
    const std::uint8_t* getPixelData() const;

private:
    Vector2u size;
    std::vector<std::uint8_t> pixels;
};

} // namespace kx
