#include "XDisplay.hpp"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace kxtest
{

namespace
{
// A server busy with many clients at once may refuse a connection for a
// moment: ask again for a while before giving up.
_XDisplay* openDisplay()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    _XDisplay* display = XOpenDisplay(nullptr);
    while (!display && std::getenv("DISPLAY") && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display = XOpenDisplay(nullptr);
    }
    return display;
}
} // namespace

XDisplay::XDisplay() : display_(openDisplay()) {}

XDisplay::~XDisplay()
{
    if (display_)
        XCloseDisplay(display_);
}

XWindowId XDisplay::find(const std::string& title)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        if (XFetchName(display_, children[i], &name) && name)
        {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

XPicture XDisplay::picture(XWindowId window)
{
    XPicture picture;
    const XPlace where = place(window);
    if (!where.mapped)
        return picture;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(where.width),
                              static_cast<unsigned>(where.height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = where.width;
    picture.height = where.height;
    picture.pixels.resize(static_cast<std::size_t>(where.width) * where.height);
    for (int y = 0; y < where.height; ++y)
        for (int x = 0; x < where.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * where.width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

XPlace XDisplay::place(XWindowId window)
{
    XPlace where;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return where;
    ::Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &where.x, &where.y,
                          &child);
    where.width = attributes.width;
    where.height = attributes.height;
    where.mapped = attributes.map_state == IsViewable;
    return where;
}

void XDisplay::requestClose(XWindowId window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void XDisplay::moveResize(XWindowId window, int x, int y, int width, int height)
{
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(display_, False);
}

void XDisplay::focus(XWindowId window)
{
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

XPicture pngPicture(const std::string& file)
{
    XPicture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!pixels)
        return XPicture{};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = (static_cast<std::uint32_t>(pixels[i * 4]) << 16) |
                            (static_cast<std::uint32_t>(pixels[i * 4 + 1]) << 8) |
                            pixels[i * 4 + 2];
    stbi_image_free(pixels);
    return picture;
}

long differingPixels(const XPicture& picture, const XPicture& other)
{
    if (picture.width != other.width || picture.height != other.height)
        return static_cast<long>(std::max(picture.pixels.size(), other.pixels.size())) + 1;
    long count = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        count += picture.pixels[i] != other.pixels[i];
    return count;
}

XWindowId XDisplay::cover(const XPlace& where, unsigned long colour)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    const XWindowId window = XCreateWindow(
        display_, DefaultRootWindow(display_), where.x, where.y, static_cast<unsigned>(where.width),
        static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

void XDisplay::paint(XWindowId window, unsigned long colour)
{
    const XPlace where = place(window);
    GC gc = XCreateGC(display_, window, 0, nullptr);
    XSetForeground(display_, gc, colour);
    XFillRectangle(display_, window, gc, 0, 0, static_cast<unsigned>(where.width),
                   static_cast<unsigned>(where.height));
    XFreeGC(display_, gc);
    XSync(display_, False);
}

// The state a window manager keeps on a client's window (WM_STATE: the
// state and the icon window).
static void setWmState(Display* display, XWindowId window, long state)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const long value[2] = {state, 0};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
}

void XDisplay::unmap(XWindowId window)
{
    setWmState(display_, window, IconicState);
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

void XDisplay::map(XWindowId window)
{
    setWmState(display_, window, NormalState);
    XMapWindow(display_, window);
    XSync(display_, False);
}

void XDisplay::destroy(XWindowId window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace kxtest
