// What a context's settings mean: reading back what the driver provided,
// warning about shortfalls, and scoring candidate pixel formats.
#include "GlContext.hpp"

#include <kelmo/system/Err.hpp>

#include "GlHeaders.hpp"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
#ifndef GL_MAJOR_VERSION
#define GL_MAJOR_VERSION 0x821B
#endif
#ifndef GL_MINOR_VERSION
#define GL_MINOR_VERSION 0x821C
#endif
#ifndef GL_NUM_EXTENSIONS
#define GL_NUM_EXTENSIONS 0x821D
#endif
#ifndef GL_CONTEXT_FLAGS
#define GL_CONTEXT_FLAGS 0x821E
#endif
#ifndef GL_CONTEXT_FLAG_DEBUG_BIT
#define GL_CONTEXT_FLAG_DEBUG_BIT 0x00000002
#endif
#ifndef GL_CONTEXT_PROFILE_MASK
#define GL_CONTEXT_PROFILE_MASK 0x9126
#endif
#ifndef GL_CONTEXT_CORE_PROFILE_BIT
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001
#endif

namespace
{
using kx::ContextSettings;

using GetStringiFunction = const GLubyte*(APIENTRY*)(GLenum name, GLuint index);

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// Version from a string of the form "<major>.<minor>...". Anything else,
// including a string too short to hold that form, counts as 1.1.
void readVersionString(ContextSettings& settings)
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && isDigit(version[0]) && version[1] == '.' && isDigit(version[2]))
    {
        settings.majorVersion = static_cast<std::uint32_t>(version[0] - '0');
        settings.minorVersion = static_cast<std::uint32_t>(version[2] - '0');
        return;
    }
    settings.majorVersion = 1;
    settings.minorVersion = 1;
}

// A 3.1 context is a core context unless it lists the compatibility
// extension.
bool listsCompatibilityExtension()
{
    auto getStringi =
        reinterpret_cast<GetStringiFunction>(kx::priv::GlContext::getEntryPoint("glGetStringi"));
    if (getStringi == nullptr)
        return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index)
    {
        const auto* name =
            reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(index)));
        if (name != nullptr && std::strstr(name, "GL_ARB_compatibility") != nullptr)
            return true;
    }
    return false;
}

std::uint32_t readProfileFlags(const ContextSettings& settings)
{
    std::uint32_t flags = ContextSettings::Default;
    GLint contextFlags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &contextFlags);
    if (contextFlags & GL_CONTEXT_FLAG_DEBUG_BIT)
        flags |= ContextSettings::Debug;

    if (settings.majorVersion == 3 && settings.minorVersion == 1)
    {
        if (!listsCompatibilityExtension())
            flags |= ContextSettings::Core;
    }
    else if (settings.majorVersion > 3 || settings.minorVersion >= 2)
    {
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        if (profile & GL_CONTEXT_CORE_PROFILE_BIT)
            flags |= ContextSettings::Core;
    }
    return flags;
}

std::int32_t versionNumber(const ContextSettings& settings)
{
    return static_cast<std::int32_t>(settings.majorVersion * 10u + settings.minorVersion);
}

bool fallsShort(const ContextSettings& obtained, const ContextSettings& requested)
{
    return obtained.contextFlags != requested.contextFlags ||
           versionNumber(obtained) < versionNumber(requested) ||
           obtained.stencilBits < requested.stencilBits || obtained.aaLevel < requested.aaLevel ||
           obtained.depthBits < requested.depthBits;
}

void printSettings(const char* label, const ContextSettings& settings)
{
    kx::err() << label << "version = " << settings.majorVersion << "." << settings.minorVersion
              << " ; depth bits = " << settings.depthBits
              << " ; stencil bits = " << settings.stencilBits
              << " ; AA level = " << settings.aaLevel << std::boolalpha
              << " ; core = " << ((settings.contextFlags & ContextSettings::Core) != 0)
              << " ; debug = " << ((settings.contextFlags & ContextSettings::Debug) != 0)
              << std::noboolalpha << std::endl;
}

bool isString(const GLubyte* text, const char* expected)
{
    return text != nullptr && std::strcmp(reinterpret_cast<const char*>(text), expected) == 0;
}

// One difference, requested minus offered: a shortfall weighs 100000 per
// unit, a surplus 1.
std::int64_t weighted(std::int64_t difference)
{
    return std::llabs(difference > 0 ? difference * 100000 : difference);
}

} // namespace

namespace kx
{
namespace priv
{

void GlContext::finishSetup()
{
    // A context the platform could not create has said why, and has nothing
    // to read back.
    if (!hasRenderingContext())
        return;
    // Otherwise the queries go to whatever context is current.
    if (!activate(true))
        err() << "Failed to activate a new OpenGL context" << std::endl;

    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Contexts older than 3.0 do not know these two queries.
    if (glGetError() == GL_INVALID_ENUM)
    {
        readVersionString(settings);
    }
    else
    {
        settings.majorVersion = static_cast<std::uint32_t>(major);
        settings.minorVersion = static_cast<std::uint32_t>(minor);
    }

    settings.contextFlags = ContextSettings::Default;
    if (settings.majorVersion >= 3)
        settings.contextFlags = readProfileFlags(settings);

    if (settings.aaLevel > 0)
        glEnable(GL_MULTISAMPLE);
}

void GlContext::compareWithRequested(const ContextSettings& requested) const
{
    if (!hasRenderingContext())
        return;
    if (isString(glGetString(GL_VENDOR), "Microsoft Corporation") &&
        isString(glGetString(GL_RENDERER), "GDI Generic"))
    {
        err() << "Warning: Detected \"Microsoft Corporation GDI Generic\" OpenGL implementation"
              << std::endl;
        err() << "The current OpenGL implementation is not hardware-accelerated" << std::endl;
    }

    if (!fallsShort(settings, requested))
        return;
    err() << "Warning: The created OpenGL context does not fully meet the settings that were "
             "requested"
          << std::endl;
    printSettings("Requested: ", requested);
    printSettings("Created: ", settings);
}

std::int32_t GlContext::scorePixelFormat(std::uint32_t bitsPerPixel,
                                         const ContextSettings& requested, std::int32_t colorBits,
                                         std::int32_t depthBits, std::int32_t stencilBits,
                                         std::int32_t antialiasing, bool accelerated)
{
    const auto signedValue = [](std::uint32_t value)
    { return static_cast<std::int64_t>(static_cast<std::int32_t>(value)); };
    std::int64_t score = weighted(signedValue(bitsPerPixel) - colorBits) +
                         weighted(signedValue(requested.depthBits) - depthBits) +
                         weighted(signedValue(requested.stencilBits) - stencilBits) +
                         weighted(signedValue(requested.aaLevel) - antialiasing);
    if (!accelerated)
        score += 100000000;
    // Far beyond every real candidate; saturate instead of wrapping round to
    // a good score.
    const std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(score < largest ? score : largest);
}

} // namespace priv
} // namespace kx
