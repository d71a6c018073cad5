// The EGL device under the stand-in's OpenGL: Mesa's surfaceless platform,
// the pixel formats built from its configurations, and the driver state.
#include "opengl32_driver.hpp"

#include <algorithm>
#include <cstdlib>

namespace standin::priv::gl
{
namespace
{
struct ConfigFacts
{
    EGLint red, green, blue, alpha, depth, stencil, sampleBuffers, samples;
};

ConfigFacts factsOf(EGLDisplay display, EGLConfig config)
{
    ConfigFacts facts{};
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &facts.red);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &facts.green);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &facts.blue);
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &facts.alpha);
    eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &facts.depth);
    eglGetConfigAttrib(display, config, EGL_STENCIL_SIZE, &facts.stencil);
    eglGetConfigAttrib(display, config, EGL_SAMPLE_BUFFERS, &facts.sampleBuffers);
    eglGetConfigAttrib(display, config, EGL_SAMPLES, &facts.samples);
    return facts;
}

bool drawableWithOpenGL(EGLDisplay display, EGLConfig config)
{
    EGLint renderable = 0, surfaces = 0, bufferType = 0, caveat = 0;
    eglGetConfigAttrib(display, config, EGL_RENDERABLE_TYPE, &renderable);
    eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaces);
    eglGetConfigAttrib(display, config, EGL_COLOR_BUFFER_TYPE, &bufferType);
    eglGetConfigAttrib(display, config, EGL_CONFIG_CAVEAT, &caveat);
    return (renderable & EGL_OPENGL_BIT) && (surfaces & EGL_PBUFFER_BIT) &&
           bufferType == EGL_RGB_BUFFER && caveat == EGL_NONE;
}

// The colour layouts offered, in the order they are listed.
int colourRank(const ConfigFacts& facts)
{
    if (facts.red == 8 && facts.green == 8 && facts.blue == 8 && facts.alpha == 8)
        return 0;
    if (facts.red == 8 && facts.green == 8 && facts.blue == 8 && facts.alpha == 0)
        return 1;
    if (facts.red == 5 && facts.green == 6 && facts.blue == 5 && facts.alpha == 0)
        return 2;
    return -1;
}

std::vector<PixelFormat> formatsFromConfigs(EGLDisplay display)
{
    EGLint count = 0;
    eglGetConfigs(display, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglGetConfigs(display, configs.data(), count, &count);

    struct Ranked
    {
        int multisampled, colour, depth, stencil;
        PixelFormat format;
    };
    std::vector<Ranked> ranked;
    for (EGLConfig config : configs)
    {
        const ConfigFacts facts = factsOf(display, config);
        const int colour = colourRank(facts);
        if (colour < 0 || !drawableWithOpenGL(display, config))
            continue;
        PixelFormat format;
        format.info.redBits = facts.red;
        format.info.greenBits = facts.green;
        format.info.blueBits = facts.blue;
        format.info.alphaBits = facts.alpha;
        format.info.depthBits = facts.depth;
        format.info.stencilBits = facts.stencil;
        format.info.sampleBuffers = facts.sampleBuffers;
        format.info.samples = facts.samples;
        format.config = config;
        ranked.push_back(
            {facts.sampleBuffers > 0 ? 1 : 0, colour, facts.depth, facts.stencil, format});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b)
                     {
                         if (a.multisampled != b.multisampled)
                             return a.multisampled < b.multisampled;
                         if (a.colour != b.colour)
                             return a.colour < b.colour;
                         if (a.depth != b.depth)
                             return a.depth < b.depth;
                         return a.stencil < b.stencil;
                     });
    std::vector<PixelFormat> formats;
    for (const Ranked& entry : ranked)
        formats.push_back(entry.format);
    return formats;
}

int distance(const ConfigFacts& facts, const standin::PixelFormatInfo& info)
{
    // Missing bits count far more than surplus ones; a wrong sample count
    // matters least.
    auto cost = [](int have, int want)
    { return have >= want ? have - want : (want - have) * 1000; };
    return cost(facts.red, info.redBits) + cost(facts.green, info.greenBits) +
           cost(facts.blue, info.blueBits) + cost(facts.alpha, info.alphaBits) +
           cost(facts.depth, info.depthBits) + cost(facts.stencil, info.stencilBits) +
           std::abs(facts.samples - (info.sampleBuffers ? info.samples : 0));
}
} // namespace

Driver& driver()
{
    // Never destroyed: threads and static destructors may still release
    // contexts while the process ends.
    static Driver* instance = new Driver;
    return *instance;
}

void bindOpenGlOnThisThread()
{
    // EGL's client API is per thread and starts as OpenGL ES: without this a
    // context made on a second thread would be an OpenGL ES 1 context.
    thread_local bool bound = false;
    if (!bound)
        bound = eglBindAPI(EGL_OPENGL_API) != EGL_FALSE;
}

bool ensureDevice(Driver& state)
{
    if (state.initialised)
    {
        if (state.display != EGL_NO_DISPLAY)
            bindOpenGlOnThisThread();
        return state.display != EGL_NO_DISPLAY;
    }
    state.initialised = true;
    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) ||
        !eglBindAPI(EGL_OPENGL_API))
    {
        std::fprintf(stderr, "kelmo-platform: no OpenGL through EGL (error 0x%x)\n", eglGetError());
        return false;
    }
    state.display = display;
    state.defaultFormats = formatsFromConfigs(display);
    state.formats = state.defaultFormats;
    loadRealFunctions();
    return true;
}

EGLConfig closestConfig(Driver& state, const standin::PixelFormatInfo& info)
{
    EGLConfig best = nullptr;
    int bestDistance = 0;
    for (const PixelFormat& format : state.defaultFormats)
    {
        const int d = distance(factsOf(state.display, format.config), info);
        if (best == nullptr || d < bestDistance)
        {
            best = format.config;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace standin::priv::gl

// LeakSanitizer asks for this when the program runs under it: memory that
// Mesa's driver keeps (its multisample surfaces leave some behind) is not the
// program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n";
}
