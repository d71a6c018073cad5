/*
 * Looks up the DPI in the desktop's resource text and turns it into a factor. readScale fetches
 * the text from the root window, lets Xrm find the entry and hands its string to scaleFromDpi; a
 * step that fails gives 1. The count of watchers decides whether contentScale returns the cached
 * factor or takes that path again, and the cache stays current only if root events reach
 * noteRootPropertyChange.
 */
#include "ContentScale.hpp"

#include "Display.hpp"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace kx::priv::x11
{
namespace
{
constexpr double defaultDpi = 96.0;

int watchers = 0;
float watchedScale = 1.f;

// The value of a resource string, written with a C decimal point whatever
// the program's locale.
float scaleFromDpi(const char* text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double dpi = 0.0;
    stream >> dpi;
    // "144" gives 1.5, while "abc", "0" and "-96" all give 1.
    if (stream.fail() || !std::isfinite(dpi) || dpi <= 0.0)
        return 1.f;
    return static_cast<float>(dpi / defaultDpi);
}

std::string resourceManagerText(::Display* connection)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The whole property: its length in 32-bit units, as large as X allows.
    const long whole = 0x7FFFFFF;
    if (XGetWindowProperty(connection, rootWindow(), XA_RESOURCE_MANAGER, 0, whole, False,
                           XA_STRING, &type, &format, &count, &after, &data) != Success)
        return std::string();
    std::string text;
    // A missing property, or one of another type, still returns Success but carries no value,
    // hence these checks; with format 8, count is in bytes.
    if (data && type == XA_STRING && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

float readScale()
{
    ::Display* connection = display();
    if (connection == nullptr)
        return 1.f;
    const std::string text = resourceManagerText(connection);
    if (text.empty())
        return 1.f;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    if (database == nullptr)
        return 1.f;
    char* type = nullptr;
    XrmValue value{};
    float scale = 1.f;
    // The value points into the database's own memory, so it is converted before the database is
    // destroyed.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        scale = scaleFromDpi(value.addr);
    XrmDestroyDatabase(database);
    return scale;
}
} // namespace

float contentScale()
{
    return watchers > 0 ? watchedScale : readScale();
}

void watchContentScale(bool watch)
{
    ::Display* connection = display();
    if (connection == nullptr)
        return;
    if (watch && watchers++ == 0)
    {
        // This replaces the connection's whole event mask on the root window rather than adding to
        // it.
        XSelectInput(connection, rootWindow(), PropertyChangeMask);
        // Read after selecting, so that no change falls between.
        watchedScale = readScale();
    }
    // An unmatched call with false leaves the count at 0.
    if (!watch && watchers > 0 && --watchers == 0)
    {
        XSelectInput(connection, rootWindow(), NoEventMask);
        // Brings in the changes the server sent before the mask was cleared, so that the loop
        // below drops them too.
        XSync(connection, False);
        XEvent event;
        while (XCheckIfEvent(connection, &event, isRootPropertyChange, nullptr))
        {
        }
    }
}

Bool isRootPropertyChange(::Display*, XEvent* event, XPointer)
{
    return event->type == PropertyNotify && event->xproperty.window == rootWindow();
}

void noteRootPropertyChange(const XPropertyEvent& event)
{
    if (watchers > 0 && event.atom == XA_RESOURCE_MANAGER)
        watchedScale = readScale();
}

} // namespace kx::priv::x11
