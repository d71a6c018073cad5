// WGL rendering contexts over EGL contexts: creation (plain and with
// attributes), deletion, current-ness per thread, and sharing.
#include "ModuleTable.hpp"
#include "opengl32_driver.hpp"

namespace standin::priv::gl
{
namespace
{
// The calling thread's current context. A thread that ends lets go of it,
// so that other threads may make it current or delete it.
struct ThreadCurrent
{
    // Borrowed: the Context belongs to Driver::contexts. It stays valid here because
    // wglDeleteContext refuses a context that is current on another thread and releases the
    // caller's own before erasing it.
    Context* context = nullptr;
    ~ThreadCurrent();
};

thread_local ThreadCurrent threadCurrent;

// Called with the driver locked. A context that stops being current on its
// thread is flushed, as wglMakeCurrent does with the one it replaces.
void release(Context* context)
{
    // wglMakeCurrent passes null when the thread had nothing current before.
    if (context == nullptr)
        return;
    // Both callers reach this after eglMakeCurrent has already switched away, and that call
    // flushes the outgoing context itself, so only bookkeeping is left. everCurrent stays set on
    // purpose: wglShareLists still needs it.
    forgetUnflushed(driver(), context);
    context->current = false;
    context->owner = std::thread::id();
    context->dc = nullptr;
    context->window = nullptr;
}

// Makes no context current on the calling thread.
void releaseCurrent(Driver& state)
{
    if (threadCurrent.context == nullptr)
        return;
    // EGL keeps the bound client API per thread, and eglMakeCurrent with EGL_NO_CONTEXT lets go of
    // the context of that API, so the binding has to come first.
    bindOpenGlOnThisThread();
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    release(threadCurrent.context);
    threadCurrent.context = nullptr;
}

// Runs at thread exit. A thread that holds no context returns before it touches the driver or its
// lock.
ThreadCurrent::~ThreadCurrent()
{
    if (context == nullptr)
        return;
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    releaseCurrent(state);
    // Drops EGL's own per-thread state, and so comes after the context has been released.
    eglReleaseThread();
}

BOOL fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Works on a copy, so the caller's list stays open. Context::attributes is kept without EGL_NONE,
// and wglShareLists closes it again through this function.
std::vector<EGLint> terminated(std::vector<EGLint> attributes)
{
    attributes.push_back(EGL_NONE);
    return attributes;
}

// Accepts only versions that OpenGL has: 3.3 and 4.0 pass, while 3.4 and 4.7 do not, although each
// lies between or just above real ones.
bool isDefinedVersion(int major, int minor)
{
    switch (major)
    {
    case 1:
        return minor >= 0 && minor <= 5;
    case 2:
        return minor >= 0 && minor <= 1;
    case 3:
        return minor >= 0 && minor <= 3;
    case 4:
        return minor >= 0 && minor <= 6;
    default:
        return false;
    }
}

// Compares the whole mask instead of testing bits, so zero, both profiles together, or a profile
// with an extra bit all fail.
bool isSingleProfile(int mask)
{
    return mask == WGL_CONTEXT_CORE_PROFILE_BIT_ARB ||
           mask == WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
}
} // namespace

Context* currentContext()
{
    return threadCurrent.context;
}

HGLRC currentContextHandle()
{
    return threadCurrent.context ? threadCurrent.context->handle : nullptr;
}

// The caller must hold the driver's lock for as long as it uses the result, since wglDeleteContext
// frees the object under that lock. An unknown handle gives null.
Context* findContext(Driver& state, HGLRC handle)
{
    auto found = state.contexts.find(handle);
    return found == state.contexts.end() ? nullptr : found->second.get();
}

// Shared end of both creation calls. The attributes come without EGL_NONE, share may be null, and
// failureError is the code reported when EGL answers EGL_BAD_MATCH; other EGL failures become
// ERROR_INVALID_OPERATION. Both callers already hold the lock, which works because the mutex is
// recursive.
HGLRC createContext(HWND window, Context* share, std::vector<EGLint> attributes, DWORD failureError)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    WindowState* entry = window ? windowState(state, window) : nullptr;
    if (entry == nullptr)
    {
        // Two causes end here: no window at all, or a window for which the driver has no state,
        // which is reported as a missing pixel format.
        SetLastError(window ? ERROR_INVALID_PIXEL_FORMAT : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    attributes = terminated(attributes);
    bindOpenGlOnThisThread();
    // Pixel formats count from 1 and the vector from 0, so format 1 uses formats[0].
    EGLContext egl = eglCreateContext(state.display, state.formats[entry->pixelFormat - 1].config,
                                      share ? share->egl : EGL_NO_CONTEXT, attributes.data());
    if (egl == EGL_NO_CONTEXT)
    {
        SetLastError(eglGetError() == EGL_BAD_MATCH ? failureError : ERROR_INVALID_OPERATION);
        return nullptr;
    }
    // Takes the EGL_NONE off again before the list is stored, so that a later terminated() does
    // not close it twice.
    attributes.pop_back();
    auto context = std::make_unique<Context>();
    // Handles come from a counter that moves on by 4 and not from the object's address, so a new
    // context does not take over the value of one just deleted.
    context->handle = reinterpret_cast<HGLRC>(state.nextHandle);
    state.nextHandle += 4;
    context->egl = egl;
    context->pixelFormat = entry->pixelFormat;
    context->attributes = std::move(attributes);
    // Contexts share objects exactly when these numbers are equal. One created with a share
    // context in group 7 also gets 7; one created alone gets a fresh number.
    context->shareGroup = share ? share->shareGroup : state.nextShareGroup++;
    // Read out before the move below leaves context empty.
    HGLRC handle = context->handle;
    state.contexts[handle] = std::move(context);
    return handle;
}
} // namespace standin::priv::gl

using namespace standin::priv::gl;

KX_EXTERN_C HGLRC WINAPI wglCreateContext(HDC hdc)
{
    if (STANDIN_WGL_ENTER(wglCreateContext, hdc))
        return nullptr;
    HWND window = windowOfDC(hdc);
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    // Has to come before createContext, which uses the driver's display and formats. A null window
    // is left for createContext to report.
    if (!ensureDevice(state))
    {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    // The newest version with everything before it, as the legacy call gives.
    return createContext(
        window, nullptr,
        {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT},
        ERROR_INVALID_PIXEL_FORMAT);
}

KX_EXTERN_C BOOL WINAPI wglDeleteContext(HGLRC handle)
{
    if (STANDIN_WGL_ENTER(wglDeleteContext, handle))
        return FALSE;
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    Context* context = findContext(state, handle);
    if (context == nullptr)
        return fail(ERROR_INVALID_HANDLE);
    // Only the owning thread can let go of a current context, so a delete from elsewhere is
    // refused and changes nothing.
    if (context->current && context->owner != std::this_thread::get_id())
        return fail(ERROR_BUSY);
    // EGL would merely postpone destroying a context that is still current, and threadCurrent
    // would be left pointing at freed memory after the erase below.
    if (context == threadCurrent.context)
        releaseCurrent(state);
    eglDestroyContext(state.display, context->egl);
    state.contexts.erase(handle);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC handle)
{
    Driver& state = driver();
    if (STANDIN_WGL_ENTER(wglMakeCurrent, hdc, handle))
        return FALSE;
    if (handle == nullptr)
    {
        // Releasing fails when the thread has nothing current, as in Wine.
        std::lock_guard<std::recursive_mutex> guard(state.mutex);
        if (threadCurrent.context == nullptr)
            return fail(ERROR_INVALID_HANDLE);
        releaseCurrent(state);
        return TRUE;
    }
    HWND window = windowOfDC(hdc);
    int width = 0, height = 0;
    // False both for a DC without a window and for a window whose size cannot be read; either ends
    // as ERROR_INVALID_HANDLE.
    const bool sized = window && clientSize(window, &width, &height);
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    Context* context = findContext(state, handle);
    WindowState* entry = sized ? windowState(state, window) : nullptr;
    // The checks run from handle to pixel format to ownership, and the first that fails names the
    // error. A context made for format 3 is refused on a window with format 5. One already current
    // on this thread passes, so it can move to another DC.
    DWORD error = 0;
    if (context == nullptr || !sized)
        error = ERROR_INVALID_HANDLE;
    else if (entry == nullptr || entry->pixelFormat != context->pixelFormat)
        error = ERROR_INVALID_PIXEL_FORMAT;
    else if (context->current && context->owner != std::this_thread::get_id())
        error = ERROR_BUSY;
    if (error == 0)
    {
        EGLSurface surface = ensureSurface(state, *entry, width, height);
        bindOpenGlOnThisThread();
        // The driver's own records are still untouched here, so a failure only needs its error
        // translated. EGL_BAD_ACCESS means that the context is current on another thread.
        if (!eglMakeCurrent(state.display, surface, surface, context->egl))
            error = eglGetError() == EGL_BAD_ACCESS ? ERROR_BUSY : ERROR_INVALID_OPERATION;
    }
    // A refused call leaves the thread's current context as it was, as Wine
    // does.
    if (error != 0)
        return fail(error);
    // The old context is released only once EGL has accepted the new one. Making the same context
    // current again skips this and just updates its DC and window.
    if (threadCurrent.context != context)
        release(threadCurrent.context);
    threadCurrent.context = context;
    context->current = true;
    context->owner = std::this_thread::get_id();
    context->dc = hdc;
    context->window = window;
    // Stays true after release: from now on the context may hold objects, and wglShareLists will
    // not recreate it.
    context->everCurrent = true;
    return TRUE;
}

KX_EXTERN_C HGLRC WINAPI wglGetCurrentContext(void)
{
    if (STANDIN_WGL_ENTER(wglGetCurrentContext))
        return nullptr;
    return currentContextHandle();
}

KX_EXTERN_C HDC WINAPI wglGetCurrentDC(void)
{
    if (STANDIN_WGL_ENTER(wglGetCurrentDC))
        return nullptr;
    return threadCurrent.context ? threadCurrent.context->dc : nullptr;
}

KX_EXTERN_C BOOL WINAPI wglShareLists(HGLRC sourceHandle, HGLRC destinationHandle)
{
    if (STANDIN_WGL_ENTER(wglShareLists, sourceHandle, destinationHandle))
        return FALSE;
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    Context* source = findContext(state, sourceHandle);
    Context* destination = findContext(state, destinationHandle);
    if (source == nullptr || destination == nullptr)
        return fail(ERROR_INVALID_HANDLE);
    // Tested before the busy checks, so contexts that already share, or the same handle given
    // twice, succeed even while the destination is current.
    if (source->shareGroup == destination->shareGroup)
        return TRUE;
    if (destination->current)
        return fail(ERROR_BUSY);
    if (destination->everCurrent)
        return fail(ERROR_INVALID_OPERATION);
    // EGL shares only at creation: the destination, which cannot hold
    // objects yet, is made again in the source's share group.
    const std::vector<EGLint> attributes = terminated(destination->attributes);
    bindOpenGlOnThisThread();
    EGLContext egl =
        eglCreateContext(state.display, state.formats[destination->pixelFormat - 1].config,
                         source->egl, attributes.data());
    // The replacement is created before the old context is destroyed, so a failure leaves the
    // destination usable as it was.
    if (egl == EGL_NO_CONTEXT)
        return fail(ERROR_INVALID_OPERATION);
    eglDestroyContext(state.display, destination->egl);
    // Only the EGL context and the group change; the program's HGLRC still names the same Context.
    destination->egl = egl;
    destination->shareGroup = source->shareGroup;
    return TRUE;
}

STANDIN_EXPORT("opengl32.dll", "wglCreateContext", wglCreateContext);
STANDIN_EXPORT("opengl32.dll", "wglDeleteContext", wglDeleteContext);
STANDIN_EXPORT("opengl32.dll", "wglMakeCurrent", wglMakeCurrent);
STANDIN_EXPORT("opengl32.dll", "wglGetCurrentContext", wglGetCurrentContext);
STANDIN_EXPORT("opengl32.dll", "wglGetCurrentDC", wglGetCurrentDC);
STANDIN_EXPORT("opengl32.dll", "wglShareLists", wglShareLists);

namespace standin::wgl
{
HGLRC WINAPI wglCreateContextAttribsARB(HDC hdc, HGLRC shareHandle, const int* attributes)
{
    if (STANDIN_WGL_ENTER(wglCreateContextAttribsARB, hdc, shareHandle, attributeList(attributes)))
        return nullptr;
    // A null or empty attribute list leaves these values in place.
    standin::ContextRequest request{1, 0, 0, 0};
    bool profileGiven = false;
    int layer = 0;
    // The list is name and value pairs closed by a zero name, hence the step of two. A repeated
    // name keeps its last value, and an unknown one fails the call at once.
    for (const int* a = attributes; a != nullptr && a[0] != 0; a += 2)
    {
        switch (a[0])
        {
        case WGL_CONTEXT_MAJOR_VERSION_ARB:
            request.majorVersion = a[1];
            break;
        case WGL_CONTEXT_MINOR_VERSION_ARB:
            request.minorVersion = a[1];
            break;
        case WGL_CONTEXT_FLAGS_ARB:
            request.flags = a[1];
            break;
        case WGL_CONTEXT_PROFILE_MASK_ARB:
            request.profileMask = a[1];
            profileGiven = true;
            break;
        case WGL_CONTEXT_LAYER_PLANE_ARB:
            layer = a[1];
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    const bool forwardCompatible = (request.flags & WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB) != 0;
    // Profiles exist from 3.2 on: for 3.1 the mask is neither checked nor passed to EGL, for 3.2
    // it is both.
    const bool profiles =
        request.majorVersion > 3 || (request.majorVersion == 3 && request.minorVersion >= 2);
    if (!isDefinedVersion(request.majorVersion, request.minorVersion) ||
        (forwardCompatible && request.majorVersion < 3))
    {
        SetLastError(ERROR_INVALID_VERSION_ARB);
        return nullptr;
    }
    // Leaving the mask out means core, but giving it as zero is an error from 3.2 on, which is why
    // profileGiven is tracked apart from the value.
    const int profile = profileGiven ? request.profileMask : WGL_CONTEXT_CORE_PROFILE_BIT_ARB;
    if (profiles && !isSingleProfile(profile))
    {
        SetLastError(ERROR_INVALID_PROFILE_ARB);
        return nullptr;
    }
    if (layer != 0 ||
        (request.flags & ~(WGL_CONTEXT_DEBUG_BIT_ARB | WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND window = windowOfDC(hdc);
    if (window == nullptr)
    {
        SetLastError(ERROR_DC_NOT_FOUND);
        return nullptr;
    }
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    Context* share = shareHandle ? findContext(state, shareHandle) : nullptr;
    if (shareHandle != nullptr && share == nullptr)
    {
        SetLastError(ERROR_INVALID_OPERATION);
        return nullptr;
    }
    // A nonzero result is itself the error code the program sees.
    if (const DWORD refused = filterContextRequest(request))
    {
        SetLastError(refused);
        return nullptr;
    }
    // A request for 4.5 core with the debug flag becomes major 4, minor 5, the core profile bit
    // and debug true; createContext adds the EGL_NONE.
    std::vector<EGLint> egl = {EGL_CONTEXT_MAJOR_VERSION, request.majorVersion,
                               EGL_CONTEXT_MINOR_VERSION, request.minorVersion};
    if (profiles)
        egl.insert(egl.end(), {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               profile == WGL_CONTEXT_CORE_PROFILE_BIT_ARB
                                   ? EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT
                                   : EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT});
    if (request.flags & WGL_CONTEXT_DEBUG_BIT_ARB)
        egl.insert(egl.end(), {EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE});
    if (forwardCompatible)
        egl.insert(egl.end(), {EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, EGL_TRUE});
    // Mesa refuses versions it cannot provide with EGL_BAD_MATCH.
    return createContext(window, share, std::move(egl), ERROR_INVALID_VERSION_ARB);
}
} // namespace standin::wgl

namespace standin
{
int liveRenderingContexts()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    return static_cast<int>(state.contexts.size());
}

// Counts contexts current on any thread, not just the caller's.
int currentRenderingContexts()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    int count = 0;
    for (const auto& entry : state.contexts)
        count += entry.second->current ? 1 : 0;
    return count;
}

// An unknown or deleted handle on either side gives false; a live handle compared with itself
// gives true.
bool contextsShareObjects(HGLRC first, HGLRC second)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    Context* a = findContext(state, first);
    Context* b = findContext(state, second);
    return a != nullptr && b != nullptr && a->shareGroup == b->shareGroup;
}
} // namespace standin
