#include "Display.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <clocale>
#include <cstring>
#include <ostream>

namespace kx::priv::x11
{
namespace
{
// The error trap's record: the first error since the innermost trap began.
// Traps are taken under trapMutex, so one thread at a time reads it.
Mutex& trapMutex()
{
    static Mutex mutex;
    return mutex;
}
int* trappedCode = nullptr;

// Errors outside a trap are written as one line each, never fatal.
int handleError(::Display* connection, XErrorEvent* error)
{
    if (trappedCode != nullptr)
    {
        if (*trappedCode == 0)
            *trappedCode = error->error_code;
        return 0;
    }
    char text[256] = {};
    XGetErrorText(connection, error->error_code, text, sizeof(text));
    err() << "X error: " << text << " (request " << int(error->request_code) << ")" << std::endl;
    return 0;
}

struct Connection
{
    ::Display* display = nullptr;
    XIM inputMethod = nullptr;
};

// Xutf8LookupString needs a locale the input method knows; a program that
// never chose one runs in "C", so the user's own is taken for character
// classes alone, as other toolkits do.
void chooseCharacterLocale()
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (current != nullptr && std::strcmp(current, "C") == 0)
        std::setlocale(LC_CTYPE, "");
}

XIM openInputMethod(::Display* connection)
{
    if (!XSupportsLocale())
        return nullptr;
    XSetLocaleModifiers("");
    XIM method = XOpenIM(connection, nullptr, nullptr, nullptr);
    if (method == nullptr)
        return nullptr;
    // The library shows no preedit or status area of its own: only an input
    // method that needs none is kept.
    XIMStyles* styles = nullptr;
    bool usable = false;
    if (XGetIMValues(method, XNQueryInputStyle, &styles, nullptr) == nullptr && styles)
    {
        for (unsigned i = 0; i < styles->count_styles; ++i)
            usable |= styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing);
        XFree(styles);
    }
    if (!usable)
    {
        XCloseIM(method);
        return nullptr;
    }
    return method;
}

Connection open()
{
    Connection connection;
    XInitThreads();
    chooseCharacterLocale();
    connection.display = XOpenDisplay(nullptr);
    if (connection.display == nullptr)
    {
        const char* name = XDisplayName(nullptr);
        err() << "Failed to open the X display \"" << (name ? name : "")
              << "\": set DISPLAY to a running X server" << std::endl;
        return connection;
    }
    XSetErrorHandler(handleError);
    // Held keys then repeat as presses alone, without a release between.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(connection.display, True, &supported);
    connection.inputMethod = openInputMethod(connection.display);
    return connection;
}

const Connection& connection()
{
    static const Connection opened = open();
    return opened;
}
} // namespace

::Display* display()
{
    return connection().display;
}

Atom atom(const char* name)
{
    return XInternAtom(display(), name, False);
}

::Window rootWindow()
{
    return DefaultRootWindow(display());
}

int screenWidth()
{
    return DisplayWidth(display(), DefaultScreen(display()));
}

int screenHeight()
{
    return DisplayHeight(display(), DefaultScreen(display()));
}

XIM inputMethod()
{
    return connection().inputMethod;
}

std::mutex& inputContextMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool windowManagerSupports(const char* atomName)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display(), rootWindow(), atom("_NET_SUPPORTED"), 0, 65536, False,
                           XA_ATOM, &type, &format, &count, &remaining, &data) != Success ||
        data == nullptr)
        return false;
    const Atom wanted = atom(atomName);
    bool found = false;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && format == 32; ++i)
        found |= atoms[i] == wanted;
    XFree(data);
    return found;
}

ErrorTrap::ErrorTrap()
{
    trapMutex().lock();
    XSync(display(), False);
    trappedCode = &code;
}

ErrorTrap::~ErrorTrap()
{
    XSync(display(), False);
    trappedCode = nullptr;
    trapMutex().unlock();
}

bool ErrorTrap::failed()
{
    XSync(display(), False);
    return code != 0;
}

} // namespace kx::priv::x11
