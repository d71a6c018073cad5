// Asks another process's window to close as a window manager does on the
// X11 backend: waits up to a minute for a viewable top-level window of the
// title given, then sends it WM_DELETE_WINDOW. Exits with 0 once sent, 1
// when no such window showed.
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace
{
Window findViewable(Display* display, const std::string& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) && name != nullptr)
        {
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (argc < 2 || display == nullptr)
        return 2;
    for (int i = 0; i < 600; ++i)
    {
        const Window window = findViewable(display, argv[1]);
        if (window != 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a few frames first
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = window;
            message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            message.xclient.format = 32;
            message.xclient.data.l[0] =
                static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            message.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &message);
            XSync(display, False);
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(display);
    return 1;
}
