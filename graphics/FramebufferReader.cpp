#include "FramebufferReader.hpp"

#include "GlErrors.hpp"
#include "glext/GlExtensions.hpp"

#include <algorithm>
#include <cstddef>

namespace kx
{
namespace priv
{
namespace
{

// Packs pixels without gaps for the read-back and puts back the application's
// pack state afterwards: a row length, skips or an alignment beyond 4 left by
// other OpenGL code would make the driver write past a buffer sized for
// width × height × 4 bytes.
class TightPacking
{
public:
    TightPacking()
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            glGetIntegerv(names[i], &saved[i]);
            glPixelStorei(names[i], tight[i]);
        }
    }
    ~TightPacking()
    {
        for (std::size_t i = 0; i < count; ++i)
            if (saved[i] != tight[i])
                glPixelStorei(names[i], saved[i]);
    }
    TightPacking(const TightPacking&) = delete;
    TightPacking& operator=(const TightPacking&) = delete;

private:
    static constexpr std::size_t count = 4;
    static constexpr GLenum names[count] = {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                                            GL_PACK_SKIP_PIXELS, GL_PACK_ALIGNMENT};
    static constexpr GLint tight[count] = {0, 0, 0, 4};
    GLint saved[count] = {0, 0, 0, 4};
};

constexpr GLenum TightPacking::names[];
constexpr GLint TightPacking::tight[];

// A binding of the program's own OpenGL code that would take the read-back
// elsewhere: a framebuffer object (for a window) and a pixel pack buffer,
// which the driver would write instead of the memory given. Drivers without
// them refuse the query; nothing is bound then. Null when there is none.
const char* foreignBinding(bool forWindow)
{
    clearGlErrors();
    GLint framebuffer = 0;
    if (forWindow)
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    GLint packBuffer = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING_ARB, &packBuffer);
    clearGlErrors();
    if (framebuffer != 0)
        return "a framebuffer object is bound in the window's context";
    return packBuffer != 0 ? "a pixel pack buffer is bound in the context" : nullptr;
}

std::string refusal(const char* what, GLenum error)
{
    return std::string(what) + glErrorName(error);
}

} // namespace

std::vector<std::uint8_t> readFramebuffer(Vector2u size, std::string& failure)
{
    const std::size_t rowBytes = std::size_t{size.x} * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * size.y);
    if (bottomUp.empty())
        return bottomUp;
    if (const char* binding = foreignBinding(true))
    {
        failure = binding;
        return {};
    }
    {
        TightPacking packing;
        glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA,
                     GL_UNSIGNED_BYTE, bottomUp.data());
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
        {
            failure = refusal("OpenGL refused the read-back: ", error);
            return {};
        }
    }

    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (std::size_t row = 0; row < size.y; ++row)
    {
        const auto source = bottomUp.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        const std::size_t target = (size.y - 1 - row) * rowBytes;
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(target));
    }
    return topDown;
}

std::vector<std::uint8_t> readTexture(std::uint32_t name, Vector2u storageSize,
                                      std::string& failure)
{
    clearGlErrors();
    glBindTexture(GL_TEXTURE_2D, name);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (bound != static_cast<GLint>(name))
    {
        failure = refusal("the texture could not be bound: ", glGetError());
        return {};
    }
    // The read-back writes the storage of whatever is bound, in full.
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width != static_cast<GLint>(storageSize.x) || height != static_cast<GLint>(storageSize.y))
    {
        failure = "OpenGL reports a storage of " + std::to_string(width) + "x" +
                  std::to_string(height) + " instead of " + std::to_string(storageSize.x) + "x" +
                  std::to_string(storageSize.y);
        return {};
    }
    if (const char* binding = foreignBinding(false))
    {
        failure = binding;
        return {};
    }
    std::vector<std::uint8_t> texels(std::size_t{storageSize.x} * storageSize.y * 4);
    TightPacking packing;
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return texels;
    failure = refusal("OpenGL refused the read-back: ", error);
    return {};
}

} // namespace priv
} // namespace kx
