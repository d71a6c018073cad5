// Test control of the stand-in's OpenGL driver (gdi32 pixel formats,
// opengl32, WGL). Tests include this to observe and steer the driver; the
// library never does.
//
// Defaults: nothing is recorded, every command executes, every answer is
// Mesa's (through EGL), the pixel formats are those described in
// <kelmo_standin/gdi.h>, nothing fails on purpose. While all of that holds,
// each OpenGL call costs one predictable branch on top of the driver's.
// resetGlDriver() brings every setting of this header back to its default
// (the pixel format list included); it leaves contexts alone, and windows
// keep the pixel format they took.
//
// Functions are named as the program calls them ("glClear",
// "wglCreateContextAttribsARB", "SwapBuffers"); an unknown name throws
// std::invalid_argument.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace standin
{

// ---- Recording --------------------------------------------------------------

// One call of an OpenGL, WGL or GDI pixel-format function.
struct GlCall
{
    std::string name;      // "glViewport"
    std::string arguments; // "0, 0, 300, 400": integers in decimal, floats as %g,
                           // const char* quoted, handles and other pointers as
                           // 0x… or null, attribute lists as {a, b, …, 0} and the
                           // matrix of glLoadMatrixf as its 16 values in braces
    HGLRC context;         // the calling thread's current context at the call
    std::string text() const { return name + "(" + arguments + ")"; }
};

// Records every call from now on (all threads), in call order.
void recordGlCalls(bool enabled);
std::vector<GlCall> recordedGlCalls();
// The recorded calls as text (name(arguments)); with a non-empty prefix only
// calls whose name begins with it, e.g. "wgl".
std::vector<std::string> recordedGlCallTexts(const std::string& namePrefix = "");
std::size_t recordedGlCallCount(const char* name);
void clearRecordedGlCalls();

// With false, OpenGL commands (calls that hand nothing back: drawing, state
// changes) are recorded if recording is on, but not passed to the driver;
// queries still are. SwapBuffers then neither reads back nor presents.
void executeGlCommands(bool enabled);

// ---- Answers ----------------------------------------------------------------

// glGetString(name) answers `value` (a null pointer answers null) instead of
// the driver.
void setGlString(GLenum name, const char* value);
// The extension list that glGetString(GL_EXTENSIONS) (names joined by single
// spaces), glGetIntegerv(GL_NUM_EXTENSIONS) and glGetStringi(GL_EXTENSIONS, i)
// answer.
void setGlExtensions(const std::vector<std::string>& names);
// glGetIntegerv(pname) writes `value`.
void setGlInteger(GLenum pname, GLint value);
// glGetIntegerv(pname) leaves its output alone and the next glGetError answers
// GL_INVALID_ENUM, as a context older than 3.0 does for GL_MAJOR_VERSION.
void rejectGlInteger(GLenum pname);
// Both version queries rejected, the version string answered: an old driver.
void emulateLegacyVersion(const char* versionString);

// glCheckFramebufferStatusEXT answers `status` (GL_FRAMEBUFFER_UNSUPPORTED_EXT,
// GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, ...) instead of the driver; 0
// gives the driver's answer back.
void setGlFramebufferStatus(GLenum status);
// The next glGetError of the calling thread's current context answers
// `error` (each code once, as OpenGL keeps one flag per code).
void raiseGlError(GLenum error);
// wglGetProcAddress(name) answers `address` (0 for a missing function; 1, 2, 3
// or -1 as some drivers do for functions they do not have).
void setProcAddressAnswer(const char* name, std::intptr_t address);
// Shorthand for setProcAddressAnswer(name, 0).
void removeEntryPoint(const char* name);
// What wglGetExtensionsStringARB and wglGetExtensionsStringEXT answer; null
// makes them answer null.
void setWglExtensions(const char* extensions);
// The list the stand-in offers by default.
std::string defaultWglExtensions();

// ---- Commands not flushed ---------------------------------------------------

// With true, the driver keeps track of what real drivers may keep from other
// contexts: a texture (its texels, parameters, or the drawing into a
// framebuffer it is attached to) or a program (linked) changed in one context
// is certain to be seen by the other contexts of its share group only once
// that context has flushed: glFlush, glFinish, SwapBuffers, or stopping being
// current on its thread (wglMakeCurrent flushes the context it replaces).
// Mesa shows every change at once; the driver writes down each use that a
// real driver could get wrong instead. Turning it on forgets what was
// written; resetGlDriver() turns it off.
void modelUnflushedCommands(bool enabled);
// The uses written down since the model was turned on, in order: a context
// binding a texture or using a program changed in another context that has
// not flushed since ("texture 3 used in 0x10003, changed in 0x10002 and not
// flushed").
std::vector<std::string> unflushedUses();

// ---- Pixel formats ----------------------------------------------------------

struct PixelFormatInfo
{
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int sampleBuffers = 0;
    int samples = 0;
    int acceleration = 0x2027; // WGL_FULL_ACCELERATION_ARB
    int pixelType = 0x202B;    // WGL_TYPE_RGBA_ARB
    bool drawToWindow = true;
    bool supportOpenGL = true;
    bool doubleBuffer = true;
};

// The formats every device context offers; index i is pixel format i + 1.
std::vector<PixelFormatInfo> pixelFormats();
// The descriptor of the last ChoosePixelFormat call that got as far as the
// search (all zeros before the first).
PIXELFORMATDESCRIPTOR lastPixelFormatRequest();
// Replaces them. Each is drawn with the closest EGL configuration, so real
// contexts still work on any of them. Set them before windows take formats.
void setPixelFormats(const std::vector<PixelFormatInfo>& formats);

// ---- Failures ---------------------------------------------------------------

// Makes a GDI or WGL function fail with `error` (its failure result, with
// SetLastError(error)): after `skip` further calls succeed, the next `times`
// calls fail (-1: all of them). A failing wglMakeCurrent leaves the thread's
// current context as it was, as a real failure does.
void failWglCall(const char* name, DWORD error, int skip = 0, int times = -1);

// Makes an OpenGL function refuse: the call has no effect and the next
// glGetError of the thread's current context answers `error`
// (GL_OUT_OF_MEMORY, GL_INVALID_OPERATION, ...); a refused glGenTextures
// hands out zeros. After `skip` further calls succeed, the next `times` calls
// are refused (-1: all of them).
void failGlCall(const char* name, GLenum error, int skip = 0, int times = -1);

struct ContextRequest
{
    int majorVersion;
    int minorVersion;
    int profileMask; // as passed (WGL_CONTEXT_PROFILE_MASK_ARB), 0 when absent
    int flags;       // WGL_CONTEXT_FLAGS_ARB
};
// Asked for every wglCreateContextAttribsARB request that is valid; a non-zero
// answer refuses it with that error code.
void setContextRequestFilter(std::function<DWORD(const ContextRequest&)> filter);
// A driver that grants at most this version: refuses higher requests with
// ERROR_INVALID_VERSION_ARB.
void limitContextVersion(int majorVersion, int minorVersion);

// ---- Accounting and inspection ----------------------------------------------

void resetGlDriver();

int liveRenderingContexts();
int liveDrawingSurfaces();
// Windows that have a pixel format.
int pixelFormatWindows();
// Contexts current on some thread.
int currentRenderingContexts();
// Framebuffer objects alive in all contexts, and in one. They belong to the
// context that made them, as on real drivers: another context, even of the
// same share group, cannot bind one (GL_INVALID_OPERATION) nor delete it.
int liveFramebufferObjects();
int contextFramebufferObjects(HGLRC context);
// Whether objects made in one context are usable in the other.
bool contextsShareObjects(HGLRC first, HGLRC second);
// The window's swap interval (wglSwapIntervalEXT), 1 by default.
int swapInterval(HWND window);
// Frames SwapBuffers has put on the desktop for the window.
std::uint64_t presentedFrames(HWND window);

} // namespace standin
