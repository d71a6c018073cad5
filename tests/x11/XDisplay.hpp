// The test's own connection to the X display the presenter shows windows on:
// finding a window by its title, its pixels, and the window manager's part
// (the close request, moves and resizes), and xdotool for a person's input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace kxtest
{

// An X window's id (Xlib's Window, which its header would bring in with
// macros that clash with other headers).
using XWindowId = unsigned long;

struct XPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows from the top
};

struct XPlace
{
    int x = 0, y = 0, width = 0, height = 0;
    bool mapped = false;
};

class XDisplay
{
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool open() const { return display_ != nullptr; }
    // The top-level X window of that title, or 0.
    XWindowId find(const std::string& title);
    XPicture picture(XWindowId window);
    XPlace place(XWindowId window);
    // As a window manager does it.
    void requestClose(XWindowId window);
    void moveResize(XWindowId window, int x, int y, int width, int height);
    void focus(XWindowId window);
    // A window manager iconifying a window and giving it back.
    void unmap(XWindowId window);
    void map(XWindowId window);
    // Another client's window over that place, in one colour (0x00RRGGBB),
    // shown until removed.
    XWindowId cover(const XPlace& place, unsigned long colour);
    // Draws over the whole window in one colour, as any client may.
    void paint(XWindowId window, unsigned long colour);
    // As a tool that closes windows does it.
    void destroy(XWindowId window);

private:
    _XDisplay* display_ = nullptr;
};

// A PNG file's pixels as the X pictures hold them; empty when unreadable.
XPicture pngPicture(const std::string& file);
// Pixels of `picture` that differ from `other`'s (all of them when the sizes differ).
long differingPixels(const XPicture& picture, const XPicture& other);

// Runs xdotool with these arguments; true on success.
bool xdotool(const std::string& arguments);

} // namespace kxtest
