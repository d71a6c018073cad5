/*
 * Owns an OpenGL texture name and moves pixels into and out of its storage. Loads decode to an
 * Image, then create makes storage under a name and uploadRectangle fills it; updates write into
 * storage that already exists, and copyToImage reads it back. The size asked for and the storage
 * size are kept apart, because storage may be rounded up to powers of two, and bind and
 * copyToImage convert between them. New storage and successful uploads take a fresh number from a
 * counter shared by all textures. Methods that touch OpenGL first make sure a context is active,
 * and apart from bind they put the previous texture binding back.
 */
#include <kelmo/graphics/Texture.hpp>

#include "FramebufferReader.hpp"
#include "GlErrors.hpp"
#include "TextureInternals.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/window/StandaloneContext.hpp>
#include <kelmo/window/Window.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace glext = kx::priv::glext;

// Guards the revision counter and the cached maximum size.
kx::Mutex& textureMutex()
{
    // Built on first use, so a texture constructed during another source file's static
    // initialisation already finds a working mutex.
    static kx::Mutex mutex;
    return mutex;
}

// One counter serves every texture, so two textures do not get the same number, and contents can
// be told apart by revision alone.
std::uint64_t revisionCounter = 1;
bool maximumSizeRead = false;
GLint maximumSize = 0;
std::atomic<bool> edgeClampWarned{false};

std::uint64_t nextRevision()
{
    kx::Lock lock(textureMutex());
    return revisionCounter++;
}

// Restores the texture bound to GL_TEXTURE_2D when it goes out of scope, so
// callers find the binding as they left it.
class TextureBindingGuard
{
public:
    // Needs an active context, and has to be constructed before the new glBindTexture call, or it
    // would save the new binding instead of the caller's.
    TextureBindingGuard() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &name); }
    ~TextureBindingGuard() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name)); }
    TextureBindingGuard(const TextureBindingGuard&) = delete;
    TextureBindingGuard& operator=(const TextureBindingGuard&) = delete;

private:
    GLint name = 0;
};

using kx::priv::clearGlErrors;
using kx::priv::glErrorName;

// Replaces a rectangle of the bound texture's storage; false, with a line
// naming the OpenGL error, when the driver refused it.
bool uploadRectangle(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                     std::uint32_t x, std::uint32_t y)
{
    // OpenGL keeps errors until they are read, so an older one left in place would be reported as
    // a failure of this upload.
    clearGlErrors();
    // Rows are read as tightly packed, four bytes to a pixel, so pixels must hold width * height *
    // 4 bytes.
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y),
                    static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return true;
    kx::err() << "Failed to update texture, OpenGL refused the pixels: " << glErrorName(error)
              << std::endl;
    return false;
}

void warnOnceWithoutEdgeClamp()
{
    // exchange returns the former value, so when several threads arrive together just one of them
    // prints.
    if (edgeClampWarned.exchange(true))
        return;
    kx::err() << "OpenGL extension SGIS_texture_edge_clamp unavailable" << std::endl;
    kx::err() << "Artifacts may occur along texture edges" << std::endl;
    kx::err() << "Ensure that hardware acceleration is enabled if available" << std::endl;
}

GLint wrapMode(bool repeated)
{
    if (repeated)
        return GL_REPEAT;
    // GL_CLAMP lets linear filtering mix in the border colour at the edges, which is the artifact
    // the warning speaks of. The extension flag has to be loaded before this is called.
    return glext::SGIS_texture_edge_clamp != 0 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

// Whether the area asks for the whole image (W by H): an empty width or
// height, or a rectangle covering all of it.
bool coversWholeImage(const kx::IntRect& area, std::int32_t width, std::int32_t height)
{
    return area.width == 0 || area.height == 0 ||
           (area.left <= 0 && area.top <= 0 && area.width >= width && area.height >= height);
}

// The area cut down to the image. Computed in 64 bits so that a rectangle near
// the integer limits cannot overflow; a width or height that ends up negative
// is later refused as too large.
kx::IntRect clipToImage(const kx::IntRect& area, std::int64_t width, std::int64_t height)
{
    std::int64_t left = area.left < 0 ? 0 : area.left;
    std::int64_t top = area.top < 0 ? 0 : area.top;
    std::int64_t clippedWidth = area.width;
    std::int64_t clippedHeight = area.height;
    // In an image 100 wide, left 80 with width 50 is cut to 20. Left 100 gives 0, which create
    // refuses as an invalid size, and left 120 gives -20, which becomes 4294967276 as an unsigned
    // width.
    if (left + clippedWidth > width)
        clippedWidth = width - left;
    if (top + clippedHeight > height)
        clippedHeight = height - top;
    return kx::IntRect(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                       static_cast<std::int32_t>(clippedWidth),
                       static_cast<std::int32_t>(clippedHeight));
}

} // namespace

namespace kx
{

void priv::TextureInternals::renewRevision(Texture& texture)
{
    texture.revision = nextRevision();
}

// Makes no OpenGL call, so a texture can be constructed before there is a context; the name stays
// 0 until create succeeds.
Texture::Texture()
    : size(0, 0), storageSize(0, 0), glName(0), smooth(false), repeated(false), flipped(false),
      revision(nextRevision())
{
}

Texture::~Texture()
{
    if (glName == 0)
        return;
    // Deleting a name acts on the current context, so one has to be active first. A texture that
    // was not created has returned above and asks for none.
    GlResource::ensureActiveContext();
    const GLuint name = glName;
    glDeleteTextures(1, &name);
}

bool Texture::create(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0)
    {
        err() << "Failed to create texture, invalid size (" << width << "x" << height << ")"
              << std::endl;
        return false;
    }
    if (!GlResource::ensureActiveContext())
    {
        err() << "Failed to create texture, no OpenGL context is active" << std::endl;
        return false;
    }
    const std::uint32_t storageHeight = storageDimension(height);
    const std::uint32_t storageWidth = storageDimension(width);
    // The maximum is 0 when it could not be queried, so every size is then refused below.
    const std::uint32_t maximum = getMaximumSize();
    // The rounded storage is what has to fit: where powers of two are required, a width of 1025
    // needs 2048 and is refused if the maximum is 1024.
    if (storageWidth > maximum || storageHeight > maximum)
    {
        err() << "Failed to create texture, its internal size is too high (" << storageWidth << "x"
              << storageHeight << ", maximum is " << maximum << "x" << maximum << ")" << std::endl;
        return false;
    }

    // Asked again: the size query's own context, when it was the first, hands
    // the thread back to its internal context, which may be missing.
    if (!GlResource::ensureActiveContext())
    {
        err() << "Failed to create texture, no OpenGL context is active" << std::endl;
        return false;
    }
    // One drain here: errors from here on are this creation's own.
    clearGlErrors();
    // A texture that already has a name keeps it and gets new storage under
    // it; the fields change only once the storage exists.
    GLuint name = glName;
    if (name == 0)
        glGenTextures(1, &name);
    if (name == 0)
    {
        err() << "Failed to create texture, OpenGL gave no texture name: "
              << glErrorName(glGetError()) << std::endl;
        return false;
    }
    // Loads the extension flags that the edge clamp test and wrapMode read further down.
    priv::ensureGraphicsExtensions();
    TextureBindingGuard guard;
    if (!repeated && glext::SGIS_texture_edge_clamp == 0)
        warnOnceWithoutEdgeClamp();
    glBindTexture(GL_TEXTURE_2D, name);
    // The null pointer reserves storage without filling it, so the texels are undefined until an
    // upload writes them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(storageWidth),
                 static_cast<GLsizei>(storageHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        err() << "Failed to create texture, OpenGL could not make its storage (" << storageWidth
              << "x" << storageHeight << "): " << glErrorName(error) << std::endl;
        // A name generated by this call belongs to nobody yet and is deleted, while one the
        // texture already had stays with it. Deleting the bound name resets the binding to 0, and
        // the guard then restores the caller's.
        if (name != glName)
            glDeleteTextures(1, &name);
        return false;
    }
    glName = name;
    size = Vector2u(width, height);
    storageSize = Vector2u(storageWidth, storageHeight);
    flipped = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(repeated));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(repeated));
    // The filter must be set even for the plain case: OpenGL's default minifying filter expects
    // mipmaps, and with the single level made here the texture would count as incomplete.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    revision = nextRevision();
    return true;
}

bool Texture::loadFromFile(const std::string& path, const IntRect& area)
{
    Image image;
    // A failed decode returns before any OpenGL work, so the texture keeps its earlier contents.
    if (!image.loadFromFile(path))
        return false;
    return loadFromImage(image, area);
}

bool Texture::loadFromMemory(const void* data, std::size_t byteCount, const IntRect& area)
{
    Image image;
    if (!image.loadFromMemory(data, byteCount))
        return false;
    return loadFromImage(image, area);
}

bool Texture::loadFromImage(const Image& image, const IntRect& area)
{
    const auto imageWidth = static_cast<std::int32_t>(image.getSize().x);
    const auto imageHeight = static_cast<std::int32_t>(image.getSize().y);

    if (coversWholeImage(area, imageWidth, imageHeight))
    {
        if (!create(image.getSize().x, image.getSize().y))
            return false;
        const std::uint8_t* pixels = image.getPixelData();
        TextureBindingGuard guard;
        // create's guard has put the previous binding back, so the texture must be bound again
        // before the upload.
        glBindTexture(GL_TEXTURE_2D, glName);
        const bool uploaded = pixels != nullptr &&
                              uploadRectangle(pixels, image.getSize().x, image.getSize().y, 0, 0);
        flipped = false;
        revision = nextRevision();
        glFlush();
        return uploaded;
    }

    const IntRect clipped = clipToImage(area, imageWidth, imageHeight);
    if (!create(static_cast<std::uint32_t>(clipped.width),
                static_cast<std::uint32_t>(clipped.height)))
        return false;

    TextureBindingGuard guard;
    glBindTexture(GL_TEXTURE_2D, glName);
    const std::uint8_t* pixels = image.getPixelData();
    bool uploaded = pixels != nullptr;
    const auto stride = static_cast<std::size_t>(imageWidth);
    for (std::int32_t i = 0; uploaded && i < clipped.height; ++i)
    {
        // In an image 100 wide, a clip with left 10 and top 2 starts at pixel 10 + 2 * 100 = 210,
        // which is byte 840.
        const std::size_t first = static_cast<std::size_t>(clipped.left) +
                                  (static_cast<std::size_t>(clipped.top) + i) * stride;
        // Rows go up one at a time because those of the clip lie a whole image row apart in
        // memory, while an upload takes adjacent rows. The first refusal ends the loop and leaves
        // the rows before it in place.
        uploaded = uploadRectangle(pixels + first * 4, static_cast<std::uint32_t>(clipped.width), 1,
                                   0, static_cast<std::uint32_t>(i));
    }
    glFlush();
    return uploaded;
}

void Texture::update(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                     std::uint32_t x, std::uint32_t y)
{
    if (pixels == nullptr || glName == 0)
        return;
    GlResource::ensureActiveContext();
    TextureBindingGuard guard;
    glBindTexture(GL_TEXTURE_2D, glName);
    // A refused upload leaves the orientation flag and the revision as they were.
    if (!uploadRectangle(pixels, width, height, x, y))
        return;
    flipped = false;
    revision = nextRevision();
}

void Texture::update(const Image& image)
{
    const Vector2u imageSize = image.getSize();
    update(image.getPixelData(), imageSize.x, imageSize.y, 0, 0);
}

void Texture::update(const Image& image, std::uint32_t x, std::uint32_t y)
{
    // Tested before fits, so a texture without storage is passed over silently instead of being
    // reported as 0x0.
    if (glName == 0)
        return;
    const Vector2u imageSize = image.getSize();
    const std::uint8_t* pixels = image.getPixelData();
    if (pixels != nullptr && fits(imageSize, x, y, "image"))
    {
        update(pixels, imageSize.x, imageSize.y, x, y);
        glFlush(); // for the other threads' contexts, as a load does
    }
}

void Texture::update(const Window& window, std::uint32_t x, std::uint32_t y)
{
    // The framebuffer read below works on the current context, so the window's own has to be made
    // active first.
    if (glName == 0 || !window.setActive(true))
        return;
    const Vector2u windowSize = window.getSize();
    if (!fits(windowSize, x, y, "window"))
        return;
    // Through memory rather than a copy inside OpenGL: the window's rows come
    // bottom-up, and turning them over here keeps the texture's rows from the
    // top like every other upload, whatever the offset.
    std::string failure;
    const std::vector<std::uint8_t> pixels = priv::readFramebuffer(windowSize, failure);
    if (!failure.empty())
        err() << "Failed to update the texture from the window, " << failure << std::endl;
    else if (!pixels.empty())
        update(pixels.data(), windowSize.x, windowSize.y, x, y);
}

bool Texture::fits(Vector2u area, std::uint32_t x, std::uint32_t y, const char* source) const
{
    // Summed in 64 bits: x 4294967295 plus a width of 1 would wrap to 0 in 32 bits and seem to
    // fit. The comparison is with size, not storageSize, so the padding does not count as room.
    if (std::uint64_t{x} + area.x <= size.x && std::uint64_t{y} + area.y <= size.y)
        return true;
    err() << "Cannot update the texture of " << size.x << "x" << size.y << " with the " << source
          << " of " << area.x << "x" << area.y << " at (" << x << ", " << y << "): it does not fit"
          << std::endl;
    return false;
}

void Texture::setSmooth(bool newSmooth)
{
    if (newSmooth == smooth)
        return;
    smooth = newSmooth;
    // Without storage the choice is just remembered; create applies it when it sets the filters.
    if (glName == 0)
        return;
    GlResource::ensureActiveContext();
    TextureBindingGuard guard;
    glBindTexture(GL_TEXTURE_2D, glName);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glFlush();
}

void Texture::setRepeated(bool newRepeated)
{
    if (newRepeated == repeated)
        return;
    repeated = newRepeated;
    if (glName == 0)
        return;
    GlResource::ensureActiveContext();
    // Has to come before the flag test and wrapMode, which read what it loads.
    priv::ensureGraphicsExtensions();
    if (!repeated && glext::SGIS_texture_edge_clamp == 0)
        warnOnceWithoutEdgeClamp();
    TextureBindingGuard guard;
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(repeated));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(repeated));
    glFlush();
}

Image Texture::copyToImage() const
{
    Image image;
    if (glName == 0)
        return image;
    // This text stands when no context can be activated; otherwise readTexture is handed the
    // string to give its own reason.
    std::string failure = "no OpenGL context is active";
    std::vector<std::uint8_t> storage;
    if (GlResource::ensureActiveContext())
    {
        TextureBindingGuard guard;
        storage = priv::readTexture(glName, storageSize, failure);
    }
    if (storage.empty())
    {
        err() << "Failed to copy the texture to an image, " << failure << std::endl;
        return image;
    }

    // The storage may be padded on the right and at the bottom; flipped
    // contents hold the picture's top row at the last used storage row.
    const std::size_t storageRow = std::size_t{storageSize.x} * 4;
    const std::size_t row = std::size_t{size.x} * 4;
    std::vector<std::uint8_t> pixels(row * size.y);
    for (std::size_t i = 0; i < size.y; ++i)
    {
        // With a size of 100x50 in storage of 128x64, a storage row is 512 bytes, of which 400 are
        // copied. Flipped contents take output row 0 from storage row 49, at byte 25088.
        const std::size_t sourceRow = flipped ? size.y - 1 - i : i;
        const auto first = storage.begin() + static_cast<std::ptrdiff_t>(sourceRow * storageRow);
        std::copy(first, first + static_cast<std::ptrdiff_t>(row),
                  pixels.begin() + static_cast<std::ptrdiff_t>(i * row));
    }
    image.create(size.x, size.y, pixels.data());
    return image;
}

void Texture::bind(const Texture* texture, CoordinateUnits units)
{
    // No binding guard here: the changed binding is the result the caller wants.
    GlResource::ensureActiveContext();
    if (texture == nullptr || texture->glName == 0)
    {
        // Resetting the texture matrix along with the binding keeps the scale of an earlier Pixel
        // bind from lingering.
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return;
    }

    glBindTexture(GL_TEXTURE_2D, texture->glName);
    // Fractions of unflipped contents need no conversion, so the current texture matrix is left as
    // it stands.
    if (units == Fraction && !texture->flipped)
        return;

    // Column-major; element 0 scales u, 5 scales v, 13 offsets v.
    GLfloat matrix[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f,
                          0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};
    const auto storageWidth = static_cast<float>(texture->storageSize.x);
    const auto storageHeight = static_cast<float>(texture->storageSize.y);
    if (units == Pixel)
    {
        // Divides by the storage size, not the picture's, because OpenGL's coordinates run from 0
        // to 1 over the whole storage: pixel 64 in storage 128 wide becomes 0.5.
        matrix[0] = 1.f / storageWidth;
        matrix[5] = 1.f / storageHeight;
    }
    if (texture->flipped)
    {
        // Turns v into size.y / storageHeight - v. For a picture 50 high in storage of 64, pixel
        // row 0 maps to 0.78125 and row 50 to 0, so the padding stays out of view.
        matrix[5] = -matrix[5];
        matrix[13] = static_cast<float>(texture->size.y) / storageHeight;
    }
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix);
    glMatrixMode(GL_MODELVIEW);
}

std::uint32_t Texture::getMaximumSize()
{
    // Held through the query, so threads asking at the same time wait for one answer instead of
    // each making a context.
    Lock lock(textureMutex());
    if (!maximumSizeRead)
    {
        // Gives the query a context of its own, so the caller need not have one active; this can
        // change which context is current, and create therefore asks for its own again afterwards.
        StandaloneContext context;
        GLint answer = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &answer);
        // Without any current context the query answers nothing: ask again
        // next time rather than keep a maximum of 0 for the process.
        maximumSize = answer;
        maximumSizeRead = answer > 0;
    }
    return static_cast<std::uint32_t>(maximumSize);
}

std::uint32_t Texture::storageDimension(std::uint32_t n)
{
    GlResource::ensureActiveContext();
    priv::ensureGraphicsExtensions();
    // The flag is meaningful once the extensions are loaded, hence the two calls above; with
    // support for any size, no padding is added.
    if (glext::ARB_texture_non_power_of_two != 0)
        return n;
    // Above 2^31 no 32-bit power of two is large enough: answer the largest
    // value, which every maximum size refuses.
    std::uint64_t power = 1;
    // 600 becomes 1024, while 512 stays 512. In 32 bits the doubling would wrap to 0 for n above
    // 2^31 and the loop would not end; in 64 bits it stops at 2^32.
    while (power < n)
        power *= 2;
    return power > std::numeric_limits<std::uint32_t>::max()
               ? std::numeric_limits<std::uint32_t>::max()
               : static_cast<std::uint32_t>(power);
}

} // namespace kx
