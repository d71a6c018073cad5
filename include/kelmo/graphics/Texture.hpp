#pragma once

#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/window/GlResource.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx
{
class Image;
class Window;

namespace priv
{
struct TextureInternals;
}

// An image held by OpenGL: one 2D texture with 8-bit RGBA storage, shared by
// every context of the process. Each change of its contents gives it a new
// revision, unique in the process.
class Texture : public GlResource, NonCopyable
{
public:
    // The unit of the texture coordinates used while the texture is bound.
    enum CoordinateUnits
    {
        Fraction = 0, // OpenGL's 0 to 1 range
        Pixel = 1     // texels of the requested size
    };

    // An empty texture: no OpenGL texture until create succeeds.
    Texture();
    ~Texture();

    // Allocates storage of at least width by height texels with undefined
    // contents. On failure writes one line to err() and leaves the texture as
    // it was.
    bool create(std::uint32_t width, std::uint32_t height);

    // Loads the area of the image file (the empty rectangle: all of it).
    bool loadFromFile(const std::string& path, const IntRect& area = IntRect());

    /// \brief Loads the area (the empty rectangle: all of it) of an image file
    /// held in memory, as loadFromFile does with a file.
    ///
    /// \param data The file's bytes, read by the call only.
    /// \param size How many bytes data holds.
    /// \param area The part of the picture to keep, clipped to it.
    /// \return false, with the image loader's line on err() and the texture
    ///         as it was, when the bytes are no picture the loader accepts.
    bool loadFromMemory(const void* data, std::size_t size, const IntRect& area = IntRect());

    // Uploads the area of the image, clipped to the image (the empty
    // rectangle: all of it).
    bool loadFromImage(const Image& image, const IntRect& area = IntRect());

    // Replaces the width by height rectangle whose top-left texel is (x, y)
    // with the RGBA pixels, rows top to bottom. Does nothing for null pixels
    // or an empty texture.
    void update(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                std::uint32_t x, std::uint32_t y);
    // Replaces the top-left part of the texture with the image.
    void update(const Image& image);

    /// \brief Replaces the rectangle whose top-left texel is (x, y) with the
    /// image.
    ///
    /// Does nothing for an empty texture; an empty image or one that does not
    /// fit inside the texture at (x, y) uploads nothing and writes one line to
    /// err().
    void update(const Image& image, std::uint32_t x, std::uint32_t y);

    /// \brief Replaces the rectangle whose top-left texel is (x, y) with what
    /// has been drawn into the window since its last display (its back
    /// buffer), the window's top row at texel row y.
    ///
    /// Leaves the window's context current. Does nothing for an empty
    /// texture or a window without a context; a window that does not fit
    /// inside the texture at (x, y) uploads nothing and writes one line to
    /// err().
    void update(const Window& window, std::uint32_t x = 0, std::uint32_t y = 0);

    /// \brief Linear filtering (true) or the nearest texel (false, the default)
    /// when the texture is drawn larger or smaller than its texels.
    ///
    /// Kept by later creations; the driver is only told when it changes.
    void setSmooth(bool smooth);
    /// \brief Whether linear filtering is on.
    bool isSmooth() const { return smooth; }

    /// \brief Coordinates beyond the texture wrap round (true) or take the
    /// edge texel (false, the default).
    ///
    /// Kept by later creations; the driver is only told when it changes. On
    /// storage padded to a power of two the padding is part of the repeat.
    void setRepeated(bool repeated);
    /// \brief Whether coordinates wrap round.
    bool isRepeated() const { return repeated; }

    /// \brief The texture's pixels read back from OpenGL, rows from the top;
    /// an empty image for an empty texture.
    Image copyToImage() const;

    // The size requested at creation.
    Vector2u getSize() const { return size; }

    // Binds the texture to GL_TEXTURE_2D of the current context with a
    // texture matrix for the units; null binds none and resets the matrix.
    static void bind(const Texture* texture, CoordinateUnits units = Fraction);

    // The driver's largest texture dimension; read once per process.
    static std::uint32_t getMaximumSize();

private:
    friend struct priv::TextureInternals;

    // n, or the smallest power of two not below it when the driver needs
    // power-of-two textures.
    static std::uint32_t storageDimension(std::uint32_t n);

    // Whether an area of that size placed at (x, y) lies inside the
    // requested size; otherwise writes the line naming the source.
    bool fits(Vector2u area, std::uint32_t x, std::uint32_t y, const char* source) const;

    Vector2u size;
    Vector2u storageSize;
    std::uint32_t glName;
    bool smooth;
    bool repeated;
    bool flipped;
    std::uint64_t revision;
};

} // namespace kx
