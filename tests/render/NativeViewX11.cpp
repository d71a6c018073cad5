// The native views of the drawing tests on X11: windows of the test's own
// connection, taken over by the library through their ids.
#include "RenderTestSupport.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

namespace rendertest
{
namespace
{

Display* testDisplay()
{
    static Display* display = []
    {
        Display* opened = XOpenDisplay(nullptr);
        if (!opened)
        {
            std::cerr << "render tests: no X display\n";
            std::abort();
        }
        return opened;
    }();
    return display;
}

// The default visual, as an application's plain window has it; the library
// picks the context configuration that matches it.
Window makeWindow(Window parent, int x, int y, unsigned width, unsigned height)
{
    Display* display = testDisplay();
    const Window window = XCreateSimpleWindow(display, parent, x, y, width, height, 0, 0, 0);
    XMapWindow(display, window);
    return window;
}

} // namespace

NativeView::NativeView(int x, int y)
    : main(makeWindow(DefaultRootWindow(testDisplay()), x, y, 340, 440)),
      view(makeWindow(main, 20, 20, 300, 400))
{
    XSync(testDisplay(), False);
}

NativeView::~NativeView()
{
    XDestroyWindow(testDisplay(), main);
    XSync(testDisplay(), False);
}

void pumpMessages()
{
    XSync(testDisplay(), False);
}

} // namespace rendertest
