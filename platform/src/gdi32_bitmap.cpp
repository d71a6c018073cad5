// GDI bitmaps: device-dependent ones, whose rows are padded to 16 bits, and
// DIB sections, whose rows are padded to 32 bits and kept in the order the
// caller asked for (bottom-up for a positive height), in memory the caller
// writes directly.
#include "Bitmaps.hpp"

#include <standin/window_control.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
struct Bitmap
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;
    bool bottomUp = false;
    bool section = false;
    std::vector<std::uint8_t> bits;
};

struct Bitmaps
{
    std::mutex mutex;
    std::map<HBITMAP, Bitmap> byHandle;
    std::uintptr_t next = 0x00F00010;
};

Bitmaps& bitmaps()
{
    static Bitmaps instance;
    return instance;
}

HBITMAP add(Bitmap bitmap)
{
    std::lock_guard<std::mutex> guard(bitmaps().mutex);
    HBITMAP handle = reinterpret_cast<HBITMAP>(bitmaps().next);
    bitmaps().next += 4;
    bitmaps().byHandle[handle] = std::move(bitmap);
    return handle;
}

int paddedStride(int width, int bitsPerPixel, int alignBits)
{
    return (width * bitsPerPixel + alignBits - 1) / alignBits * (alignBits / 8);
}

// 24-bit rows become 32-bit ones with an opaque alpha.
std::vector<std::uint8_t> expandedRow(const std::uint8_t* row, int width)
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x)
        out.insert(out.end(), {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0xFF});
    return out;
}
} // namespace

namespace standin::priv
{
bool readBitmap(HBITMAP handle, BitmapPixels& pixels)
{
    std::lock_guard<std::mutex> guard(bitmaps().mutex);
    auto found = bitmaps().byHandle.find(handle);
    if (found == bitmaps().byHandle.end())
        return false;
    const Bitmap& bitmap = found->second;
    if (bitmap.bitsPerPixel != 1 && bitmap.bitsPerPixel != 24 && bitmap.bitsPerPixel != 32)
        return false;
    pixels.width = bitmap.width;
    pixels.height = bitmap.height;
    pixels.bitsPerPixel = bitmap.bitsPerPixel == 1 ? 1 : 32;
    const int outStride = paddedStride(bitmap.width, pixels.bitsPerPixel, 16);
    pixels.rows.assign(static_cast<std::size_t>(outStride) * bitmap.height, 0);
    for (int y = 0; y < bitmap.height; ++y)
    {
        const int source = bitmap.bottomUp ? bitmap.height - 1 - y : y;
        const std::uint8_t* row =
            bitmap.bits.data() + static_cast<std::size_t>(source) * bitmap.stride;
        std::uint8_t* out = pixels.rows.data() + static_cast<std::size_t>(y) * outStride;
        if (bitmap.bitsPerPixel == 24)
        {
            const std::vector<std::uint8_t> expanded = expandedRow(row, bitmap.width);
            std::memcpy(out, expanded.data(), expanded.size());
        }
        else
        {
            std::memcpy(out, row, static_cast<std::size_t>(std::min(outStride, bitmap.stride)));
        }
    }
    return true;
}

HBITMAP makeBitmap(const BitmapPixels& pixels)
{
    Bitmap bitmap;
    bitmap.width = pixels.width;
    bitmap.height = pixels.height;
    bitmap.bitsPerPixel = pixels.bitsPerPixel;
    bitmap.stride = paddedStride(pixels.width, pixels.bitsPerPixel, 16);
    bitmap.bits = pixels.rows;
    bitmap.bits.resize(static_cast<std::size_t>(bitmap.stride) * bitmap.height);
    return add(std::move(bitmap));
}
} // namespace standin::priv

namespace standin
{

int liveBitmaps()
{
    std::lock_guard<std::mutex> guard(bitmaps().mutex);
    return static_cast<int>(bitmaps().byHandle.size());
}

} // namespace standin

// A size of zero gives a 1 by 1 monochrome bitmap, as documented.
KX_EXTERN_C HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                        const void* bits)
{
    if (width < 0 || height < 0 || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0)
    {
        width = height = 1;
        bitsPerPixel = 1;
        bits = nullptr;
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = static_cast<int>(bitsPerPixel);
    bitmap.stride = paddedStride(width, bitmap.bitsPerPixel, 16);
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.stride) * height, 0);
    if (bits)
        std::memcpy(bitmap.bits.data(), bits, bitmap.bits.size());
    return add(std::move(bitmap));
}

KX_EXTERN_C HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits,
                                            HANDLE section, DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS ||
        section != nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int depth = header.biBitCount;
    const bool compressionKnown =
        header.biCompression == BI_RGB || (header.biCompression == BI_BITFIELDS && depth == 32);
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1 || !compressionKnown ||
        (depth != 1 && depth != 24 && depth != 32))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Bitmap bitmap;
    bitmap.width = header.biWidth;
    bitmap.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    bitmap.bitsPerPixel = depth;
    bitmap.stride = paddedStride(bitmap.width, depth, 32);
    bitmap.bottomUp = header.biHeight > 0;
    bitmap.section = true;
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.stride) * bitmap.height, 0);
    HBITMAP handle = add(std::move(bitmap));
    if (bits)
    {
        std::lock_guard<std::mutex> guard(bitmaps().mutex);
        *bits = bitmaps().byHandle[handle].bits.data();
    }
    return handle;
}

KX_EXTERN_C BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    std::lock_guard<std::mutex> guard(bitmaps().mutex);
    return bitmaps().byHandle.erase(static_cast<HBITMAP>(object)) ? TRUE : FALSE;
}

KX_EXTERN_C int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer)
{
    std::lock_guard<std::mutex> guard(bitmaps().mutex);
    auto found = bitmaps().byHandle.find(static_cast<HBITMAP>(object));
    if (found == bitmaps().byHandle.end())
        return 0;
    if (!buffer)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    Bitmap& bitmap = found->second;
    BITMAP described{};
    described.bmWidth = bitmap.width;
    described.bmHeight = bitmap.height;
    described.bmWidthBytes = bitmap.stride;
    described.bmPlanes = 1;
    described.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
    described.bmBits = bitmap.section ? bitmap.bits.data() : nullptr;
    std::memcpy(buffer, &described, sizeof described);
    return sizeof(BITMAP);
}

// The bitmap's rows as it keeps them (for a device-dependent one, padded to
// 16 bits), up to `size` bytes; the count copied, 0 for an unknown handle.
KX_EXTERN_C LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    std::lock_guard<std::mutex> guard(bitmaps().mutex);
    auto found = bitmaps().byHandle.find(bitmap);
    if (found == bitmaps().byHandle.end() || !bits || size <= 0)
        return 0;
    const std::vector<std::uint8_t>& rows = found->second.bits;
    const std::size_t count = std::min(rows.size(), static_cast<std::size_t>(size));
    std::memcpy(bits, rows.data(), count);
    return static_cast<LONG>(count);
}
