/*
 * Drains OpenGL's recorded errors by reading them one at a time, and names a code by pure lookup,
 * without touching the context.
 */
#include "GlErrors.hpp"

#include <GlHeaders.hpp>

namespace kx
{
namespace priv
{

void clearGlErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Returns string literals, so callers may keep the pointer and must not free it.
const char* glErrorName(std::uint32_t error)
{
    switch (error)
    {
    case GL_NO_ERROR:
        return "no error reported";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    // GL_INVALID_FRAMEBUFFER_OPERATION, for one, lands here.
    default:
        return "an unknown OpenGL error";
    }
}

} // namespace priv
} // namespace kx
