// Seam inside the X11 presenter between its windows (x11_presenter.cpp) and
// their images (x11_image.cpp): the visual's pixel layout, one window's image
// in shared memory (MIT-SHM) or plain memory, and the note of X errors.
// Nothing outside the presenter's files includes it.
#pragma once

#include "Presenter.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>

namespace standin::priv::x11
{

// Errors of requests about windows that are just going away are expected;
// none ends the process. The last one is kept for a request that checks.
int noteXError(Display* display, XErrorEvent* error);

// How the visual packs a pixel: 8-bit channels at these shifts. The usual
// one (red, green, blue from the top down) is the desktop's own layout.
struct PixelLayout
{
    int red = 16, green = 8, blue = 0;

    static int shiftOf(unsigned long mask)
    {
        int shift = 0;
        while (mask && !(mask & 1))
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    explicit PixelLayout(const Visual* visual)
        : red(shiftOf(visual->red_mask)), green(shiftOf(visual->green_mask)),
          blue(shiftOf(visual->blue_mask))
    {
    }

    bool isDesktops() const { return red == 16 && green == 8 && blue == 0; }

    // From the desktop's 0xAARRGGBB.
    std::uint32_t convert(std::uint32_t pixel) const
    {
        return (((pixel >> 16) & 0xFFu) << red) | (((pixel >> 8) & 0xFFu) << green) |
               ((pixel & 0xFFu) << blue);
    }
};

// One window's image: in a shared-memory segment the server reads directly,
// or in plain memory sent with the request.
class WindowImage
{
public:
    WindowImage(Display* display, Visual* visual, int depth, int width, int height, bool shared);
    ~WindowImage();
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    bool valid() const { return image && image->data; }
    bool isShared() const { return segment.shmaddr != nullptr; }
    bool fits(int w, int h) const { return w == width && h == height; }

    void fill(const WindowPicture& picture, const PixelLayout& layout);
    // True when the server tells of the copy's completion later.
    bool put(::Window window, GC gc);
    // Frees what the image holds in this process alone, telling the server
    // nothing: for a connection that was lost with its server.
    void abandon();

private:
    bool createShared(Visual* visual, int depth);
    bool dropShared();

    Display* display;
    int width;
    int height;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
};

} // namespace standin::priv::x11
