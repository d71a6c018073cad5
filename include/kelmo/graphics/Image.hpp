#pragma once

#include <kelmo/graphics/Color.hpp>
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

    /// \brief Makes a width by height image filled with one colour.
    ///
    /// A zero width or height makes an empty image. An image of more than
    /// 2^28 pixels is refused with a line on err(), leaving the image as it was.
    /// \return false when the image was refused.
    bool create(std::uint32_t width, std::uint32_t height, const Color& color = Color());

    /// \brief Makes a width by height image from RGBA pixels, rows from the top.
    ///
    /// Null pixels, or a size create(width, height, color) refuses, leave
    /// the image as it was with a line on err().
    /// \return false when nothing was copied.
    bool create(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);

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

    /// \brief Encodes the image into a file whose format follows the
    /// extension (case ignored): .png, .jpg or .jpeg (quality 90), .bmp, .tga.
    ///
    /// PNG, BMP (32 bits per pixel) and TGA keep every pixel exactly; JPEG is
    /// lossy and keeps no alpha.
    ///
    /// An empty image, another extension or a file that cannot be written
    /// gives false and one line on err().
    bool saveToFile(const std::string& path) const;

    // (0, 0) until a picture has been loaded.
    Vector2u getSize() const { return size; }

    /// \brief Replaces the pixel at column x, row y (0, 0 is the top left).
    ///
    /// A position outside the image writes nothing and one line on err().
    void setPixel(std::uint32_t x, std::uint32_t y, const Color& color);

    /// \brief The pixel at column x, row y (0, 0 is the top left).
    ///
    /// A position outside the image gives transparent black and one line on
    /// err().
    Color getPixel(std::uint32_t x, std::uint32_t y) const;

    // Null, with a line on err(), when there are no pixels.
    const std::uint8_t* getPixelData() const;

private:
    // Whether (x, y) lies inside; otherwise writes the line for the action.
    bool isInside(std::uint32_t x, std::uint32_t y, const char* action) const;

    Vector2u size;
    std::vector<std::uint8_t> pixels;
};

} // namespace kx
