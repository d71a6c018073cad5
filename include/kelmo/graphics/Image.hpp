#pragma once

/// \file
/// Pictures in memory.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/PixelAllocator.hpp>
#include <kelmo/graphics/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx
{

/// \brief A block of 8-bit RGBA pixels in memory, rows from the top of the
///        picture, no gap between rows.
///
/// An image needs no OpenGL context and may be used on any thread (one image
/// from one thread at a time). Failures write one line on the error stream.
class KELMO_GRAPHICS_API Image
{
public:
    /// \brief An empty image of 0 × 0 pixels.
    Image();
    /// \brief Frees the pixels.
    ~Image();

    /// \brief Makes a width by height image filled with one colour.
    ///
    /// A zero width or height makes an empty image. An image of more than 2^28
    /// pixels is refused with the line "Failed to create image, its size is too
    /// high (\<w\>x\<h\>, at most 268435456 pixels)", leaving the image as it was.
    /// \param width width in pixels
    /// \param height height in pixels
    /// \param color the colour of every pixel
    /// \return false when the image was refused
    bool create(std::uint32_t width, std::uint32_t height, const Color& color = Color());

    /// \brief Makes a width by height image from RGBA pixels, rows from the top.
    ///
    /// Null pixels ("Failed to create image, no pixels given"), or a size
    /// create(width, height, color) refuses, leave the image as it was with a line
    /// on the error stream.
    /// \param width width in pixels
    /// \param height height in pixels
    /// \param pixels width × height × 4 bytes, copied
    /// \return false when nothing was copied
    bool create(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);

    /// \brief Decodes an image file: JPEG, PNG, BMP, TGA, PSD, GIF, HDR, PIC or PNM.
    ///
    /// On failure writes "Failed to load image "\<path\>". Reason: \<reason\>" (the
    /// decoder's reason, such as "Unable to open file"; "it is a folder", "it is
    /// not a regular file" for a device or a pipe, which is never read, and
    /// "failed to read the file"), keeps no pixels and leaves the size as it was.
    ///
    /// A picture may have at most 2^28 pixels (1 GiB of RGBA pixels, as create
    /// allows) in any shape, each side up to 2^24 pixels: the limit is on the
    /// memory the whole picture takes, which the decoder allocates before it
    /// reads the pixels, so a long strip such as 20000 × 4 loads. A larger one
    /// is refused with the reason "too large", as is a header that claims more
    /// pixels than its file could hold.
    /// \param path the file, relative to the working directory or absolute
    /// \return true when the picture was read
    bool loadFromFile(const std::string& path);

    /// \brief Decodes an image file held in memory, as loadFromFile does.
    ///
    /// On failure writes "Failed to load image from memory. Reason: \<reason\>"
    /// ("no data" for null data or a size of 0), keeps no pixels and leaves the
    /// size as it was.
    /// \param data the file's bytes, read by the call only
    /// \param size how many bytes data holds
    /// \return true when a picture was decoded
    bool loadFromMemory(const void* data, std::size_t size);

    /// \brief Encodes the image into a file whose format follows the extension
    ///        (case ignored): .png, .jpg or .jpeg (quality 90), .bmp, .tga.
    ///
    /// PNG, BMP (32 bits per pixel) and TGA keep every pixel exactly; JPEG is
    /// lossy and keeps no alpha.
    ///
    /// An empty image, another extension, an encoder failure or a file that cannot
    /// be written gives false and the line "Failed to save image "\<path\>".
    /// Reason: ..." on the error stream.
    /// \param path the file to write
    /// \return true when the file was written
    bool saveToFile(const std::string& path) const;

    /// \brief The size in pixels.
    /// \return (0, 0) until a picture has been made or loaded
    Vector2u getSize() const { return size; }

    /// \brief Replaces the pixel at column x, row y (0, 0 is the top left).
    ///
    /// A position outside the image writes nothing and the line "Trying to set
    /// pixel (x, y) outside the image of \<w\>x\<h\> pixels".
    /// \param x column, below the width
    /// \param y row, below the height
    /// \param color the new colour
    void setPixel(std::uint32_t x, std::uint32_t y, const Color& color);

    /// \brief The pixel at column x, row y (0, 0 is the top left).
    /// \param x column, below the width
    /// \param y row, below the height
    /// \return the colour; transparent black with a line on the error stream when
    ///         the position is outside the image
    Color getPixel(std::uint32_t x, std::uint32_t y) const;

    /// \brief The pixels.
    /// \return width × height × 4 bytes, valid until the image changes; null, with
    ///         "Trying to access the pixels of an empty image", when there are none
    const std::uint8_t* getPixelData() const;

private:
    // Whether (x, y) lies inside; otherwise writes the line for the action.
    bool isInside(std::uint32_t x, std::uint32_t y, const char* action) const;

    Vector2u size;
    priv::PixelArray pixels;
};

} // namespace kx
