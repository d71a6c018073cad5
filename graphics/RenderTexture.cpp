#include <kelmo/graphics/RenderTexture.hpp>

#include "GlContext.hpp"
#include "GlErrors.hpp"
#include "TextureInternals.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/system/Err.hpp>

#include <ios>
#include <ostream>

namespace kx
{
namespace glext = priv::glext;

namespace
{

// The calls a render texture makes; a listed extension may lack some.
bool framebuffersSupported()
{
    GlResource::ensureActiveContext();
    priv::ensureGraphicsExtensions();
    return glext::EXT_framebuffer_object != 0 && glext::glGenFramebuffersEXT != nullptr &&
           glext::glBindFramebufferEXT != nullptr && glext::glFramebufferTexture2DEXT != nullptr &&
           glext::glCheckFramebufferStatusEXT != nullptr &&
           glext::glDeleteFramebuffersEXT != nullptr;
}

bool sizeAccepted(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0)
    {
        err() << "Failed to create render texture, invalid size (" << width << "x" << height << ")"
              << std::endl;
        return false;
    }
    const std::uint32_t maximum = Texture::getMaximumSize();
    if (width > maximum || height > maximum)
    {
        err() << "Failed to create render texture, its size is too high (" << width << "x" << height
              << ", maximum is " << maximum << "x" << maximum << ")" << std::endl;
        return false;
    }
    return true;
}

// A framebuffer object drawing into the texture, in the current context,
// and left bound there; 0 after one line on err() when the driver cannot
// make, bind or complete it.
GLuint attachFramebuffer(const Texture& texture)
{
    priv::clearGlErrors();
    GLuint name = 0;
    glext::glGenFramebuffersEXT(1, &name);
    if (name == 0)
    {
        err() << "Failed to create render texture, OpenGL gave no framebuffer name: "
              << priv::glErrorName(glGetError()) << std::endl;
        return 0;
    }
    glext::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);
    glext::glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                     priv::TextureInternals::glName(texture), 0);
    // A refused binding or attachment shows as an error only: the context's
    // own framebuffer, still bound, is complete, and the texture would never
    // be drawn into.
    const GLenum error = glGetError();
    const GLenum status = glext::glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (error == GL_NO_ERROR && status == GL_FRAMEBUFFER_COMPLETE_EXT)
        return name;
    if (error != GL_NO_ERROR)
        err() << "Failed to create render texture, OpenGL refused the framebuffer: "
              << priv::glErrorName(error) << std::endl;
    else
        err() << "Failed to create render texture, the framebuffer is incomplete (status 0x"
              << std::hex << status << std::dec << ")" << std::endl;
    glext::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glext::glDeleteFramebuffersEXT(1, &name);
    return 0;
}

} // namespace

RenderTexture::RenderTexture() : frameBuffer(0) {}

RenderTexture::~RenderTexture()
{
    release();
}

void RenderTexture::release()
{
    // Framebuffer objects belong to the context that made them.
    if (frameBuffer != 0 && context && context->activate(true))
    {
        const GLuint name = frameBuffer;
        glext::glDeleteFramebuffersEXT(1, &name);
    }
    frameBuffer = 0;
    context.reset();
}

bool RenderTexture::create(std::uint32_t width, std::uint32_t height)
{
    if (!sizeAccepted(width, height))
        return false;
    if (!framebuffersSupported())
    {
        err() << "Failed to create render texture, your system doesn't support framebuffer "
              << "objects" << std::endl;
        return false;
    }

    std::unique_ptr<priv::GlContext> ownContext = priv::GlContext::createHidden();
    if (!ownContext->activate(true))
    {
        err() << "Failed to create render texture, its OpenGL context could not be activated"
              << std::endl;
        return false;
    }
    // Made aside, so that a failure leaves the render texture, its texture
    // included, as it was.
    Texture fresh;
    fresh.setSmooth(texture.isSmooth());
    fresh.setRepeated(texture.isRepeated());
    if (!fresh.create(width, height))
        return false;
    const GLuint name = attachFramebuffer(fresh);
    if (name == 0)
        return false;

    release();
    priv::TextureInternals::swap(texture, fresh);
    context = std::move(ownContext);
    frameBuffer = name;
    initialize();
    return true;
}

bool RenderTexture::setActive(bool active)
{
    return activate(active);
}

void RenderTexture::display()
{
    if (!activate(true))
        return;
    // Other contexts read the texels only once the commands are flushed. The
    // rows were drawn bottom-up, which binding the texture undoes.
    glFlush();
    priv::TextureInternals::setFlipped(texture, true);
    priv::TextureInternals::renewRevision(texture);
}

Vector2u RenderTexture::getSize() const
{
    return texture.getSize();
}

bool RenderTexture::activate(bool active)
{
    if (!context)
        return false;
    if (context->activate(active))
        return true;
    err() << "Failed to activate the render texture's context" << std::endl;
    return false;
}

} // namespace kx
