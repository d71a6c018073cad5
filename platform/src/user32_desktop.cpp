// The virtual desktop: the composition of windows in z-order into one
// picture, PNG captures, and the closing of top-level windows after a while as
// a person would (the stand-in's KELMO_STANDIN_CLOSE_AFTER and
// KELMO_STANDIN_CAPTURE settings).
#include "PngFile.hpp"
#include "Presenter.hpp"
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace standin::priv
{
namespace
{
// Set during static initialisation. The close deadline and the elapsed time are both measured from
// here, on a clock that changes to the wall time do not move.
const auto processStart = std::chrono::steady_clock::now();

// One pending request to capture and close, written by closeTopLevelWindowsAfter and consumed by
// checkCloseAfter. The mutex guards the other fields, and done makes each arming fire once.
struct CloseAfter
{
    std::mutex mutex;
    bool armed = false;
    bool done = false;
    // A deadline in seconds since processStart, not a remaining delay.
    double seconds = 0;
    std::string captureFile;
};

CloseAfter& closeAfter()
{
    static CloseAfter instance;
    return instance;
}

double secondsSinceStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

// The first call arms the request through closeTopLevelWindowsAfter, which takes the CloseAfter
// mutex. That mutex is not recursive, so a caller must not hold it here.
void readSettingsOnce()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       const char* after = std::getenv("KELMO_STANDIN_CLOSE_AFTER");
                       if (!after || !*after)
                           return;
                       const char* capture = std::getenv("KELMO_STANDIN_CAPTURE");
                       // Counted from the start of the process.
                       const double seconds = std::strtod(after, nullptr) - secondsSinceStart();
                       // The callee adds the elapsed time back. With a setting of 5 read 2 seconds
                       // in, 3 is passed and the deadline becomes 2 + 3 = 5. A time already past
                       // goes in negative and is raised to 0, so it is due at once.
                       standin::closeTopLevelWindowsAfter(seconds, capture ? capture : "");
                   });
}

// A part of the desktop: `area` in screen coordinates, its pixels row by row.
struct Picture
{
    RECT area{};
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // An inverted region gives a size of 0 instead of a huge allocation. The pixel count uses
    // width and height, so these must stay declared before pixels.
    explicit Picture(const RECT& region)
        : area(region), width(std::max<int>(region.right - region.left, 0)),
          height(std::max<int>(region.bottom - region.top, 0)),
          pixels(static_cast<std::size_t>(width) * height, 0)
    {
    }

    // Takes screen coordinates and checks no bounds, so callers clip first. With area starting at
    // (100, 50) and a width of 200, (103, 52) is index 2 * 200 + 3 = 403.
    std::uint32_t& at(LONG x, LONG y)
    {
        return pixels[static_cast<std::size_t>(y - area.top) * width + (x - area.left)];
    }

    // Cuts the rectangle to both the clip and the picture, so callers may pass parts that lie
    // outside. If nothing is left, the edges cross and the loops do not run.
    void fill(RECT rect, const RECT& clip, std::uint32_t colour)
    {
        rect.left = std::max({rect.left, clip.left, area.left});
        rect.top = std::max({rect.top, clip.top, area.top});
        rect.right = std::min({rect.right, clip.right, area.right});
        rect.bottom = std::min({rect.bottom, clip.bottom, area.bottom});
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                at(x, y) = colour;
    }
};

RECT intersection(const RECT& a, const RECT& b)
{
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Disjoint inputs would come out inverted: 0..10 with 20..30 gives left 20 and right 10. Right
    // is pulled up to 20, an empty rectangle.
    if (result.right < result.left)
        result.right = result.left;
    if (result.bottom < result.top)
        result.bottom = result.top;
    return result;
}

// Right and bottom are exclusive, so rectangles that only share an edge do not meet: for 0..10 and
// 10..20 the test 10 < 10 fails.
bool rectanglesMeet(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void drawEdge(Picture& picture, const RECT& outer, const RECT& clip, std::uint32_t colour)
{
    picture.fill(RECT{outer.left, outer.top, outer.right, outer.top + 1}, clip, colour);
    picture.fill(RECT{outer.left, outer.bottom - 1, outer.right, outer.bottom}, clip, colour);
    picture.fill(RECT{outer.left, outer.top, outer.left + 1, outer.bottom}, clip, colour);
    picture.fill(RECT{outer.right - 1, outer.top, outer.right, outer.bottom}, clip, colour);
}

void drawCloseBox(Picture& picture, const Window& window, const RECT& clip)
{
    const RECT box = closeBoxOnScreen(window);
    if (box.right <= box.left)
        return;
    picture.fill(box, clip, systemColour(COLOR_BTNFACE));
    drawEdge(picture, box, clip, systemColour(COLOR_BTNSHADOW));
    const int size = box.right - box.left;
    // Draws both diagonals of the cross, one pixel each per row, 4 pixels in from the sides. In a
    // box 16 wide, i runs from 4 to 11, and the second stroke goes from column 11 back to 4.
    for (int i = 4; i < size - 4; ++i)
    {
        picture.fill(RECT{box.left + i, box.top + i, box.left + i + 1, box.top + i + 1}, clip,
                     0xFF000000u);
        picture.fill(RECT{box.right - 1 - i, box.top + i, box.right - i, box.top + i + 1}, clip,
                     0xFF000000u);
    }
}

void drawCaption(Picture& picture, const Window& window, const RECT& clip)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. Testing for non-zero would give
    // a caption to a window that has only a border.
    if ((window.style & WS_CAPTION) != WS_CAPTION)
        return;
    const RECT outer = windowRectOnScreen(window);
    const RECT client = clientRectOnScreen(window);
    // The left border's thickness also serves as the top border's. With outer at (100, 100) and
    // client at (104, 123), the caption covers rows 104 to 121.
    const RECT caption{client.left, outer.top + (client.left - outer.left), client.right,
                       client.top - 1};
    const bool active = foregroundWindow() == window.handle;
    picture.fill(caption, clip, systemColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The text is drawn on a scratch surface first, because only Picture::fill applies the clip.
    // 0xFF000001 is a marker: pixels of exactly that value are copied, in the caption's real text
    // colour.
    Surface text;
    text.resize(caption.right - caption.left, caption.bottom - caption.top, 0);
    RECT textBox{4, 0, 4 + static_cast<LONG>(window.text.size()) * 6 + 4, text.height};
    drawText(text, textBox, window.text, 0xFF000001u);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if (text.at(x, y) == 0xFF000001u)
                picture.fill(RECT{caption.left + x, caption.top + y, caption.left + x + 1,
                                  caption.top + y + 1},
                             clip,
                             systemColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    drawCloseBox(picture, window, clip);
}

void drawFrame(Picture& picture, const Window& window, const RECT& clip)
{
    const RECT outer = windowRectOnScreen(window);
    const RECT client = clientRectOnScreen(window);
    if (outer.left == client.left && outer.top == client.top && outer.right == client.right &&
        outer.bottom == client.bottom)
        return;
    // Covers the client area too, so the frame has to be drawn before drawSurface puts the
    // contents over it.
    picture.fill(outer, clip, systemColour(COLOR_BTNFACE));
    drawEdge(picture, outer, clip, systemColour(COLOR_3DDKSHADOW));
    drawCaption(picture, window, clip);
}

void drawSurface(Picture& picture, const Window& window, const RECT& clip)
{
    const RECT client = clientRectOnScreen(window);
    // Clipping to the client area keeps sx and sy from going negative, and clipping to the picture
    // keeps at() in range. The surface can still be smaller than the client area, hence the check
    // in the loop.
    const RECT visible = intersection(intersection(client, clip), picture.area);
    const Surface& surface = window.hasGlFrame ? window.glFrame : window.surface;
    for (LONG y = visible.top; y < visible.bottom; ++y)
        for (LONG x = visible.left; x < visible.right; ++x)
        {
            const int sx = x - client.left, sy = y - client.top;
            if (sx < surface.width && sy < surface.height)
                picture.at(x, y) = surface.at(sx, sy) | 0xFF000000u;
        }
}

// Paints a window, then its children over it, each clipped to the client areas of all its
// ancestors. A hidden window returns early, which hides its whole subtree as well.
void drawWindow(Picture& picture, HWND handle, const RECT& clip)
{
    WindowPtr window = findWindow(handle);
    if (!window || !(window->style & WS_VISIBLE))
        return;
    drawFrame(picture, *window, clip);
    drawSurface(picture, *window, clip);
    const RECT inner = intersection(clientRectOnScreen(*window), clip);
    // Walked backwards so that the first child is painted last and ends up on top.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it)
        drawWindow(picture, *it, inner);
}

// Composes the windows in z-order, bottom first, over the desktop's colour.
Picture compose(const RECT& region)
{
    // composeTopLevel already holds this lock when it calls here, which works because the mutex is
    // recursive.
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    const RECT screen{0, 0, desktopWidth(), desktopHeight()};
    // The picture covers only the part of the region on the screen, so it can be smaller than what
    // was asked for.
    Picture picture(intersection(region, screen));
    std::fill(picture.pixels.begin(), picture.pixels.end(), systemColour(COLOR_BACKGROUND));
    const std::vector<HWND> order = topLevelWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        WindowPtr window = findWindow(*it);
        if (window && rectanglesMeet(windowRectOnScreen(*window), picture.area))
            drawWindow(picture, *it, screen);
    }
    return picture;
}

bool ownsVisibleTopLevel(DWORD thread)
{
    for (HWND top : topLevelWindows())
        if (WindowPtr window = findWindow(top))
            if (window->thread == thread && (window->style & WS_VISIBLE))
                return true;
    return false;
}

} // namespace

void closeLikeAPerson(HWND handle)
{
    WindowPtr window = findWindow(handle);
    if (!window || !(window->style & WS_VISIBLE))
        return;
    const RECT box = closeBoxOnScreen(*window);
    if (box.right > box.left)
    {
        standin::clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        return;
    }
    // No close box: the keyboard's Alt+F4 ends in the same system command.
    PostMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}
// The picture shows the desktop within the window's rectangle, including any windows in front of
// it. When false is returned, out is left untouched.
bool composeTopLevel(HWND handle, WindowPicture* out)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    WindowPtr window = findWindow(handle);
    if (!window || !(window->style & WS_VISIBLE))
        return false;
    const RECT rect = windowRectOnScreen(*window);
    Picture picture = compose(rect);
    // Where the visible part starts inside the window: for a window whose left edge is at -30, the
    // picture starts at 0 and this is 30.
    out->left = picture.area.left - rect.left;
    out->top = picture.area.top - rect.top;
    out->width = picture.width;
    out->height = picture.height;
    out->pixels.swap(picture.pixels);
    return true;
}

// Messages are stamped with the system's tick count, as GetTickCount gives it.
DWORD currentTime()
{
    return GetTickCount();
}

// Does nothing until the deadline has passed and the calling thread owns a visible top-level
// window. It then captures the desktop and closes that thread's windows.
void checkCloseAfter(DWORD thread)
{
    readSettingsOnce();
    CloseAfter& state = closeAfter();
    std::string capture;
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        if (!state.armed || state.done || secondsSinceStart() < state.seconds)
            return;
        // Leaves done unset, so the request stays due for a later call or for another thread that
        // has a window.
        if (!ownsVisibleTopLevel(thread))
            return;
        // Set under the lock so that two threads cannot both act. The lock is released before the
        // capture and the closing, which therefore run without holding it.
        state.done = true;
        capture = state.captureFile;
    }
    // The capture comes before the closing so that the windows are still in it. A failed write is
    // reported but does not stop the closing.
    if (!capture.empty() && !standin::captureDesktop(capture))
        std::fprintf(stderr, "stand-in: could not write the desktop capture %s\n", capture.c_str());
    for (HWND top : topLevelWindows())
        if (WindowPtr window = findWindow(top))
            if (window->thread == thread)
                closeLikeAPerson(top);
}

} // namespace standin::priv

using namespace standin::priv;

namespace standin
{
std::uint32_t desktopPixel(int x, int y)
{
    // Without this check compose would cut the region to nothing, and at() would index an empty
    // vector.
    if (x < 0 || y < 0 || x >= desktopWidth() || y >= desktopHeight())
        return 0;
    Picture picture = compose(RECT{x, y, x + 1, y + 1});
    return swapRedAndBlue(picture.at(x, y));
}

// Reads the composed desktop, so a window covering the point gives its own colour. 0 stands for
// both a failed conversion and a point off the screen.
std::uint32_t clientPixel(HWND handle, int x, int y)
{
    POINT point{x, y};
    if (!ClientToScreen(handle, &point))
        return 0;
    return desktopPixel(point.x, point.y);
}

// Returns only the on-screen part, and width and height describe that part. A client area 200 wide
// starting at x = -50 gives 150 columns, the first being client column 50.
std::vector<std::uint32_t> clientPixels(HWND handle, int* width, int* height)
{
    *width = *height = 0;
    RECT client;
    POINT origin{0, 0};
    if (!GetClientRect(handle, &client) || !ClientToScreen(handle, &origin))
        return {};
    Picture picture =
        compose(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
    for (std::uint32_t& pixel : picture.pixels)
        pixel = swapRedAndBlue(pixel);
    *width = picture.width;
    *height = picture.height;
    // A member of a local is not moved implicitly on return, so without std::move the pixels would
    // be copied.
    return std::move(picture.pixels);
}

bool captureDesktop(const std::string& file)
{
    const Picture picture = compose(RECT{0, 0, desktopWidth(), desktopHeight()});
    return writeDesktopPngFile(file, picture.width, picture.height, picture.pixels.data());
}

// Captures the window's rectangle as it looks on the desktop, with overlapping windows included
// and off-screen parts cut away.
bool captureWindow(HWND handle, const std::string& file)
{
    RECT rect;
    if (!GetWindowRect(handle, &rect))
        return false;
    const Picture picture = compose(rect);
    return writeDesktopPngFile(file, picture.width, picture.height, picture.pixels.data());
}

// Replaces any earlier request, and clearing done lets it fire again after one has been carried
// out.
void closeTopLevelWindowsAfter(double seconds, const std::string& captureFile)
{
    CloseAfter& state = closeAfter();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.armed = true;
    state.done = false;
    state.seconds = secondsSinceStart() + std::max(seconds, 0.0);
    state.captureFile = captureFile;
}

int liveWindows()
{
    return liveWindowCount();
}
} // namespace standin
