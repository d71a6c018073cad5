// Pixel format selection for WGL contexts: candidates from the driver scored
// against the request when it offers them, else the classic descriptor
// choice.
#include "WglContext.hpp"

#include "WglExtensions.hpp"

#include <kelmo/system/Err.hpp>

#include <algorithm>
#include <climits>
#include <ostream>

namespace
{
constexpr UINT maxCandidates = 512;

bool queryAttributes(HDC deviceContext, int format, UINT count, const int* names, int* values)
{
    return kx::priv::wglFunctions.getPixelFormatAttribivARB(deviceContext, format, 0, count, names,
                                                            values) != FALSE;
}

// Antialiasing level of a format: its samples when it has sample buffers.
int samplesOf(const int (&multisampling)[2])
{
    return multisampling[0] != 0 ? multisampling[1] : 0;
}

// The descriptor's sizes are bytes: a larger request asks for the most a
// byte holds rather than for what its low eight bits happen to say.
BYTE byteField(std::uint32_t value)
{
    return static_cast<BYTE>(std::min<std::uint32_t>(value, 255));
}

int choosePixelFormatDescriptor(HDC deviceContext, std::uint32_t bitsPerPixel,
                                const kx::ContextSettings& requested)
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = byteField(bitsPerPixel);
    descriptor.cDepthBits = byteField(requested.depthBits);
    descriptor.cStencilBits = byteField(requested.stencilBits);
    descriptor.cAlphaBits = bitsPerPixel == 32 ? 8 : 0;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return ChoosePixelFormat(deviceContext, &descriptor);
}

} // namespace

namespace kx
{
namespace priv
{

int WglContext::selectPixelFormat(HDC deviceContext, std::uint32_t bitsPerPixel,
                                  const ContextSettings& requested)
{
    if (wglExtensions.pixelFormat == 1)
    {
        const int wanted[] = {WGL_DRAW_TO_WINDOW_ARB,
                              1,
                              WGL_SUPPORT_OPENGL_ARB,
                              1,
                              WGL_DOUBLE_BUFFER_ARB,
                              1,
                              WGL_PIXEL_TYPE_ARB,
                              WGL_TYPE_RGBA_ARB,
                              0};
        int formats[maxCandidates] = {};
        UINT count = 0;
        const bool listed = wglFunctions.choosePixelFormatARB(deviceContext, wanted, nullptr,
                                                              maxCandidates, formats, &count);
        int best = 0;
        std::int32_t bestScore = INT_MAX;
        const UINT examined = listed ? std::min(count, maxCandidates) : 0;
        for (UINT index = 0; index < examined; ++index)
        {
            const int names[] = {WGL_RED_BITS_ARB,    WGL_GREEN_BITS_ARB, WGL_BLUE_BITS_ARB,
                                 WGL_ALPHA_BITS_ARB,  WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB,
                                 WGL_ACCELERATION_ARB};
            int values[7] = {};
            if (!queryAttributes(deviceContext, formats[index], 7, names, values))
            {
                err() << "Failed to retrieve pixel format information: " << lastErrorText()
                      << std::endl;
                break;
            }
            int multisampling[2] = {};
            if (wglExtensions.multisample == 1)
            {
                const int sampleNames[] = {WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB};
                if (!queryAttributes(deviceContext, formats[index], 2, sampleNames, multisampling))
                {
                    err() << "Failed to retrieve pixel format multisampling information: "
                          << lastErrorText() << std::endl;
                    break;
                }
            }
            const std::int32_t score = scorePixelFormat(
                bitsPerPixel, requested, values[0] + values[1] + values[2] + values[3], values[4],
                values[5], samplesOf(multisampling), values[6] == WGL_FULL_ACCELERATION_ARB);
            // The first candidate is taken whatever its score: a request far
            // beyond every format saturates all scores alike, and the
            // driver's list still beats the descriptor path.
            if (best == 0 || score < bestScore)
            {
                bestScore = score;
                best = formats[index];
            }
        }
        if (best != 0)
            return best;
    }
    return choosePixelFormatDescriptor(deviceContext, bitsPerPixel, requested);
}

void WglContext::readFormatAttributes(HDC deviceContext, int format,
                                      const PIXELFORMATDESCRIPTOR& descriptor,
                                      ContextSettings& settings)
{
    settings.aaLevel = 0;
    if (wglExtensions.pixelFormat != 1)
    {
        settings.depthBits = descriptor.cDepthBits;
        settings.stencilBits = descriptor.cStencilBits;
        return;
    }

    const int bufferNames[] = {WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB};
    int buffers[2] = {};
    if (queryAttributes(deviceContext, format, 2, bufferNames, buffers))
    {
        settings.depthBits = static_cast<std::uint32_t>(buffers[0]);
        settings.stencilBits = static_cast<std::uint32_t>(buffers[1]);
    }
    else
    {
        err() << "Failed to retrieve pixel format information: " << lastErrorText() << std::endl;
        settings.depthBits = descriptor.cDepthBits;
        settings.stencilBits = descriptor.cStencilBits;
    }

    if (wglExtensions.multisample != 1)
        return;
    const int sampleNames[] = {WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB};
    int multisampling[2] = {};
    if (queryAttributes(deviceContext, format, 2, sampleNames, multisampling))
        settings.aaLevel = static_cast<std::uint32_t>(samplesOf(multisampling));
    else
        err() << "Failed to retrieve pixel format multisampling information: " << lastErrorText()
              << std::endl;
}

} // namespace priv
} // namespace kx
