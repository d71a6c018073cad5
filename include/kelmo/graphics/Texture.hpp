#pragma once

/// \file
/// Images held by OpenGL.

#include <kelmo/graphics/Export.hpp>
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

/// \brief An image held by OpenGL: one 2D texture with 8-bit RGBA storage,
///        shared by every context of the process.
///
/// Each change of its contents gives it a new revision, unique in the process,
/// so render targets rebind it only when needed. A texture may be drawn in any
/// window; it must outlive the sprites and shapes that point at it. Failures
/// write one line on the error stream and leave the texture as it was.
///
/// Any thread may use a texture (the library makes a context current on it
/// when it has none), but one texture only from one thread at a time.
class KELMO_GRAPHICS_API Texture : public GlResource, NonCopyable
{
public:
    /// \brief The unit of the texture coordinates used while the texture is bound.
    enum CoordinateUnits
    {
        /// OpenGL's 0 to 1 range.
        Fraction = 0, // OpenGL's 0 to 1 range
                      /// Texels of the requested size.
        Pixel = 1     // texels of the requested size
    };

    /// \brief An empty texture: no OpenGL texture until create succeeds.
    Texture();
    /// \brief Deletes the OpenGL texture.
    ~Texture();

    /// \brief Allocates storage of at least width by height texels with undefined
    ///        contents.
    ///
    /// A zero side writes "Failed to create texture, invalid size (\<w\>x\<h\>)"; a
    /// size beyond the driver's limit "Failed to create texture, its internal size
    /// is too high (\<w\>x\<h\>, maximum is \<m\>x\<m\>)". Without clamping to the edge
    /// (SGIS_texture_edge_clamp) three warning lines are written once per process.
    /// \param width width in texels
    /// \param height height in texels
    /// \return false on failure, the texture as it was
    bool create(std::uint32_t width, std::uint32_t height);

    /// \brief Loads an area of an image file (see Image::loadFromFile).
    /// \param path the file
    /// \param area the texels taken, clipped to the picture; the empty rectangle
    ///        takes all of it
    /// \return false when the file cannot be decoded or the texture not created
    bool loadFromFile(const std::string& path, const IntRect& area = IntRect());

    /// \brief Loads an area of an image file held in memory, as loadFromFile
    ///        does with a file (see Image::loadFromMemory).
    /// \param data the file's bytes, read by the call only
    /// \param size how many bytes data holds
    /// \param area the part of the picture to keep, clipped to it; the empty
    ///        rectangle keeps all of it
    /// \return false, with the image loader's line on the error stream and the
    ///         texture as it was, when the bytes are no picture the loader
    ///         accepts or the texture cannot be created
    bool loadFromMemory(const void* data, std::size_t size, const IntRect& area = IntRect());

    /// \brief Uploads an area of an image.
    /// \param image the pixels; not kept
    /// \param area the pixels taken, clipped to the image; the empty rectangle
    ///        takes all of it
    /// \return false when the texture cannot be created
    bool loadFromImage(const Image& image, const IntRect& area = IntRect());

    /// \brief Replaces a rectangle of texels with RGBA pixels.
    ///
    /// Does nothing for null pixels or an empty texture. This form and
    /// update(const Image&) do not flush OpenGL's commands (the loads, update
    /// with a position and setSmooth/setRepeated do): a texture updated
    /// this way on one thread and drawn on another needs a `glFlush()` on the
    /// updating thread first, or the drawing thread's context may not see the
    /// new texels yet.
    /// \param pixels width × height × 4 bytes, rows top to bottom
    /// \param width width of the rectangle
    /// \param height height of the rectangle
    /// \param x column of the rectangle's top-left texel
    /// \param y row of the rectangle's top-left texel
    void update(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                std::uint32_t x, std::uint32_t y);
    /// \brief Replaces the top-left part of the texture with the image.
    /// \param image the pixels; it must fit inside the texture
    void update(const Image& image);

    /// \brief Replaces the rectangle whose top-left texel is (x, y) with the image.
    ///
    /// Does nothing for an empty texture; an empty image or one that does not fit
    /// inside the texture at (x, y) uploads nothing and writes "Cannot update the
    /// texture of \<w\>x\<h\> with the image of \<w\>x\<h\> at (x, y): it does not fit".
    /// \param image the pixels
    /// \param x column of the top-left texel
    /// \param y row of the top-left texel
    void update(const Image& image, std::uint32_t x, std::uint32_t y);

    /// \brief Replaces the rectangle whose top-left texel is (x, y) with what has
    ///        been drawn into the window since its last display (its back buffer),
    ///        the window's top row at texel row y.
    ///
    /// Leaves the window's context current. Does nothing for an empty texture or a
    /// window without a context; a window that does not fit inside the texture at
    /// (x, y) uploads nothing and writes the line "Cannot update the texture ...
    /// with the window ...: it does not fit"; a read-back of the window that
    /// fails uploads nothing and writes "Failed to update the texture from the
    /// window, ..." followed by why (as for RenderWindow::capture).
    /// \param window the window read back
    /// \param x column of the top-left texel
    /// \param y row of the top-left texel
    void update(const Window& window, std::uint32_t x = 0, std::uint32_t y = 0);

    /// \brief Linear filtering (true) or the nearest texel (false, the default)
    ///        when the texture is drawn larger or smaller than its texels.
    ///
    /// Kept by later creations; the driver is only told when it changes.
    /// \param smooth true for linear filtering
    void setSmooth(bool smooth);
    /// \brief Whether linear filtering is on.
    /// \return true when smooth
    bool isSmooth() const { return smooth; }

    /// \brief Coordinates beyond the texture wrap round (true) or take the edge
    ///        texel (false, the default).
    ///
    /// Kept by later creations; the driver is only told when it changes. On
    /// storage padded to a power of two the padding is part of the repeat.
    /// \param repeated true to wrap round
    void setRepeated(bool repeated);
    /// \brief Whether coordinates wrap round.
    /// \return true when repeated
    bool isRepeated() const { return repeated; }

    /// \brief The texture's pixels read back from OpenGL.
    ///
    /// The texture is bound and its storage asked of the driver before anything
    /// is read, so that nothing is read unless it is this texture's. A read-back
    /// that fails writes one line, "Failed to copy the texture to an image, ..."
    /// followed by why (the texture could not be bound, the driver reports
    /// another storage size, the driver refused the read-back, a pixel pack
    /// buffer of the program's own is bound, no context is active), and gives
    /// an empty image: never zeros or another texture's texels as pixels.
    /// \return an image of getSize(), rows from the top; an empty image for an
    ///         empty texture or a failed read-back
    Image copyToImage() const;

    /// \brief The size requested at creation.
    /// \return width and height in texels; (0, 0) for an empty texture
    Vector2u getSize() const { return size; }

    /// \brief Binds a texture to GL_TEXTURE_2D of the current context, for a
    ///        program's own OpenGL calls.
    /// \param texture the texture, with a texture matrix for the units; null binds
    ///        none and resets the matrix
    /// \param units what texture coordinates mean while it is bound
    static void bind(const Texture* texture, CoordinateUnits units = Fraction);

    /// \brief The driver's largest texture dimension.
    /// \return texels along one side; read once per process through a temporary
    ///         context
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
