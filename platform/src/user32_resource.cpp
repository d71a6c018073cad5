// Cursors and icons.
#include "Bitmaps.hpp"
#include "SystemFailures.hpp"
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

namespace standin::priv
{
namespace
{
// Hands out cursors and icons as made-up handle values and remembers the process's DPI awareness.
// System cursors are computed from their ids and need no storage, while created icons keep a
// 32-bit copy of their pixels in a table until DestroyIcon. All of this state sits in one
// Resources object, used under tableLock. The two calls that set the awareness first look for a
// result fixed by setDpiAwarenessResult or setDpiAwareResult and return it without changing
// anything; resetDpiAwareness goes back to the unset state.
const std::uintptr_t systemCursorBase = 0x00D00000;

struct Icon
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colour; // blue, green, red, alpha; rows from the top
    bool isIcon = true;
    DWORD hotspotX = 0;
    DWORD hotspotY = 0;
    // What CreateIconIndirect was given, handed back by GetIconInfo: the mask
    // (twice the height when there is no colour bitmap) and the colour.
    BitmapPixels mask;
    BitmapPixels colourBitmap;
};

struct Resources
{
    HCURSOR cursor = nullptr;
    std::map<HICON, Icon> icons;
    std::uintptr_t nextIcon = 0x00E00010;
};

Resources& resources()
{
    static Resources instance;
    return instance;
}

bool isSystemCursorId(std::uintptr_t id)
{
    // Both ranges include their ends; an id between them, such as 32517, is refused.
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

HCURSOR loadCursor(HINSTANCE instance, std::uintptr_t id, bool byNumber)
{
    // Just the system's cursors exist here, so a module handle or a textual name cannot be found.
    if (instance || !byNumber || !isSystemCursorId(id))
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The same id gives the same handle at every call, so handles can be compared: 32512 (0x7F00)
    // becomes 0x00D07F00.
    return reinterpret_cast<HCURSOR>(systemCursorBase + id);
}

} // namespace
} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    // A resource number travels in the pointer itself, so the value is passed on without being
    // read as text.
    return loadCursor(instance, reinterpret_cast<std::uintptr_t>(name), IS_INTRESOURCE(name));
}

KX_EXTERN_C HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return loadCursor(instance, reinterpret_cast<std::uintptr_t>(name), IS_INTRESOURCE(name));
}

KX_EXTERN_C HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    HCURSOR previous = resources().cursor;
    resources().cursor = cursor;
    return previous;
}

KX_EXTERN_C HCURSOR WINAPI GetCursor(void)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return resources().cursor;
}

namespace
{
// A monochrome mask's rows are padded to 16 bits; its set bits are white.
std::vector<std::uint8_t> colourOfMonochrome(int width, int height, const BYTE* bits)
{
    // Rounds up to whole 16-bit words: a width of 16 takes 2 bytes a row, 17 takes 4.
    const int stride = (width + 15) / 16 * 2;
    std::vector<std::uint8_t> colour;
    colour.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of the row's
            // second byte.
            const bool set = (bits[y * stride + x / 8] >> (7 - x % 8)) & 1;
            const std::uint8_t value = set ? 0xFF : 0x00;
            colour.insert(colour.end(), {value, value, value, 0xFF});
        }
    return colour;
}
} // namespace

KX_EXTERN_C HICON WINAPI CreateIcon(HINSTANCE instance, int width, int height, BYTE planes,
                                    BYTE bitsPerPixel, const BYTE* andBits, const BYTE* xorBits)
{
    if (STANDIN_SYSTEM_CALL_FAILS(CreateIcon))
        return nullptr;
    (void)instance;
    (void)andBits;
    const bool depthKnown = bitsPerPixel == 32 || bitsPerPixel == 1;
    if (width < 0 || height < 0 || planes != 1 || !depthKnown || !xorBits)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // No size is the 1 by 1 bitmaps CreateBitmap gives for it.
    if (width == 0 || height == 0)
    {
        static const BYTE blank[4] = {};
        width = height = 1;
        bitsPerPixel = 1;
        xorBits = blank;
    }
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    Resources& state = resources();
    HICON icon = reinterpret_cast<HICON>(state.nextIcon);
    state.nextIcon += 4;
    Icon& entry = state.icons[icon];
    entry.width = width;
    entry.height = height;
    if (bitsPerPixel == 1)
        entry.colour = colourOfMonochrome(width, height, xorBits);
    else
        entry.colour.assign(xorBits, xorBits + static_cast<std::size_t>(width) * height * 4);
    return icon;
}

namespace
{
std::vector<std::uint8_t> colourOf(const BitmapPixels& colour)
{
    if (colour.bitsPerPixel == 32)
        return colour.rows;
    return colourOfMonochrome(colour.width, colour.height, colour.rows.data());
}

// The lower, XOR half of a monochrome icon's mask gives its pixels.
BitmapPixels xorHalf(const BitmapPixels& mask)
{
    BitmapPixels half = mask;
    half.height = mask.height / 2;
    const std::size_t stride = mask.rows.size() / static_cast<std::size_t>(mask.height);
    half.rows.assign(mask.rows.begin() + static_cast<std::ptrdiff_t>(stride * half.height),
                     mask.rows.end());
    return half;
}

bool describeIcon(const ICONINFO& info, Icon& entry)
{
    if (!readBitmap(info.hbmMask, entry.mask) || entry.mask.bitsPerPixel != 1)
        return false;
    if (info.hbmColor)
    {
        if (!readBitmap(info.hbmColor, entry.colourBitmap))
            return false;
        entry.width = entry.colourBitmap.width;
        entry.height = entry.colourBitmap.height;
        entry.colour = colourOf(entry.colourBitmap);
    }
    else
    {
        if (entry.mask.height < 2)
            return false;
        const BitmapPixels pixels = xorHalf(entry.mask);
        entry.width = pixels.width;
        entry.height = pixels.height;
        entry.colour = colourOf(pixels);
    }
    entry.isIcon = info.fIcon != FALSE;
    // An icon's hotspot is its centre.
    entry.hotspotX = entry.isIcon ? static_cast<DWORD>(entry.width / 2) : info.xHotspot;
    entry.hotspotY = entry.isIcon ? static_cast<DWORD>(entry.height / 2) : info.yHotspot;
    return true;
}
} // namespace

// The icon keeps copies of the bitmaps: the caller still owns and deletes
// them.
KX_EXTERN_C HICON WINAPI CreateIconIndirect(PICONINFO info)
{
    Icon entry;
    if (!info || !info->hbmMask || !describeIcon(*info, entry))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    Resources& state = resources();
    HICON icon = reinterpret_cast<HICON>(state.nextIcon);
    state.nextIcon += 4;
    state.icons[icon] = std::move(entry);
    return icon;
}

// New bitmaps, which the caller deletes. A system cursor has a blank 32 by 32
// mask, its hotspot at its corner.
KX_EXTERN_C BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info)
{
    if (!info)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto id = reinterpret_cast<std::uintptr_t>(icon);
    if (id > systemCursorBase && isSystemCursorId(id - systemCursorBase))
    {
        BitmapPixels mask{32, 64, 1, std::vector<std::uint8_t>(4 * 64, 0)};
        *info = ICONINFO{FALSE, 0, 0, makeBitmap(mask), nullptr};
        return TRUE;
    }
    Icon entry;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        auto found = resources().icons.find(icon);
        if (found == resources().icons.end())
        {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
            return FALSE;
        }
        entry = found->second;
    }
    if (entry.mask.rows.empty())
    {
        // Made by CreateIcon: its colour, and a mask of nothing.
        const int stride = (entry.width + 15) / 16 * 2;
        entry.mask = BitmapPixels{
            entry.width, entry.height, 1,
            std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * entry.height, 0)};
        entry.colourBitmap = BitmapPixels{entry.width, entry.height, 32, entry.colour};
    }
    info->fIcon = entry.isIcon ? TRUE : FALSE;
    info->xHotspot = entry.isIcon ? static_cast<DWORD>(entry.width / 2) : entry.hotspotX;
    info->yHotspot = entry.isIcon ? static_cast<DWORD>(entry.height / 2) : entry.hotspotY;
    info->hbmMask = makeBitmap(entry.mask);
    info->hbmColor = entry.colourBitmap.rows.empty() ? nullptr : makeBitmap(entry.colourBitmap);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

KX_EXTERN_C BOOL WINAPI DestroyIcon(HICON icon)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    // The handle from LoadIconA is never entered in this table, so destroying it fails here.
    if (resources().icons.erase(icon) == 0)
    {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    return TRUE;
}

KX_EXTERN_C HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (instance || !IS_INTRESOURCE(name) || reinterpret_cast<std::uintptr_t>(name) != 32512)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The extra 0x10000 keeps this apart from the cursor handles, whose ids all stay below that.
    return reinterpret_cast<HICON>(systemCursorBase + 0x10000 + 32512);
}

namespace standin
{
HCURSOR currentCursor()
{
    return GetCursor();
}

int liveIcons()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return static_cast<int>(resources().icons.size());
}

std::vector<std::uint8_t> iconPixels(HICON icon)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    const auto found = resources().icons.find(icon);
    if (found == resources().icons.end())
        return {};
    return std::vector<std::uint8_t>(found->second.colour.begin(), found->second.colour.end());
}
} // namespace standin
