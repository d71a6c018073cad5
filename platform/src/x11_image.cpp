// X11 images of the presenter's windows: shared-memory images where the
// server attaches the segment (it refuses when it runs on another machine),
// plain images otherwise, filled from the stand-in's composed window.
#include "X11Image.hpp"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace standin::priv::x11
{
namespace
{
std::atomic<int> lastXError{0};
} // namespace

int noteXError(Display*, XErrorEvent* error)
{
    lastXError = error->error_code;
    return 0;
}

WindowImage::WindowImage(Display* display, Visual* visual, int depth, int width, int height,
                         bool shared)
    : display(display), width(width), height(height)
{
    if (shared && createShared(visual, depth))
        return;
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image)
        image->data = static_cast<char*>(
            std::calloc(static_cast<std::size_t>(image->bytes_per_line) * height, 1));
}

WindowImage::~WindowImage()
{
    if (!image)
        return;
    if (isShared())
    {
        XShmDetach(display, &segment);
        XSync(display, False);
    }
    XDestroyImage(image); // frees plain data; shared data is detached below
    if (isShared())
        shmdt(segment.shmaddr);
}

void WindowImage::abandon()
{
    if (!image)
        return;
    XDestroyImage(image); // local: the shared data is detached below
    if (isShared())
        shmdt(segment.shmaddr);
    image = nullptr;
}

void WindowImage::fill(const WindowPicture& picture, const PixelLayout& layout)
{
    for (int y = 0; y < picture.height && picture.top + y < height; ++y)
    {
        auto* row = reinterpret_cast<std::uint32_t*>(
            image->data + static_cast<std::size_t>(picture.top + y) * image->bytes_per_line);
        const std::uint32_t* source =
            picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        const int count = std::min(picture.width, width - picture.left);
        if (layout.isDesktops())
            std::memcpy(row + picture.left, source, static_cast<std::size_t>(count) * 4);
        else
            for (int x = 0; x < count; ++x)
                row[picture.left + x] = layout.convert(source[x]);
    }
}

// True when the server tells of the copy's completion later.
bool WindowImage::put(::Window window, GC gc)
{
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    if (isShared())
        return XShmPutImage(display, window, gc, image, 0, 0, 0, 0, w, h, True) != 0;
    XPutImage(display, window, gc, image, 0, 0, 0, 0, w, h);
    return false;
}

bool WindowImage::createShared(Visual* visual, int depth)
{
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address =
        segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment.shmid, nullptr, 0);
    if (segment.shmid >= 0)
        shmctl(segment.shmid, IPC_RMID, nullptr); // gone once both sides detach
    if (address == reinterpret_cast<void*>(-1))
        return dropShared();
    segment.shmaddr = image->data = static_cast<char*>(address);
    segment.readOnly = False;
    lastXError = 0;
    XShmAttach(display, &segment);
    XSync(display, False); // a server on another machine refuses here
    if (lastXError != 0)
    {
        shmdt(segment.shmaddr);
        segment.shmaddr = nullptr;
        return dropShared();
    }
    return true;
}

bool WindowImage::dropShared()
{
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    return false;
}

} // namespace standin::priv::x11
