#include "WglContext.hpp"

#include "../WindowImpl.hpp"
#include "WglExtensions.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/window/VideoMode.hpp>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

namespace
{
// Set just before the one load of the WGL extensions in the process. The
// load normally runs during the first internal context's creation, before
// any other context can ask.
std::atomic<bool> wglExtensionsLoaded{false};

// The entry points come only from a current context: without one (its
// activation failed) the load waits for a later context.
void ensureWglExtensions(HDC deviceContext)
{
    if (wglGetCurrentContext() == nullptr)
        return;
    if (!wglExtensionsLoaded.exchange(true))
        kx::priv::loadWglExtensions(deviceContext);
}

std::atomic<bool> verticalSyncUnsupportedReported{false};

// Found on first need; the lookups run with the context mutex held.
HMODULE openGlModule = nullptr;

// Serialises wglShareLists; only taken with the context mutex held.
kx::Mutex& sharingMutex()
{
    static kx::Mutex mutex;
    return mutex;
}

// wglGetProcAddress answers some failures with small values or -1 instead of
// null.
bool isFailedLookup(PROC address)
{
    const auto value = reinterpret_cast<std::intptr_t>(address);
    return value == 0 || value == 1 || value == 2 || value == 3 || value == -1;
}

} // namespace

namespace kx
{
namespace priv
{

WglContext::WglContext(WglContext* shared) : ownsWindow(true)
{
    window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_DISABLED, 0, 0, 1, 1, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // Without a window, GetDC would answer with the whole screen's device
    // context.
    if (window == nullptr)
    {
        err() << "Failed to create the hidden window of an OpenGL context: " << lastErrorLine()
              << std::endl;
        return;
    }
    ShowWindow(window, SW_HIDE);
    if (takeDeviceContext())
        setUpContext(shared, VideoMode::getDesktopMode().bitsPerPixel, ContextSettings());
}

WglContext::WglContext(WglContext* shared, const ContextSettings& requested,
                       const WindowImpl& owner, std::uint32_t bitsPerPixel)
{
    window = owner.getSystemHandle();
    if (window == nullptr)
        return;
    if (takeDeviceContext())
        setUpContext(shared, bitsPerPixel, requested);
}

bool WglContext::takeDeviceContext()
{
    deviceContext = GetDC(window);
    if (deviceContext == nullptr)
        err() << "Failed to get the device context of an OpenGL context's window: "
              << lastErrorLine() << std::endl;
    return deviceContext != nullptr;
}

WglContext::~WglContext()
{
    if (renderingContext != nullptr)
    {
        releaseIfCurrent();
        if (wglDeleteContext(renderingContext) == FALSE)
            err() << "Failed to delete an OpenGL context: " << lastErrorLine() << std::endl;
    }
    releaseWindow();
}

void WglContext::releaseIfCurrent()
{
    if (renderingContext != nullptr && wglGetCurrentContext() == renderingContext)
        wglMakeCurrent(nullptr, nullptr);
}

void WglContext::releaseWindow()
{
    releaseIfCurrent();
    // A window destroyed before its context (an application may destroy its
    // own windows first, and a thread's windows go when it ends) took its
    // device contexts with it: there is nothing left to give back.
    const bool windowExists = window != nullptr && IsWindow(window) != FALSE;
    if (deviceContext != nullptr && windowExists && ReleaseDC(window, deviceContext) == 0)
        err() << "Failed to release the device context of an OpenGL context" << std::endl;
    if (windowExists && ownsWindow && DestroyWindow(window) == FALSE)
        err() << "Failed to destroy the hidden window of an OpenGL context: " << lastErrorLine()
              << std::endl;
    deviceContext = nullptr;
    window = nullptr;
}

bool WglContext::hasRenderingContext() const
{
    return renderingContext != nullptr;
}

bool WglContext::makeCurrent()
{
    return deviceContext != nullptr && renderingContext != nullptr &&
           wglMakeCurrent(deviceContext, renderingContext) != FALSE;
}

void WglContext::swapBuffers()
{
    if (deviceContext == nullptr || renderingContext == nullptr)
        return;
    // One line when presenting starts to fail, not one per frame.
    const bool swapped = SwapBuffers(deviceContext) != FALSE;
    if (!swapped && !swapFailureReported)
        err() << "Failed to present the frame of an OpenGL context: " << lastErrorLine()
              << std::endl;
    swapFailureReported = !swapped;
}

void WglContext::setVerticalSync(bool enabled)
{
    ensureWglExtensions(deviceContext);
    if (wglExtensions.swapControl == 1)
    {
        if (wglFunctions.swapIntervalEXT(enabled ? 1 : 0) == FALSE)
            err() << "Setting vertical sync failed" << std::endl;
    }
    else if (!verticalSyncUnsupportedReported.exchange(true))
    {
        err() << "Setting vertical sync not supported" << std::endl;
    }
}

GlFunctionPointer WglContext::getEntryPoint(const char* name)
{
    const PROC address = wglGetProcAddress(name);
    if (!isFailedLookup(address))
        return reinterpret_cast<GlFunctionPointer>(address);
    // The OpenGL 1.1 functions are exports of the module itself.
    if (openGlModule == nullptr)
        openGlModule = GetModuleHandleA("OpenGL32.dll");
    if (openGlModule == nullptr)
        return nullptr;
    return reinterpret_cast<GlFunctionPointer>(GetProcAddress(openGlModule, name));
}

String WglContext::systemErrorText(DWORD code)
{
    WCHAR buffer[512] = {};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, buffer, 512, nullptr);
    return String(std::wstring(buffer, length));
}

std::string WglContext::lastErrorLine()
{
    std::string text = lastErrorText();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string WglContext::lastErrorText()
{
    return systemErrorText(GetLastError()).toNarrow();
}

void WglContext::setUpContext(WglContext* shared, std::uint32_t bitsPerPixel,
                              const ContextSettings& requested)
{
    settings = requested;
    // Objects made in a context that shares with nothing would not show in
    // the others: without the shared context no further context is made.
    if (shared != nullptr && shared->renderingContext == nullptr)
    {
        err() << "Failed to create an OpenGL context: the shared context could not be created"
              << std::endl;
        return;
    }
    // An unreadable desktop mode reads 0 bits per pixel; ask for true colour
    // then.
    if (bitsPerPixel == 0)
        bitsPerPixel = 32;
    // The very first context has nothing to share with and is made before any
    // extension is known; the load needs a current context, which it gives.
    if (shared != nullptr)
        ensureWglExtensions(deviceContext);

    const int format = selectPixelFormat(deviceContext, bitsPerPixel, requested);
    if (format == 0)
    {
        err() << "Failed to find a suitable pixel format for device context: " << lastErrorText()
              << std::endl;
        err() << "Cannot create OpenGL context" << std::endl;
        return;
    }

    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    DescribePixelFormat(deviceContext, format, sizeof(descriptor), &descriptor);
    readFormatAttributes(deviceContext, format, descriptor, settings);

    if (SetPixelFormat(deviceContext, format, &descriptor) == FALSE)
    {
        err() << "Failed to set pixel format for device context: " << lastErrorText() << std::endl;
        err() << "Cannot create OpenGL context" << std::endl;
        return;
    }

    const HGLRC sharedHandle = shared != nullptr ? shared->renderingContext : nullptr;
    // A versioned context shares from its creation on.
    if (createVersionedContext(sharedHandle, requested.contextFlags))
        return;

    settings.majorVersion = 1;
    settings.minorVersion = 1;
    settings.contextFlags = ContextSettings::Default;
    renderingContext = wglCreateContext(deviceContext);
    if (renderingContext == nullptr)
    {
        err() << "Failed to create an OpenGL context for this window: " << lastErrorText()
              << std::endl;
        return;
    }

    if (sharedHandle != nullptr)
    {
        Lock lock(sharingMutex());
        if (wglShareLists(sharedHandle, renderingContext) == FALSE)
            err() << "Failed to share the OpenGL context: " << lastErrorText() << std::endl;
    }
}

// Tries the requested version and then each lower one, each first with and
// then without the requested flags, until the driver grants one.
bool WglContext::createVersionedContext(HGLRC sharedHandle, std::uint32_t requestedFlags)
{
    while (renderingContext == nullptr && settings.majorVersion != 0 &&
           wglExtensions.createContext == 1)
    {
        int attributes[9] = {WGL_CONTEXT_MAJOR_VERSION_ARB, static_cast<int>(settings.majorVersion),
                             WGL_CONTEXT_MINOR_VERSION_ARB,
                             static_cast<int>(settings.minorVersion)};
        if (wglExtensions.createContextProfile == 1)
        {
            attributes[4] = WGL_CONTEXT_PROFILE_MASK_ARB;
            attributes[5] = (settings.contextFlags & ContextSettings::Core)
                                ? WGL_CONTEXT_CORE_PROFILE_BIT_ARB
                                : WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
            attributes[6] = WGL_CONTEXT_FLAGS_ARB;
            attributes[7] =
                (settings.contextFlags & ContextSettings::Debug) ? WGL_CONTEXT_DEBUG_BIT_ARB : 0;
        }
        else if (settings.contextFlags & (ContextSettings::Core | ContextSettings::Debug))
        {
            err() << "Selecting a profile during context creation is not supported,"
                  << "disabling comptibility and debug" << std::endl;
            settings.contextFlags = ContextSettings::Default;
        }

        renderingContext =
            wglFunctions.createContextAttribsARB(deviceContext, sharedHandle, attributes);
        if (renderingContext != nullptr)
            return true;

        nextVersionToTry(requestedFlags);
    }
    return false;
}

} // namespace priv
} // namespace kx
