#include "CursorImplWin32.hpp"

#include <cstring>
#include <iterator>

namespace kx::priv
{
namespace
{
const WORD systemCursorIds[] = {
    32512, // IDC_ARROW
    32513, // IDC_IBEAM
    32649, // IDC_HAND
    32514, // IDC_WAIT
    32515, // IDC_CROSS
    32644, // IDC_SIZEWE
    32645, // IDC_SIZENS
    32642, // IDC_SIZENWSE
    32643, // IDC_SIZENESW
    32648, // IDC_NO
    32651, // IDC_HELP
};

HCURSOR arrow()
{
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
}

// A top-down 32-bit DIB section with alpha, holding the pixels as B, G, R, A.
HBITMAP colourBitmap(const std::uint8_t* pixels, Vector2u size)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = static_cast<LONG>(size.x);
    header.bV5Height = -static_cast<LONG>(size.y);
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !bits)
    {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::size_t byteCount = std::size_t(size.x) * size.y * 4;
    for (std::size_t i = 0; i < byteCount; i += 4)
    {
        out[i + 0] = pixels[i + 2];
        out[i + 1] = pixels[i + 1];
        out[i + 2] = pixels[i + 0];
        out[i + 3] = pixels[i + 3];
    }
    return bitmap;
}
} // namespace

CursorImplWin32::CursorImplWin32(HCURSOR handle, bool owned) : handle(handle), owned(owned) {}

CursorImplWin32::~CursorImplWin32()
{
    if (!owned)
        return;
    // A cursor on the screen is not destroyed: the arrow takes its place.
    if (GetCursor() == handle)
        SetCursor(arrow());
    DestroyCursor(handle);
}

std::shared_ptr<CursorImpl> CursorImpl::loadFromSystem(Cursor::Type type)
{
    const auto index = static_cast<std::size_t>(type);
    if (index >= std::size(systemCursorIds))
        return nullptr;
    HCURSOR handle = LoadCursorW(nullptr, MAKEINTRESOURCEW(systemCursorIds[index]));
    if (!handle)
        return nullptr;
    return std::make_shared<CursorImplWin32>(handle, false);
}

// The colour's alpha says what shows; the monochrome mask, all zero, is only
// there because a cursor must have one.
std::shared_ptr<CursorImpl> CursorImpl::loadFromPixels(const std::uint8_t* pixels, Vector2u size,
                                                       Vector2u hotspot)
{
    HBITMAP colour = colourBitmap(pixels, size);
    HBITMAP mask = CreateBitmap(static_cast<int>(size.x), static_cast<int>(size.y), 1, 1, nullptr);
    HCURSOR handle = nullptr;
    if (colour && mask)
    {
        ICONINFO info{FALSE, hotspot.x, hotspot.y, mask, colour};
        handle = CreateIconIndirect(&info);
    }
    if (colour)
        DeleteObject(colour);
    if (mask)
        DeleteObject(mask);
    if (!handle)
        return nullptr;
    return std::make_shared<CursorImplWin32>(handle, true);
}

} // namespace kx::priv
