// Painting: device contexts of windows, update state and WM_PAINT, system
// colours and brushes, filling and text on a window's retained client surface,
// and the seam through which finished OpenGL frames reach that surface.
#include "SystemFailures.hpp"
#include "WindowSurfaces.hpp"
#include "Presenter.hpp"
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <algorithm>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace standin::priv
{
namespace
{
// Hands out device contexts as plain handle values mapped to windows, and tracks what each window
// still has to repaint as a list of rectangles with the flags needsPaint and needsErase.
// Invalidating adds to that state and wakes the window's thread; takePaintMessage then makes up a
// WM_PAINT from the flags instead of taking it from a queue, and BeginPaint or a validation clears
// them. Fills and text go straight into the window's retained pixel surface, while OpenGL frames
// are copied into a separate glFrame. The context table is shared by all threads and is reached
// under tableLock, which is recursive so that these functions can call each other while holding
// it.
struct DcRecord
{
    HWND window = nullptr;
    // Set for the one context that GetDC keeps in a window's ownDc. ReleaseDC leaves such an entry
    // in the table, so the handle stays usable until releaseWindowDcs removes it.
    bool own = false;
};

struct DcTable
{
    std::map<HDC, DcRecord> dcs;
    // Grows by 4 with each context and never goes back (0x20010, 0x20014, 0x20018), so a released
    // handle does not come to mean another window.
    std::uintptr_t next = 0x20010;
    std::vector<std::function<void(HWND)>> destroyHooks;
};

DcTable& dcTable()
{
    static DcTable instance;
    return instance;
}

HDC newDc(HWND window, bool own)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    HDC dc = reinterpret_cast<HDC>(dcTable().next);
    dcTable().next += 4;
    dcTable().dcs[dc] = DcRecord{window, own};
    return dc;
}

// Colours of the default theme, as COLORREF values (0x00BBGGRR).
const COLORREF systemColours[] = {
    0xFFFFFF, 0x956F25, 0xFA9632, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x9E9E9E, 0x000000,
    0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080, 0xFA9630, 0xFFFFFF, 0xF5F5F5,
    0xA6A6A6, 0xA6A6A6, 0x000000, 0xC8C8C8, 0xFFFFFF, 0x6A6A6A, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xE9C48A, 0xD3D3D3, 0xFA9630, 0xF5F5F5,
};
const int systemColourCount = sizeof(systemColours) / sizeof(systemColours[0]);
// A system brush is this base plus the colour index, so index 15 gives 0x00C0000F. brushColour
// subtracts the base again; no brush object exists.
const std::uintptr_t sysBrushBase = 0x00C00000;

bool paintable(const Window& window, DWORD thread, HWND filter)
{
    // A filter matches just the window itself, not its children, although findPaintable still
    // searches through other windows to reach it.
    return window.thread == thread && window.needsPaint && isVisibleOnScreen(window) &&
           (!filter || filter == window.handle);
}

HWND findPaintable(HWND handle, DWORD thread, HWND filter)
{
    WindowPtr window = findWindow(handle);
    // A hidden window ends the search for its whole subtree, whatever the children's own flags
    // say.
    if (!window || !(window->style & WS_VISIBLE))
        return nullptr;
    // The parent is tested before its children, so its background is painted before theirs when
    // both are due.
    if (paintable(*window, thread, filter))
        return handle;
    for (HWND child : window->children)
        if (HWND found = findPaintable(child, thread, filter))
            return found;
    return nullptr;
}

// A COLORREF (0x00BBGGRR) as an opaque surface pixel.
std::uint32_t surfacePixel(COLORREF colour)
{
    // A COLORREF has zero in its top byte, so alpha must be added: 0x00956F25 becomes 0xFF256F95.
    return swapRedAndBlue(colour) | 0xFF000000u;
}
} // namespace

// Keeps the picture where the old and new sizes overlap, anchored at the top left, and gives the
// rest `colour`. Going from 100x50 to 120x40 keeps 100x40 pixels and fills 20 new columns.
// Negative sizes count as zero.
void Surface::resize(int newWidth, int newHeight, std::uint32_t colour)
{
    if (newWidth == width && newHeight == height)
        return;
    std::vector<std::uint32_t> next(static_cast<std::size_t>(std::max(newWidth, 0)) *
                                        static_cast<std::size_t>(std::max(newHeight, 0)),
                                    colour);
    for (int y = 0; y < std::min(height, newHeight); ++y)
        for (int x = 0; x < std::min(width, newWidth); ++x)
            next[static_cast<std::size_t>(y) * newWidth + x] = at(x, y);
    // The copy above still needs the old pixels and dimensions, so these are replaced last.
    pixels.swap(next);
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
}

void Surface::fill(const RECT& rect, std::uint32_t colour)
{
    // Clipping lets a rectangle hang over the edges: columns -5 to 20 on a surface 10 wide become
    // 0 to 10, with the right and bottom ends exclusive.
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, width);
    const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, height);
    for (int y = top; y < bottom; ++y)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + left,
                    std::max(right - left, 0), colour);
}

std::uint32_t systemColour(int index)
{
    if (index < 0 || index >= systemColourCount)
        return 0xFF000000u;
    return surfacePixel(systemColours[index]);
}

bool brushColour(HBRUSH brush, std::uint32_t* colour)
{
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // A brush may also be given as colour index + 1, the form window classes use: 6 stands for
    // index 5. The offset keeps 0 free to mean no brush.
    if (value >= 1 && value <= static_cast<std::uintptr_t>(systemColourCount))
    {
        *colour = systemColour(static_cast<int>(value - 1));
        return true;
    }
    if (value >= sysBrushBase && value < sysBrushBase + systemColourCount)
    {
        *colour = systemColour(static_cast<int>(value - sysBrushBase));
        return true;
    }
    // Any other brush is refused with `colour` left untouched, and the callers here then draw
    // nothing.
    return false;
}

void drawText(Surface& surface, const RECT& box, const std::wstring& text, std::uint32_t colour)
{
    if (text.empty())
        return;
    // The font routines take char strings, so narrow has to replace characters from 0x100 up with
    // '?'.
    std::string ascii = narrow(text);
    // Kept between calls to save the allocation. At 64 bytes a quad it has room for 1024 quads,
    // and the print call is told this size.
    static std::vector<char> buffer(64 * 1024);
    const int width = stb_easy_font_width(&ascii[0]);
    const int height = stb_easy_font_height(&ascii[0]);
    // Centres the text in the box: a width of 40 in a box from 0 to 100 starts at 30. Text wider
    // than the box sticks out equally on both sides.
    const float x = static_cast<float>(box.left + (box.right - box.left - width) / 2);
    const float y = static_cast<float>(box.top + (box.bottom - box.top - height) / 2 + 1);
    // Needed by the font routine alone; the visible colour is the one passed to fill below.
    unsigned char rgba[4] = {0, 0, 0, 255};
    const int quads =
        stb_easy_font_print(x, y, &ascii[0], rgba, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q)
    {
        // With four floats per vertex, v[0] and v[1] are the first corner and v[8] and v[9] the
        // third, opposite one. These two suffice because the font's quads are upright rectangles.
        const float* v = reinterpret_cast<const float*>(buffer.data() + q * 64);
        // Each vertex is x, y, z and a packed colour: 16 bytes, 4 per quad.
        RECT quad{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[8]),
                  static_cast<LONG>(v[9])};
        surface.fill(quad, colour);
    }
}

namespace
{
RECT clientArea(const Window& window)
{
    // Client coordinates start at 0,0, so just the extent of clientRect matters here.
    return RECT{0, 0, window.clientRect.right - window.clientRect.left,
                window.clientRect.bottom - window.clientRect.top};
}

bool isEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT clipped(const RECT& rect, const RECT& to)
{
    // Rectangles that do not meet give a reversed result, which isEmpty counts as empty: columns 0
    // to 10 against 20 to 30 yield left 20 and right 10.
    return RECT{std::max(rect.left, to.left), std::max(rect.top, to.top),
                std::min(rect.right, to.right), std::min(rect.bottom, to.bottom)};
}

bool covers(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The bounding box of the parts, as GetUpdateRect and BeginPaint report it.
RECT boundingBox(const std::vector<RECT>& parts)
{
    if (parts.empty())
        return RECT{0, 0, 0, 0};
    RECT box = parts.front();
    for (const RECT& part : parts)
        box = RECT{std::min(box.left, part.left), std::min(box.top, part.top),
                   std::max(box.right, part.right), std::max(box.bottom, part.bottom)};
    return box;
}

// A part less a validated rectangle, when what stays is one rectangle:
// validated across its whole width or height from one side.
RECT shrunk(RECT part, const RECT& valid)
{
    // For a part of 0,0 to 100,100, validating 0,0 to 100,30 moves the top to 30. Validating the
    // band from 40 to 60 would leave two pieces, so no branch applies.
    const bool fullWidth = valid.left <= part.left && valid.right >= part.right;
    const bool fullHeight = valid.top <= part.top && valid.bottom >= part.bottom;
    if (fullWidth && valid.top <= part.top && valid.bottom > part.top)
        part.top = valid.bottom;
    else if (fullWidth && valid.bottom >= part.bottom && valid.top < part.bottom)
        part.bottom = valid.top;
    else if (fullHeight && valid.left <= part.left && valid.right > part.left)
        part.left = valid.right;
    else if (fullHeight && valid.right >= part.right && valid.left < part.right)
        part.right = valid.left;
    // Unchanged if the remainder is not a single rectangle: some area is then painted again, but
    // none that is still invalid gets lost.
    return part;
}

void clearUpdate(Window& window)
{
    window.needsPaint = false;
    window.needsErase = false;
    window.invalidParts.clear();
}

void validateArea(Window& window, const RECT& valid)
{
    std::vector<RECT> kept;
    for (const RECT& part : window.invalidParts)
    {
        // A fully covered part is turned into an empty rectangle so that the test below drops it.
        const RECT rest = covers(valid, part) ? RECT{0, 0, 0, 0} : shrunk(part, valid);
        if (!isEmpty(rest))
            kept.push_back(rest);
    }
    window.invalidParts = std::move(kept);
    // With no part left, a pending erase goes too, since there is nothing to erase for.
    if (window.invalidParts.empty())
        clearUpdate(window);
}
} // namespace

void invalidateArea(HWND handle, const RECT* area, bool erase)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    const RECT client = clientArea(*window);
    const RECT part = area ? clipped(*area, client) : client;
    // An area wholly outside the client area changes no state and wakes nobody.
    if (isEmpty(part))
        return;
    // Parts are not merged and may overlap; readers take their bounding box.
    window->invalidParts.push_back(part);
    window->needsPaint = true;
    // An erase request sticks: a later invalidation without erase does not cancel it.
    window->needsErase = window->needsErase || erase;
    // WM_PAINT is not queued, so a waiting thread has to be woken to look for it.
    wakeThread(window->thread);
}

void invalidateWindow(HWND handle, bool erase, bool children)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    // The whole client area is about to be added, which makes the earlier parts redundant.
    window->invalidParts.clear();
    invalidateArea(handle, nullptr, erase);
    // A window without a client area still asks to be painted.
    window->needsPaint = true;
    // Repeated because invalidateArea returns before setting its flags when the client area is
    // empty.
    window->needsErase = window->needsErase || erase;
    if (children)
        for (HWND child : window->children)
            invalidateWindow(child, erase, true);
    wakeThread(window->thread);
}

bool takePaintMessage(DWORD thread, HWND filter, UINT first, UINT last, MSG* msg)
{
    // A range of 0 to 0 means no message filter; any other range must include WM_PAINT.
    if (!(first == 0 && last == 0) && (WM_PAINT < first || WM_PAINT > last))
        return false;
    // The list is a copy ordered topmost first, so windows higher up are painted first.
    for (HWND top : topLevelWindows())
        if (HWND found = findPaintable(top, thread, filter))
        {
            *msg = MSG{found, WM_PAINT, 0, 0, currentTime(), cursorPosition()};
            // The update state is left as it is. Until BeginPaint or a validation clears it, the
            // next call finds the same window again.
            return true;
        }
    return false;
}

void releaseWindowDcs(HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto& dcs = dcTable().dcs;
    // Contexts marked as own go as well, which ReleaseDC never does.
    for (auto it = dcs.begin(); it != dcs.end();)
        it = (it->second.window == window) ? dcs.erase(it) : std::next(it);
}

void fillClient(HWND handle, HBRUSH brush)
{
    WindowPtr window = findWindow(handle);
    std::uint32_t colour = 0;
    if (window && brushColour(brush, &colour))
        window->surface.fill(RECT{0, 0, window->surface.width, window->surface.height}, colour);
}

void runDestroyHooks(HWND window)
{
    std::vector<std::function<void(HWND)>> hooks;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        // Hooks run from a copy, after this lock is given up, so a hook may register another one
        // without upsetting the loop.
        hooks = dcTable().destroyHooks;
    }
    for (auto& hook : hooks)
        hook(window);
}

void addWindowDestroyHook(std::function<void(HWND)> hook)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    dcTable().destroyHooks.push_back(std::move(hook));
}

void presentClientPixels(HWND handle, int width, int height, const std::uint8_t* bgra)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    WindowPtr window = findWindow(handle);
    if (!window || !bgra || width <= 0 || height <= 0)
        return;
    Surface& frame = window->glFrame;
    // The frame takes the size of the window's surface, not of the incoming picture; parts not
    // covered by the picture keep what they had or start black.
    frame.resize(window->surface.width, window->surface.height, 0xFF000000u);
    // The frame and the surface share their pixel layout: one copy per row,
    // turned top-down.
    const int rows = std::min(height, frame.height), columns = std::min(width, frame.width);
    for (int y = 0; y < rows; ++y)
    {
        // The source runs bottom-up: with a height of 3, row 0 is read from source row 2. A
        // picture taller than the window therefore loses its lowest rows. The row step uses the
        // full width even when fewer columns are copied.
        const std::uint8_t* source = bgra + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * frame.width], source,
                    static_cast<std::size_t>(columns) * 4);
    }
    window->hasGlFrame = true;
}

} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C HDC WINAPI GetDC(HWND handle)
{
    if (STANDIN_SYSTEM_CALL_FAILS(GetDC))
        return nullptr;
    if (!handle)
        return newDc(nullptr, false);
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return nullptr;
    // CS_CLASSDC is handled like CS_OWNDC: each window gets its own lasting context, made at the
    // first call, and later calls return the same handle.
    if (window->windowClass->style & (CS_OWNDC | CS_CLASSDC))
    {
        if (!window->ownDc)
            window->ownDc = newDc(handle, true);
        return window->ownDc;
    }
    return newDc(handle, false);
}

KX_EXTERN_C int WINAPI ReleaseDC(HWND handle, HDC dc)
{
    if (STANDIN_SYSTEM_CALL_FAILS(ReleaseDC))
        return 0;
    HWND drawnWindow = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        auto& dcs = dcTable().dcs;
        auto found = dcs.find(dc);
        // A null window handle matches any context; otherwise the context must belong to the given
        // window.
        if (found == dcs.end() || (handle && found->second.window != handle))
            return 0;
        // Noted before the entry may be erased, and used once the lock's scope has ended.
        drawnWindow = found->second.window;
        if (!found->second.own)
            dcs.erase(found);
    }
    // What was drawn through the context is now to be seen.
    if (drawnWindow)
        windowContentChanged(drawnWindow);
    return 1;
}

namespace standin::priv
{
bool isDeviceContext(HDC dc)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dcTable().dcs.count(dc) != 0;
}
} // namespace standin::priv

KX_EXTERN_C HWND WINAPI WindowFromDC(HDC dc)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto found = dcTable().dcs.find(dc);
    return found == dcTable().dcs.end() ? nullptr : found->second.window;
}

KX_EXTERN_C HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    WindowPtr window = checkedWindow(handle);
    if (!window || !paint)
        return nullptr;
    std::memset(paint, 0, sizeof(*paint));
    // Painting gets a temporary context even in windows with one of their own; EndPaint gives it
    // back.
    paint->hdc = newDc(handle, false);
    paint->rcPaint = boundingBox(window->invalidParts);
    const bool erase = window->needsErase;
    // Cleared before the message is sent, so that an invalidation made by the WM_ERASEBKGND
    // handler survives and leads to another WM_PAINT. The erase flag and the box had to be read
    // first.
    clearUpdate(*window);
    if (erase)
    {
        // A zero answer means the background was not erased, and fErase then tells the painter to
        // do it.
        paint->fErase = sendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0)
                            ? FALSE
                            : TRUE;
    }
    return paint->hdc;
}

KX_EXTERN_C BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    // Besides freeing the context, this reports the window's content as changed.
    ReleaseDC(handle, paint->hdc);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    // No window means all top-level windows, with their children; `rect` is ignored then.
    if (!handle)
    {
        for (HWND top : topLevelWindows())
            invalidateWindow(top, erase != FALSE, true);
        return TRUE;
    }
    if (!checkedWindow(handle))
        return FALSE;
    if (rect)
        invalidateArea(handle, rect, erase != FALSE);
    else
        invalidateWindow(handle, erase != FALSE, false);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI ValidateRect(HWND handle, const RECT* rect)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return FALSE;
    if (rect)
        validateArea(*window, *rect);
    else
        clearUpdate(*window);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI UpdateWindow(HWND handle)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return FALSE;
    // Sent directly instead of waiting for the message loop, and skipped when nothing is due.
    if (window->needsPaint && isVisibleOnScreen(*window))
        sendMessage(handle, WM_PAINT, 0, 0);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return FALSE;
    if (rect)
        *rect = boundingBox(window->invalidParts);
    if (erase && window->needsPaint && window->needsErase)
    {
        // Reset before sending, so BeginPaint will not erase a second time. needsPaint stays set,
        // and WM_PAINT still follows.
        window->needsErase = false;
        HDC dc = GetDC(handle);
        sendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(handle, dc);
    }
    // Read after the erase message, whose handler may have changed the update state.
    return window->needsPaint ? TRUE : FALSE;
}

KX_EXTERN_C int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    HWND handle = WindowFromDC(dc);
    WindowPtr window = findWindow(handle);
    std::uint32_t colour = 0;
    if (!rect || !brushColour(brush, &colour))
        return 0;
    // A context without a living window draws nothing, yet the call still reports success.
    if (window)
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        window->surface.fill(*rect, colour);
    }
    return 1;
}

KX_EXTERN_C DWORD WINAPI GetSysColor(int index)
{
    return (index >= 0 && index < systemColourCount) ? systemColours[index] : 0;
}

KX_EXTERN_C HBRUSH WINAPI GetSysColorBrush(int index)
{
    if (index < 0 || index >= systemColourCount)
        return nullptr;
    return reinterpret_cast<HBRUSH>(sysBrushBase + static_cast<std::uintptr_t>(index));
}

namespace standin
{
int liveDeviceContexts()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return static_cast<int>(dcTable().dcs.size());
}
} // namespace standin
