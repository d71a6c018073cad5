#pragma once

#include "../GlContext.hpp"

#include <kelmo/system/String.hpp>

#include <windows.h>

#include <cstdint>
#include <string>

namespace kx
{
namespace priv
{
class WindowImpl;

// An OpenGL context over WGL, on the device context of a window: either the
// window of a window implementation or a hidden 1 by 1 window of its own.
class WglContext : public GlContext
{
public:
    // On a hidden window of its own, with the default settings.
    explicit WglContext(WglContext* shared);
    // On the owner's native window, with the requested settings.
    WglContext(WglContext* shared, const ContextSettings& requested, const WindowImpl& owner,
               std::uint32_t bitsPerPixel);
    ~WglContext() override;

    void swapBuffers() override;
    void setVerticalSync(bool enabled) override;
    bool makeCurrent() override;
    void releaseWindow() override;
    bool hasRenderingContext() const override;

    // The OpenGL or WGL function of that name, or null. Only called with the
    // context mutex held.
    static GlFunctionPointer getEntryPoint(const char* name);
    // The system's text for an error code, as the system writes it; empty
    // when it has none.
    static String systemErrorText(DWORD code);

private:
    // The system's text for the calling thread's last error code, narrowed
    // with the global locale.
    static std::string lastErrorText();
    // The same without the line break the system ends it with, for lines of
    // this library's own.
    static std::string lastErrorLine();

    // Makes no context current when this one is current on the thread.
    void releaseIfCurrent();
    // GetDC on the window; false (with a line) when it fails.
    bool takeDeviceContext();
    void setUpContext(WglContext* shared, std::uint32_t bitsPerPixel,
                      const ContextSettings& requested);
    bool createVersionedContext(HGLRC sharedHandle, std::uint32_t requestedFlags);

    // The pixel format closest to the request; 0 when none was found.
    static int selectPixelFormat(HDC deviceContext, std::uint32_t bitsPerPixel,
                                 const ContextSettings& requested);
    // Depth, stencil and antialiasing of the chosen format.
    static void readFormatAttributes(HDC deviceContext, int format,
                                     const PIXELFORMATDESCRIPTOR& descriptor,
                                     ContextSettings& settings);

    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderingContext = nullptr;
    bool ownsWindow = false;
    // Whether the last SwapBuffers failed and was reported.
    bool swapFailureReported = false;
};

} // namespace priv
} // namespace kx
