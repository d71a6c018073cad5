#include "ScreenGrab.hpp"

#include <windows.h>

namespace rendertest
{

// A copy of the screen's device context into a top-down 32-bit bitmap.
std::vector<std::uint32_t> grabScreen(int left, int top, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<std::uint32_t> bgrx(static_cast<std::size_t>(width) * height);
        SelectObject(memory, previous);
        if (GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bgrx.data(), &info,
                      DIB_RGB_COLORS) == height)
            for (std::uint32_t value : bgrx)
                pixels.push_back(0xFF000000u | ((value & 0xFF) << 16) | (value & 0xFF00) |
                                 ((value >> 16) & 0xFF));
    }
    else
    {
        SelectObject(memory, previous);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace rendertest
